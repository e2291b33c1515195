// The transcript of a conversation: one file per pair of members (own ID first), the
// newest record first, each record six "]]"-ended fields and a line break. The chat
// window keeps its file open without sharing while it runs; the main client writes the
// file of a peer that has no window open.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "afxfile.h"
#include "afxstr.h"

struct ChatTranscriptRecord {
    CString senderName, text, date, senderId, receiverId, senderServer;
};

// The record as the file holds it, each field passed through DefuseRecordMarks.
CString FormatTranscriptRecord(const ChatTranscriptRecord& record);
// The whole records of a transcript text, newest first; stops at the first record that
// is empty (text begins with "]]\r\n") or has no closing "]]\r\n".
std::vector<ChatTranscriptRecord> ParseTranscript(const CString& text);
// folder + own ID + "_" + peer ID + ".txt".
CString TranscriptPath(const CString& folder, const CString& ownId, const CString& peerId);

// The most a transcript text keeps after a record was put in front: over this many
// bytes it is cut after the first whole record whose line break starts at or after
// kTranscriptCutFrom.
constexpr int kTranscriptMaxBytes = 2999;
constexpr int kTranscriptCutFrom = 2000;
// The most of a file that is read as a transcript.
constexpr int kTranscriptReadCap = 64 * 1024;

// The text a transcript keeps once record was put in front of text.
CString PrependTranscriptText(const CString& record, const CString& text);
// The same, when the first keepRecords records of text must all stay (the member has not
// seen them): the cut falls after them where it would fall among them. False, and out
// untouched, when they and the new record would pass what a reader takes (kTranscriptReadCap).
bool PrependTranscriptKeeping(const CString& record, const CString& text, int keepRecords, CString& out);

// How many transcripts of senders who are not friends are kept: anyone can send from as
// many made-up IDs as he likes, and each would leave a file for good.
constexpr int kStrangerTranscriptsKept = 20;

// Removes the transcripts of ownId in folder whose peer isFriend does not accept, the
// least recently written first, until at most keep of them are left; the transcript of
// newestPeer (the one just written) stays, and so does one that holds a record the member
// has not seen (hasUnread) or that a chat window holds, however many there are.
void PruneStrangerTranscripts(const CString& folder, const CString& ownId, const CString& newestPeer,
                              const std::function<bool(const CString& peerId)>& isFriend,
                              const std::function<bool(const CString& peerId)>& hasUnread,
                              int keep = kStrangerTranscriptsKept);

// A transcript held open without sharing (another program's open of it fails meanwhile).
class CTranscriptFile {
public:
    CTranscriptFile();
    ~CTranscriptFile();                // closes
    CTranscriptFile(const CTranscriptFile&) = delete;
    CTranscriptFile& operator=(const CTranscriptFile&) = delete;

    // Opens the file for reading and writing, or creates it empty, without sharing, and
    // reads it whole (up to 64 KiB; more is not a transcript this system writes); the
    // text ends at a NUL byte. FALSE when another program holds it or it can be neither
    // opened nor created.
    BOOL Open(const CString& path);
    BOOL IsOpen() const;
    const CString& Text() const { return m_text; }  // the content as last read or written
    // Puts a record in front of the text. Over 2999 bytes the text is cut after the first
    // whole record that ends at or after byte 2000. The file is rewritten through a
    // temporary file (locked before it is renamed over the old one), so no stale tail
    // survives and the file stays held. Returns 0 when written, 2 when the new file could
    // not be made or written, 3 when it could not be put in place (and also 2 when no
    // file is open); on failure the file on disk is unchanged and Text() keeps the new text.
    int Prepend(const CString& record);
    // Puts text in place of the whole transcript, as Prepend writes; the same results.
    int Replace(const CString& text);
    void Close();

private:
    std::unique_ptr<CFile> m_file;
    CString m_path;
    CString m_text;
};
