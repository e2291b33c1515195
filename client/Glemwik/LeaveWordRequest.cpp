// The hand-over text and the datagram of a message.
#include "LeaveWordRequest.h"

#include "CommandDatagram.h"
#include "WireCodes.h"

namespace {

// The end of a non-empty subject together with the mark after it.
inline constexpr const char* kSubjectEnd = "\r\n\r\n]";
constexpr int kSubjectEndBreaks = 4;

// Where the last occurrence of mark starts, or -1. The mark starts with a one-byte
// character, so the place after a match is a character start to search on from.
int FindLast(const CString& text, const char* mark)
{
    int last = -1;
    for (int at = text.Find(mark); at >= 0; at = text.Find(mark, at + 1))
        last = at;
    return last;
}

} // namespace

bool ParseLeaveWordRequest(const CString& text, LeaveWordRequest& out)
{
    out = LeaveWordRequest();
    if (text.Find(kItemMark) < 0)
        return false;

    CString rest;
    if (text.Left(1) == kItemMark) {
        rest = text.Mid(1);
    } else if (int end = FindLast(text, kSubjectEnd); end >= 0) {
        out.subject = text.Left(end + kSubjectEndBreaks);
        rest = text.Mid(end + kSubjectEndBreaks + 1);
    } else {
        SplitAtFirst(text, kItemMark, out.subject, rest);
    }
    out.recipientId = TakeField(rest, kItemMark);
    out.host = TakeField(rest, kItemMark);
    out.recipientName = TakeField(rest, kItemMark);
    return true;
}

CString StripSenderMarks(const CString& text)
{
    CString clean = text;
    while (clean.Replace(kSenderBlockMark, "") > 0) {
    }
    return clean;
}

CString OutgoingSubject(const CString& subject)
{
    CString clean = StripSenderMarks(subject);
    clean.Replace(kItemMark, "］");
    return clean;
}

CString LeaveWordDatagram(const CString& subject, const CString& recipientId, const CString& message)
{
    return CString(kCodeLeaveWordsPub1) + OutgoingSubject(subject) + kItemMark + recipientId + kItemMark
           + StripSenderMarks(message);
}
