// The stand-ins' log of every datagram received and sent, for tests and for people: one
// JSON line each, texts in UTF-8:
//   {"dir":"in"|"out","service":...,"local_port":80,"addr":"127.1.2.3","port":83,
//    "code":"...","payload":"...","bytes":41}
// a line of the same fields with "dir":"drop" and "nth" (its count among the datagrams of
// its code) for a datagram a test asked the service to lose instead of sending it,
// and one line {"dir":"note","service":...,"note":...,"detail":...} for what the service
// decided not to do (a refused query, an unknown member). A password never reaches the
// log: the password field of every datagram that carries one reads "***". A block's
// payload is logged as its number alone, a file envelope's as its member ID and its inner
// datagram's head (for a block its code and number); "bytes" counts the whole datagram.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "afxfile.h"
#include "afxstr.h"

namespace standin {

class DatagramLog {
public:
    // Logs into the file at path (appending); an empty path logs nothing.
    explicit DatagramLog(CString path = CString()) : m_path(std::move(path)) {}

    // Records a datagram that arrived at localPort from address:port.
    void Received(const char* service, UINT localPort, const CString& address, UINT port, const CString& text);
    // Records a datagram sent from localPort to address:port.
    void Sent(const char* service, UINT localPort, const CString& address, UINT port, const CString& text);
    // Records a datagram that would have gone from localPort to address:port and was lost
    // on purpose: the nth of its code.
    void Dropped(const char* service, UINT localPort, const CString& address, UINT port, const CString& text,
                 int nth);
    // Records a decision of the service (detail is GBK text).
    void Note(const char* service, const char* note, const CString& detail);

    // The datagram with the password field of the codes that carry one replaced by "***".
    static CString MaskSecrets(const CString& text);

    // While one lives, the lines go to the file together when it ends, in their order: a
    // service's handling of a datagram (its line in, its answer's line out, its notes) is one
    // write where a write each cost a relayed block several system calls. The lines are
    // also written out only then, from what was logged, so that a relayed datagram leaves
    // before its lines are made.
    class Batch {
    public:
        explicit Batch(DatagramLog& log) : m_log(log) { ++m_log.m_batches; }
        ~Batch()
        {
            if (--m_log.m_batches == 0)
                m_log.Flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        DatagramLog& m_log;
    };

private:
    // One line as it was logged. The service and note names are the callers' constants.
    // What the line shows of the datagram (its code and shown payload, each cut out of the
    // datagram as it is logged) or the note's detail lies in m_texts from `at`, so that a
    // relayed block is not copied to be logged.
    struct Entry {
        const char* dir; // "in", "out", "drop" or "note"
        const char* service;
        const char* note;
        UINT localPort;
        CString address;
        UINT port;
        size_t at;            // in m_texts
        size_t codeLength;    // the code's bytes; the detail's for a note
        size_t payloadLength; // the shown payload's bytes, after the code
        int bytes;            // the whole datagram's
        int nth;
    };

    void Log(const char* dir, const char* service, UINT localPort, const CString& address, UINT port,
             const CString& text, int nth);
    // Queues the entry with what its line shows (shown and more, in turn, from `at`), and
    // writes it at once outside a batch.
    void Queue(Entry entry, std::string_view shown, std::string_view more = {});
    // Appends the entry's line, with its newline, to out.
    void Write(const Entry& entry, std::string& out);
    // The datagram line's fields before its code, as they read: a service relaying a file
    // writes the same few over and over, so the last ones made are kept.
    const std::string& Head(const Entry& entry);
    void Flush();

    CString m_path;
    // The log file, opened at the first line and kept open: a relayed file transfer logs
    // several lines per block.
    std::shared_ptr<CFile> m_file;
    int m_batches = 0;
    std::vector<Entry> m_pending; // the lines of the open batches
    std::string m_texts;          // what they show, as logged (kept for its room)
    std::string m_lines;          // their text, made at the end (kept for its room)
    struct LineHead {
        const char* dir = nullptr; // the callers' constants, told apart by where they lie
        const char* service = nullptr;
        UINT localPort = 0;
        CString address;
        UINT port = 0;
        std::string text;
    };
    std::array<LineHead, 8> m_heads;
    size_t m_nextHead = 0; // the one made next, in turn
};

} // namespace standin
