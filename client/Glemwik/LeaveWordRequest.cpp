// The hand-over text and the datagram of a message.
#include "LeaveWordRequest.h"

#include "CommandDatagram.h"
#include "SenderBlock.h"
#include "WireCodes.h"

namespace {

// The end of a non-empty subject together with the mark after it.
inline constexpr const char* kSubjectEnd = "\r\n\r\n]";
// The two CR LF pairs that stay in the subject; the "]" after them is skipped by the extra one in
// the cut.
constexpr int kSubjectEndBreaks = 4;

} // namespace

bool ParseLeaveWordRequest(const CString& text, LeaveWordRequest& out)
{
    // Cleared first, so a text without any "]" returns false with every field empty.
    out = LeaveWordRequest();
    if (text.Find(kItemMark) < 0)
        return false;

    CString rest;
    // A leading "]" is an empty subject, and the fields start right after it.
    if (text.Left(1) == kItemMark) {
        rest = text.Mid(1);
    } else if (int end = text.Find(kSubjectEnd); end >= 0) {
        // For "Hi\r\n\r\n]42]..." end is 2, so the subject is the first 6 bytes and rest starts at
        // byte 7, the ID.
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

CString OutgoingSubject(const CString& subject)
{
    return FullWidthBrackets(sender::StripSenderMarks(subject));
}

CString LeaveWordDatagram(const CString& subject, const CString& recipientId, const CString& message)
{
    return CString(kCodeLeaveWordsPub1) + OutgoingSubject(subject) + kItemMark + recipientId + kItemMark
           + sender::StripSenderMarks(message);
}
