// The transcript file of a conversation.
#include "ChatTranscript.h"

#include <algorithm>

#include "ChatText.h"
#include "afxerr.h"

namespace {

const char* const kRecordEnd = "]]\r\n";
const char* const kFieldEnd = "]]";

// The next "]]"-ended field off the front of rest; the last field of a record has no
// mark after it inside the record, so a missing mark takes the rest.
CString NextField(CString& rest)
{
    int at = rest.Find(kFieldEnd);
    if (at < 0) {
        CString field = rest;
        rest.Empty();
        return field;
    }
    CString field = rest.Left(at);
    rest = rest.Mid(at + 2);
    return field;
}

} // namespace

CString FormatTranscriptRecord(const ChatTranscriptRecord& record)
{
    const CString* fields[] = {&record.senderName, &record.text, &record.date,
                               &record.senderId, &record.receiverId, &record.senderServer};
    CString out;
    for (const CString* field : fields)
        out += DefuseRecordMarks(*field) + kFieldEnd;
    return out + "\r\n";
}

std::vector<ChatTranscriptRecord> ParseTranscript(const CString& text)
{
    std::vector<ChatTranscriptRecord> records;
    int from = 0;
    for (;;) {
        int end = text.Find(kRecordEnd, from);
        if (end < 0 || end == from)
            break;
        CString rest = text.Mid(from, end - from);
        ChatTranscriptRecord r;
        r.senderName = NextField(rest);
        r.text = NextField(rest);
        r.date = NextField(rest);
        r.senderId = NextField(rest);
        r.receiverId = NextField(rest);
        r.senderServer = rest;
        records.push_back(r);
        from = end + 4;
    }
    return records;
}

CString TranscriptPath(const CString& folder, const CString& ownId, const CString& peerId)
{
    return folder + ownId + "_" + peerId + ".txt";
}

void PruneStrangerTranscripts(const CString& folder, const CString& ownId, const CString& newestPeer,
                              const std::function<bool(const CString& peerId)>& isFriend,
                              const std::function<bool(const CString& peerId)>& hasUnread, int keep)
{
    struct Found {
        CTime written;
        CString path;
        bool unread = false;
    };
    std::vector<Found> strangers;
    const CString prefix = ownId + "_";
    CFileFind find;
    BOOL more = find.FindFile(folder + prefix + "*.txt");
    while (more) {
        more = find.FindNextFile();
        CString name = find.GetFileName();
        if (find.IsDirectory() || name.GetLength() <= prefix.GetLength() + 4)
            continue;
        CString peer = name.Mid(prefix.GetLength(), name.GetLength() - prefix.GetLength() - 4);
        if (!IsPlainMemberId(peer) || peer == newestPeer || isFriend(peer))
            continue;
        Found f;
        find.GetLastWriteTime(f.written);
        f.path = find.GetFilePath();
        f.unread = hasUnread(peer);
        strangers.push_back(f);
    }
    // The just-written one is one of those kept.
    const size_t room = keep > 0 ? (size_t)(keep - 1) : 0;
    if (strangers.size() <= room)
        return;
    std::stable_sort(strangers.begin(), strangers.end(),
                     [](const Found& a, const Found& b) { return a.written < b.written; });
    size_t left = strangers.size();
    for (size_t i = 0; i < strangers.size() && left > room; ++i)
        if (!strangers[i].unread && DeleteFile(strangers[i].path))
            --left;
}

CString PrependTranscriptText(const CString& record, const CString& text)
{
    CString all = record + text;
    if (all.GetLength() <= kTranscriptMaxBytes)
        return all;
    // Cut only where a record ends, so the next reader never meets half a record; the
    // first record end whose line break starts at or after the mark keeps the file
    // about as long as a cut at the first line break there would.
    int lastEnd = -1;
    for (int at = all.Find(kRecordEnd); at >= 0; at = all.Find(kRecordEnd, at + 4)) {
        if (at + 2 >= kTranscriptCutFrom)
            return all.Left(at + 4);
        lastEnd = at + 4;
    }
    // Nothing ends that late: keep every whole record there is, and when there is none
    // at all, a text no longer than the bound.
    if (lastEnd > 0)
        return all.Left(lastEnd);
    int keep = 0;
    for (int i = 0; i < kTranscriptMaxBytes;) {
        int width = AfxGbkCharWidth(all, all.GetLength(), i);
        if (i + width > kTranscriptMaxBytes)
            break;
        i += width;
        keep = i;
    }
    return all.Left(keep);
}

bool PrependTranscriptKeeping(const CString& record, const CString& text, int keepRecords, CString& out)
{
    // Where the records to keep end, counted as a reader counts them.
    int end = 0;
    for (int i = 0; i < keepRecords; ++i) {
        int at = text.Find(kRecordEnd, end);
        if (at < 0 || at == end)
            break;
        end = at + 4;
    }
    const int kept = record.GetLength() + end;
    if (kept > kTranscriptReadCap)
        return false;
    CString cut = PrependTranscriptText(record, text);
    out = cut.GetLength() >= kept ? cut : (record + text).Left(kept);
    return true;
}

// ---- CTranscriptFile ----

CTranscriptFile::CTranscriptFile() = default;

CTranscriptFile::~CTranscriptFile()
{
    Close();
}

BOOL CTranscriptFile::Open(const CString& path)
{
    Close();
    auto file = std::make_unique<CFile>();
    // One open that creates a missing file and never empties one that is there: the
    // share check comes first, so a held transcript is never touched.
    const UINT flags = CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate | CFile::modeNoTruncate;
    if (!file->Open(path, flags))
        return FALSE;
    DWORD length = file->GetLength();
    UINT want = length < (DWORD)kTranscriptReadCap ? (UINT)length : (UINT)kTranscriptReadCap;
    CString text;
    if (want > 0) {
        char* buffer = text.GetBuffer((int)want);
        UINT got = file->Read(buffer, want);
        text.ReleaseBuffer((int)got);
    }
    // Whatever follows a NUL byte is not text any reader of the file sees.
    int nul = (int)text.str().find('\0');
    if (nul >= 0)
        text = text.Left(nul);
    m_file = std::move(file);
    m_path = path;
    m_text = text;
    return TRUE;
}

BOOL CTranscriptFile::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

int CTranscriptFile::Prepend(const CString& record)
{
    return Replace(PrependTranscriptText(record, m_text));
}

int CTranscriptFile::Replace(const CString& text)
{
    m_text = text;
    if (!IsOpen())
        return 2;
    // The new text goes to a file of its own, held as the transcript is, which then
    // takes the transcript's name in one rename: a failed write leaves the old file
    // whole, the file is exactly as long as its text, and nobody else can open the path
    // between the two files.
    CString temporary = m_path + ".new";
    CFile next;
    const UINT flags = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
    if (!next.Open(temporary, flags))
        return 2;
    UINT n = (UINT)m_text.GetLength();
    SetLastError(ERROR_SUCCESS);
    next.Write((const char*)m_text, n);
    if (GetLastError() != ERROR_SUCCESS || next.GetLength() != n) {
        next.Close();
        DeleteFile(temporary);
        return 2;
    }
    if (!m_file->ReplaceWith(next)) {
        next.Close();
        DeleteFile(temporary);
        return 3;
    }
    return 0;
}

void CTranscriptFile::Close()
{
    m_file.reset();
    m_path.Empty();
    m_text.Empty();
}
