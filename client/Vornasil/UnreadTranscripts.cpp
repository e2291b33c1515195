// The hub's count of the records the member has not seen, per peer, and its file.
#include "UnreadTranscripts.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "afxfile.h"

namespace {

// More than any count a transcript of kTranscriptReadCap bytes can hold.
constexpr int kUnreadFileMax = 64 * 1024;

} // namespace

CString UnreadRecordsFileName(const CString& ownId)
{
    return ownId + "_unread.ini";
}

CString FormatUnreadRecords(const UnreadRecords& unread)
{
    CString text;
    for (const auto& [peer, count] : unread) {
        CString line;
        line.Format("%s=%d\r\n", (const char*)peer, count);
        text += line;
    }
    return text;
}

bool ParseUnreadRecords(const CString& text, UnreadRecords& unread)
{
    UnreadRecords read;
    int from = 0;
    while (from < text.GetLength()) {
        int end = text.Find("\r\n", from);
        if (end < 0)
            return false;
        CString line = text.Mid(from, end - from);
        from = end + 2;
        int mark = line.Find('=');
        int count = 0;
        if (mark < 0 || !IsPlainMemberId(line.Left(mark)) || !ReadDecimal(line.Mid(mark + 1), count) || count <= 0)
            return false;
        read[line.Left(mark)] = count;
    }
    unread = std::move(read);
    return true;
}

bool ReadUnreadRecords(const CString& folder, const CString& ownId, UnreadRecords& unread)
{
    CFile file;
    CFileException error;
    if (!file.Open(folder + UnreadRecordsFileName(ownId), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        if (error.m_cause != CFileException::fileNotFound)
            return false;
        unread.clear();
        return true;
    }
    DWORD length = file.GetLength();
    if (length > (DWORD)kUnreadFileMax)
        return false;
    CString text;
    if (length > 0) {
        char* buffer = text.GetBuffer((int)length);
        UINT got = file.Read(buffer, length);
        text.ReleaseBuffer((int)got);
        if (got != length)
            return false;
    }
    return ParseUnreadRecords(text, unread);
}

bool WriteUnreadRecords(const CString& folder, const CString& ownId, const UnreadRecords& unread)
{
    return ReplaceFileBytes(folder + UnreadRecordsFileName(ownId), FormatUnreadRecords(unread));
}

int UnreadStrangers(const UnreadRecords& unread, const std::function<bool(const CString& peerId)>& isFriend)
{
    int strangers = 0;
    for (const auto& [peer, count] : unread)
        strangers += count > 0 && !isFriend(peer);
    return strangers;
}
