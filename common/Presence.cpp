// The presence question, its check, answer and notice.
#include "Presence.h"

#include <cstring>

#include "CommandDatagram.h"

namespace {

// The text from at up to the next mark, or to the end without one; at moves past that
// mark, or to -1 at the end.
CString NextField(const CString& payload, int& at)
{
    // For "A~@B" from 0, the mark is at 1, the field is "A" and at becomes 3; the next call finds
    // no mark, gives "B" and sets at to -1.
    const int mark = payload.Find(kFieldMark, at);
    if (mark < 0) {
        CString field = payload.Mid(at);
        at = -1;
        return field;
    }
    CString field = payload.Mid(at, mark - at);
    at = mark + (int)std::strlen(kFieldMark);
    return field;
}

} // namespace

CString FormatPresenceQuestion(const PresenceQuestion& question)
{
    return JoinFields({question.targetId, question.askerId});
}

PresenceQuestion ParsePresenceQuestion(const CString& payload)
{
    PresenceQuestion question;
    int at = 0;
    question.targetId = NextField(payload, at);
    // Without a first mark the asker stays empty.
    if (at >= 0)
        question.askerId = NextField(payload, at);
    return question;
}

CString FormatOnlineCheck(const PresenceQuestion& question)
{
    // The asker is written twice so that the second copy, with its marks, forms the tail the
    // target's answer carries back.
    return JoinClosedFields({question.targetId, question.askerId, question.askerId});
}

OnlineCheckView PeekOnlineCheck(std::string_view payload)
{
    OnlineCheckView check;
    const int targetEnd = FindMark(payload, kFieldMark);
    // Without a first mark the asker is read from the payload's start and the target stays empty.
    const size_t askerStart = targetEnd < 0 ? 0 : (size_t)targetEnd + std::strlen(kFieldMark);
    const int askerEnd = FindMark(payload, kFieldMark, (int)askerStart);
    if (targetEnd >= 0)
        check.targetId = payload.substr(0, (size_t)targetEnd);
    // For "T~@A~@A~@" this gives target "T", asker "A" and tail "~@A~@".
    check.askerId = payload.substr(askerStart, (askerEnd < 0 ? payload.size() : (size_t)askerEnd) - askerStart);
    if (askerEnd >= 0)
        check.tail = payload.substr((size_t)askerEnd);
    return check;
}

CString FormatOnlineAnswer(const CString& ownId, const OnlineCheckView& check, const CString& star)
{
    // With own ID "T", that tail and star "5" this gives "T~@A~@~@5~@", whose third field is
    // empty.
    CString answer = ownId;
    answer += CString(check.tail.data(), (int)check.tail.size());
    answer += kFieldMark;
    answer += star;
    answer += kFieldMark;
    return answer;
}

bool ParseOnlineAnswer(const CString& payload, OnlineAnswer& out)
{
    int at = 0;
    CString fields[4];
    for (CString& field : fields) {
        // A payload that runs out before the fourth field gives false; the empty third field is
        // read but dropped.
        if (at < 0)
            return false;
        field = NextField(payload, at);
    }
    out = OnlineAnswer{fields[0], fields[1], fields[3]};
    return true;
}

CString FormatOnlineNotice(const CString& memberId, const CString& star)
{
    return JoinClosedFields({memberId, star});
}

OnlineNotice ParseOnlineNotice(const CString& payload)
{
    OnlineNotice notice;
    CString level;
    SplitAtFirst(payload, kFieldMark, notice.memberId, level);
    int at = 0;
    // Only the field before the next mark is read, so "5~@" gives 5.
    ReadDecimal(NextField(level, at), notice.star);
    return notice;
}
