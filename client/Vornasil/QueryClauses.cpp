// The card queries as texts.
#include "QueryClauses.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "WireCodes.h"

namespace cardquery {

namespace {

// Each piece ends in " and " so that pieces chain. A finished clause has to end on a piece without
// it, and kNoMemberCards is such a piece.
const char* const kPublished = "[psattrib1] like '/%' and ";
const char* const kOrdinary = "[tradeway] = '答疑' and ";
const char* const kSystem = "[tradeway] = '咨询' and ";
// The member cards' subjects begin with this; the lists leave them out.
const char* const kNoMemberCards = "[psconfigure] not like '团队成员——我是%'";

// Range tests instead of isalnum keep the result independent of locale. Any byte of 0x80 or above
// fails, whether char is signed or not.
bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "[psstreet] = 'key' and ": the cards of one category or group.
CString CategoryFilter(const CString& key)
{
    return "[psstreet] = '" + Quote(key) + "' and ";
}

} // namespace

// Doubles each single quote so the value stays inside one SQL literal: a'b becomes a''b. % and _
// are left alone and still act as wildcards in a like pattern.
CString Quote(const CString& value)
{
    CString out = value;
    out.Replace("'", "''");
    return out;
}

// Quotes first, then walks by the widths AfxGbkCharWidth reports. When the width is 2, both bytes
// are copied unchanged, even if the second equals %, _ or [. Single-byte %, _ and [ become [%],
// [_] and [[], which like reads literally: 50%_x gives 50[%][_]x.
CString LikeLiteral(const CString& value)
{
    const CString quoted = Quote(value);
    CString out;
    for (int i = 0; i < quoted.GetLength();) {
        int width = AfxGbkCharWidth((const char*)quoted, quoted.GetLength(), i);
        char c = quoted[i];
        if (width == 1 && (c == '%' || c == '_' || c == '['))
            out += CString("[") + c + "]";
        else
            out += quoted.Mid(i, width);
        i += width;
    }
    return out;
}

// Accepts one to six ASCII letters or digits. FriendFilter splices passing ids in unquoted, and
// Request builds nothing for an own id that fails.
bool IsMemberId(const CString& id)
{
    if (id.IsEmpty() || id.GetLength() > 6)
        return false;
    for (int i = 0; i < id.GetLength(); i++)
        if (!IsAsciiAlnum(id[i]))
            return false;
    return true;
}

CString OnlinePrefix(bool onlineOnly)
{
    return onlineOnly ? CString("[online] = '是' and ") : CString();
}

// Ids that fail IsMemberId are dropped. Ids a1 and b2 give "([psID] like 'a1-%' or [psID] like
// 'b2-%' ) and ". When none pass, the result tests for an empty [psID], so an empty list still
// restricts the query instead of dropping the filter.
CString FriendFilter(const std::vector<CString>& friendIds)
{
    CString terms;
    for (const CString& id : friendIds)
        if (IsMemberId(id))
            terms += "[psID] like '" + id + "-%' or ";
    if (terms.IsEmpty())
        return "([psID] = '') and ";
    // Only "or" and its blank go: one blank stays before the closing bracket.
    return "(" + terms.Left(terms.GetLength() - 3) + ") and ";
}

CString OwnCardsFilter(const CString& ownId)
{
    return "[psID] like '" + Quote(ownId) + "-%' and ";
}

// The friends and own-cards keys pick their filters, and the all-groups key adds nothing. Any
// other key is taken as a category and kept to ordinary cards.
CString GroupScope(const Scope& scope, const CString& groupKey)
{
    if (groupKey == kFriendsCards)
        return FriendFilter(scope.friendIds);
    if (groupKey == kOwnCards)
        return OwnCardsFilter(scope.ownId);
    if (groupKey == kAllGroups)
        return CString();
    return CategoryFilter(groupKey) + kOrdinary;
}

CString KeywordPiece(const CString& keyword, bool searchPromotion)
{
    CString k = Quote(keyword);
    if (searchPromotion)
        return "([pspromotion] like '%" + k + "%' or [psconfigure] like '%" + k + "%') and ";
    return "[psconfigure] like '%" + k + "%' and ";
}

// For all groups, kOrdinary stands in for a group scope and a trailing blank is added. Other keys
// get GroupScope, which carries kOrdinary only for categories.
CString KeywordClause(const Scope& scope, const CString& groupKey, const CString& keyword)
{
    CString k = KeywordPiece(keyword, scope.searchPromotion);
    if (groupKey == kAllGroups)
        return OnlinePrefix(scope.onlineOnly) + k + kPublished + kOrdinary + kNoMemberCards + " ";
    return OnlinePrefix(scope.onlineOnly) + GroupScope(scope, groupKey) + k + kPublished + kNoMemberCards;
}

CString RankedClause(const Scope& scope, const CString& groupKey)
{
    if (groupKey == kAllGroups)
        return OnlinePrefix(scope.onlineOnly) + kPublished + kOrdinary + kNoMemberCards + " ";
    return OnlinePrefix(scope.onlineOnly) + GroupScope(scope, groupKey) + kPublished + kNoMemberCards;
}

CString UserCardsClause(const CString& memberId)
{
    CString id = Quote(memberId);
    return "[psID] <> '" + id + "-0'  and [psID] <> '" + id + "-17' and [psattrib1] like '/%' and [psID] like '" + id
           + "-%' ";
}

CString CollectedCardsClause(const CString& ownId)
{
    return CString(kPublished) + kSystem + "[classify] = 'E卡藏" + Quote(ownId) + "' and " + kNoMemberCards;
}

// The owner's message cards come under either of two [classify] prefixes. The new and read
// variants below add a [mail] test, and the read one checks only the first prefix.
CString MessageCardsClause(const CString& ownId)
{
    CString id = Quote(ownId);
    return CString(kPublished) + kSystem + "([classify] = 'E卡通" + id + "' or [classify] = 'Viz" + id +
           "') and " + kNoMemberCards;
}

CString NewLeaveWordsClause(const CString& ownId)
{
    CString id = Quote(ownId);
    return CString(kPublished) + kSystem + "([classify] = 'E卡通" + id + "' or [classify] = 'Viz" + id +
           "') and [mail] = 'n' and " + kNoMemberCards;
}

CString ReadLeaveWordsClause(const CString& ownId)
{
    return CString(kPublished) + kSystem + "[classify] = 'E卡通" + Quote(ownId) + "' and [mail] = 'm_read_' and " +
           kNoMemberCards;
}

CString NotesCardsClause(const CString& ownId)
{
    return CString(kPublished) + kSystem + "[classify] = 'E卡藏" + Quote(ownId) + "' and [psconfigure] like '记事卡---%'";
}

CString SiteCardsClause(const CString& ownId)
{
    return CString(kPublished) + kSystem + "[classify] = 'E卡藏" + Quote(ownId) + "' and [psconfigure] like '收藏卡---%'";
}

// Works on the part of the subject before its first '/'; a subject with no '/' gives an empty
// clause. A topic that starts with the reply prefix also matches its text without the prefix. Any
// other topic also matches the prefix plus the topic, cut to 22 bytes by LeftWholeChars.
CString SameTopicClause(const CString& ownId, const CString& subject)
{
    int slash = subject.Find('/');
    if (slash < 0)
        return "";
    CString topic = subject.Left(slash);
    const CString reply = "回复：";
    CString other;
    if (topic.Left(reply.GetLength()) == reply) {
        other = topic.Mid(reply.GetLength());
    } else {
        // A reply's topic was cut to 22 bytes on a character boundary when published.
        other = LeftWholeChars(reply + topic, 22);
    }
    return CString(kPublished) + kSystem + "[classify] = 'E卡通" + Quote(ownId) + "' and ([psconfigure] like '" +
           Quote(topic) + "%' or [psconfigure] like '" + Quote(other) + "%')";
}

// For a category key, [psattrib1] must equal '/key/' exactly, where the other clauses only require
// that it start with '/'.
CString GroupClause(const Scope& scope, const CString& groupKey)
{
    CString where = OnlinePrefix(scope.onlineOnly);
    if (groupKey == kAllGroups)
        return where + kPublished + kOrdinary + kNoMemberCards + " ";
    if (groupKey == kFriendsCards)
        return where + FriendFilter(scope.friendIds) + kPublished + kNoMemberCards + " ";
    if (groupKey == kOwnCards)
        return where + OwnCardsFilter(scope.ownId) + kPublished + kNoMemberCards + " ";
    CString key = Quote(groupKey);
    return where + "[psattrib1] = '/" + key + "/' and [psstreet] = '" + key + "' and [tradeway] = '答疑'";
}

// A kind with no case leaves piece empty, which drops the category test and keeps every other
// filter.
CString FriendsCardsClause(const Scope& scope, FriendsCards kind)
{
    const char* piece = "";
    switch (kind) {
    case FriendsCards::Namecards:
        piece = "([psstreet] = '个人名片100001' or [psstreet] = '企业100012') and ";
        break;
    case FriendsCards::Consulting:
        piece = "[psstreet] = '咨询100006' and ";
        break;
    case FriendsCards::Jobs:
        piece = "[psstreet] = '招聘100010' and ";
        break;
    case FriendsCards::Games:
        piece = "[psstreet] = '游戏456852' and ";
        break;
    case FriendsCards::Sales:
        piece = "[psstreet] = '二手市场100013' and ";
        break;
    }
    return OnlinePrefix(scope.onlineOnly) + FriendFilter(scope.friendIds) + piece + kOrdinary + kPublished +
           kNoMemberCards;
}

CString MemberCardClause(const CString& memberId)
{
    return "[psID] = '" + Quote(memberId) + "-0' and [psattrib1] like '/%'";
}

// Builds the command code followed directly by the own id, then offset, kPageSize, clause and
// sort, each field closed by ~@; offset 20 sends "20~@" right after the own id's mark. An empty
// result means the input was refused.
CString Request(const CString& ownId, int offset, const CString& where, const CString& sort)
{
    // A field mark inside the clause would split the request into other fields.
    if (!IsMemberId(ownId) || where.Find(kFieldMark) >= 0)
        return CString();
    CString text;
    text.Format("%s%s~@%d~@%d~@%s~@%s~@", kCodePSGetDataTelIp, (const char*)ownId, offset, kPageSize,
                (const char*)where, (const char*)sort);
    return text;
}

// Expects exactly three fields, each closed by ]]: empty or the online prefix, up to six digits,
// and a name. "]]123]]]]" gives empty, "123" and empty, and passes. A name holding ]] leaves text
// after the third mark and fails, as does a payload with neither id nor name.
bool ParseMemberSearch(const CString& payload, MemberSearch& out)
{
    std::vector<CString> fields;
    CString rest = payload;
    for (int i = 0; i < 3; i++) {
        int mark = rest.Find("]]");
        if (mark < 0)
            return false;
        fields.push_back(rest.Left(mark));
        rest = rest.Mid(mark + 2);
    }
    if (!rest.IsEmpty())
        return false;
    const CString online = OnlinePrefix(true);
    if (!fields[0].IsEmpty() && fields[0] != online)
        return false;
    const CString& id = fields[1];
    if (id.GetLength() > 6)
        return false;
    for (int i = 0; i < id.GetLength(); i++)
        if (id[i] < '0' || id[i] > '9')
            return false;
    if (id.IsEmpty() && fields[2].IsEmpty())
        return false;
    out.onlineOnly = !fields[0].IsEmpty();
    out.id = id;
    out.name = fields[2];
    return true;
}

CString MemberSearchClause(const MemberSearch& search, const CString& ownId, const CString& accessCode)
{
    // Leaves the like pattern open; each branch closes it, either with the name and %' or with '
    // before the id test.
    const CString memberCards = CString(kPublished) + "[psconfigure] like '团队成员——我是%";
    bool staff = false;
    for (const char* s : kStaffIds)
        staff = staff || ownId == s;
    if (staff && !accessCode.IsEmpty() && search.id == accessCode)
        return OnlinePrefix(true) + memberCards + LikeLiteral(search.name) + "%'";
    if (!search.id.IsEmpty())
        return OnlinePrefix(search.onlineOnly) + memberCards + "' and [psID] = '" + search.id + "-0'";
    return OnlinePrefix(search.onlineOnly) + memberCards + LikeLiteral(search.name) + "%'";
}

} // namespace cardquery
