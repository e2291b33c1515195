// The rules of leave words; see LeaveWords.h.
#include "LeaveWords.h"

#include <cstring>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "SenderBlock.h"

namespace leavewords {

namespace {

constexpr const char* kReplyMark = "回复：";
constexpr const char* kCardSubjectMark = "原主题：";
constexpr const char* kNameMark = "...";
// Ends the subject field of the hand-over texts; a subject keeps it out by writing the
// bracket full width.
constexpr const char* kSubjectEnd = "\r\n\r\n]";
constexpr const char* kSubjectEndGuarded = "\r\n\r\n］";
constexpr int kTitleSubjectBytes = 22;
constexpr int kTitleBytes = 46;

bool StartsWith(const CString& text, const char* mark)
{
    return text.Find(mark) == 0;
}

CString UpToNameMark(const CString& text)
{
    int at = text.Find(kNameMark);
    return at < 0 ? text : text.Left(at);
}

CString GuardSubjectEnd(CString text)
{
    while (text.Replace(kSubjectEnd, kSubjectEndGuarded) > 0) {
    }
    return text;
}

} // namespace

CString ReplySubject(const CString& subject)
{
    CString reply = StartsWith(subject, kReplyMark) ? UpToNameMark(subject) : CString(kReplyMark) + subject;
    return GuardSubjectEnd(reply);
}

CString MessageTitle(const CString& subject, const CString& message, const CString& ownId, const CString& ownName)
{
    CString start = subject.IsEmpty() ? ownId : subject;
    if (StartsWith(start, kCardSubjectMark))
        start = start.Mid((int)strlen(kCardSubjectMark));
    start = LeftWholeChars(UpToNameMark(start), kTitleSubjectBytes);
    if (start.Right(1) != "/")
        start += "/";
    // The manager splits its record at the first subject end, and the reply subject is
    // made from this title: the message part must not bring one in.
    CString title = LeftWholeChars(start + GuardSubjectEnd(message), kTitleBytes);
    return GuardSubjectEnd(title) + kNameMark + "(" + ownName + ")";
}

CString MessageBody(const CString& subject, const CString& message, const CString& ownId, const CString& ownName,
                    const CString& ownServer)
{
    return subject + "留  言：" + message + sender::WriteSenderBlock(ownId, ownName, ownServer);
}

bool DailyLimitAllows(char limit, int publishedToday)
{
    if (limit == '9')
        return true;
    int allowed = (limit >= '0' && limit <= '9') ? limit - '0' : 0;
    return publishedToday < allowed;
}

int PollInterval(const CString& reported, int starLevel)
{
    static const struct {
        const char* text;
        int minutes;
    } kValues[] = {{"1", 1}, {"2", 2}, {"30", 30}, {"60", 60}, {"720", 720}};
    for (const auto& v : kValues) {
        if (reported == v.text)
            return (v.minutes == 1 && starLevel < 4) ? 2 : v.minutes;
    }
    return 0;
}

CString NoticeRecord(const CString& hubAddress)
{
    return CString("(sd:playjvx.exe)") + hubAddress + kItemMark + "提示：您有新的留言！";
}

CString CardMessageRequest(const CString& cardSubject, const CString& ownerId, const CString& ownerName,
                           bool categoryAccount, const CString& hubAddress)
{
    CString head = CString(kCardSubjectMark) + GuardSubjectEnd(cardSubject) + kSubjectEnd;
    if (categoryAccount)
        return head + "200302]" + hubAddress + "]高级管理员]";
    // The owner's name is the card's, written by whoever published it.
    return head + ownerId + kItemMark + hubAddress + kItemMark + FullWidthBrackets(ownerName) + kItemMark;
}

bool ReadPublished(const CString& payload, Published& out)
{
    out = Published();
    CString rest;
    if (!SplitAtFirst(payload, kItemMark, out.subject, rest))
        return false;
    if (!SplitAtFirst(rest, kItemMark, out.recipient, out.message)) {
        out = Published();
        return false;
    }
    return true;
}

} // namespace leavewords
