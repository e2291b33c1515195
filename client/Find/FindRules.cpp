// The find request's rules.
#include "FindRules.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "WireCodes.h"

bool IsMemberIdText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); i++) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

CString PadMemberId(const CString& id)
{
    CString padded = id;
    if (padded.IsEmpty())
        return padded;
    while (padded.GetLength() < kFindMemberIdBytes)
        padded = "0" + padded;
    return padded;
}

FindRefusal PrepareFindInput(CString& memberId, CString& name)
{
    memberId = PadMemberId(TrimSpacesAndLineBreaks(memberId));
    name = TrimSpacesAndLineBreaks(name);
    if (memberId.IsEmpty() && name.IsEmpty())
        return FindRefusal::Empty;
    // A lone "]" is refused too, not only "]]": one at a field's end would join the
    // field's own "]]" and move every field after it.
    if (memberId.Find(']') >= 0 || name.Find(']') >= 0)
        return FindRefusal::Bracket;
    if (memberId.Find(kFieldMark) >= 0 || name.Find(kFieldMark) >= 0)
        return FindRefusal::FieldMark;
    return FindRefusal::None;
}

CString FindRequestDatagram(int scope, const CString& memberId, const CString& name)
{
    CString filter = scope == kFindScopeOnline ? CString(kFindOnlineFilter) : CString();
    return CString(kCodeFindUseMember) + filter + kRecordMark + memberId + kRecordMark + name + kRecordMark;
}
