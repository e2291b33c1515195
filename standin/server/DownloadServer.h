// The content server (UDP 84) and the update server (UDP 85): each serves the files of
// one folder as one version. The update server answers a version query that carries that
// version "not_New_Version_ok__"; the content server announces its list to a current
// player too (the player plays what it has kept and fetches only what it lacks); any other
// query gets the announcement of every file of the folder with its block range; "Give_me_file_data_ok" + n gets block n of the whole
// download. The servers keep no state between datagrams and no timers: a client makes
// good a lost block by asking again. For tests, a server can lose the first sending of
// given blocks and fall silent after a number of answers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DatagramLog.h"
#include "Download.h"
#include "afxstr.h"

namespace standin {

class ServiceSocket;

// The data bytes of a server's block unless a test asks for another size (at most
// kUpdateBlockDataMax, or kContentBlockDataMax for the flash player's server).
constexpr int kDefaultServedBlockSize = 1000;

// What one server serves and how a test bends it.
struct DownloadServerOptions {
    bool enabled = false;
    std::string version;   // exactly five characters
    std::string folder;    // every plain file in it, in name order
    // A client that asks with the served version hears the list all the same (the
    // flash player's server) rather than "not_New_Version_ok__" (the update server's).
    bool announceToCurrent = false;
    int blockSize = kDefaultServedBlockSize;
    std::string notice;    // the announcement's closing text (UTF-8, sent as GBK)
    std::vector<int> dropBlocks;  // the first sending of each of these blocks is lost
    int silentAfter = -1;  // answers before the server falls silent; -1: never
    // Files announced under another name than their own (a test's hostile name).
    std::map<std::string, std::string> announceAs;
    bool operator==(const DownloadServerOptions&) const = default;
};

// The files of a download, loaded whole, cut into blocks of one size: file i holds the
// blocks from the previous file's end to its own end minus one; an empty file still
// holds one block, without data.
class DownloadCatalogue {
public:
    // Loads every plain file of the folder (sub-folders are left out). False, with the
    // reason, when the folder cannot be listed or read, holds no file, or needs more
    // blocks than six digits can number.
    bool Load(const std::string& folder, int blockSize, const std::map<std::string, std::string>& announceAs,
              std::string& error);

    struct File {
        std::string name;      // as the folder has it (UTF-8)
        CString announcedName; // as the announcement carries it (GBK)
        std::string bytes;
        int end = 0;           // one past the file's last block
    };
    const std::vector<File>& Files() const { return m_files; }
    int TotalBlocks() const { return m_files.empty() ? 0 : m_files.back().end; }

    // The announcement of the files as version `version`, with the closing text.
    CString Announcement(const CString& version, const CString& notice) const;
    // The block datagram of block n of the whole download; false beyond the last block.
    bool BlockDatagramOf(int block, CString& datagram) const;

private:
    int m_blockSize = kDefaultServedBlockSize;
    std::vector<File> m_files;
};

class DownloadServer {
public:
    // service names the server in the log ("content" or "update").
    DownloadServer(const char* service, UINT port, DownloadServerOptions options, DatagramLog& log);
    ~DownloadServer();
    DownloadServer(const DownloadServer&) = delete;
    DownloadServer& operator=(const DownloadServer&) = delete;

    // Loads the folder and binds the port on address; false, with the reason, when either fails.
    bool Start(const CString& address, std::string& error);

    // The answer to one received datagram (text up to its first zero byte); empty for
    // none. Counts towards silence and loses the blocks a test asked to lose; lost is set
    // when the answer is one of them.
    CString AnswerTo(const CString& text, bool& lost);
    // Loads the folder without binding the port (for AnswerTo alone).
    bool Load(std::string& error);

private:
    void OnDatagram(ServiceSocket& socket, const CString& text, const CString& address, UINT port);

    const char* m_service;
    UINT m_port;
    DownloadServerOptions m_options;
    DatagramLog& m_log;
    DownloadCatalogue m_catalogue;
    std::unique_ptr<ServiceSocket> m_socket;
    int m_answers = 0;
    std::vector<int> m_lostOnce; // blocks whose one loss has happened
};

} // namespace standin
