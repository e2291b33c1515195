// The card queries of the workspace page as texts: the WHERE clauses in the server's
// query language, their shared pieces and the request datagram that carries them.
// Pure functions: the page gathers what they read and sends what they return.
//
// Every value placed inside a quoted literal (an ID, a key, a keyword) has its single
// quotes doubled, so no value can end the literal early; member IDs are taken only as
// one to six letters or digits.
#pragma once

#include <vector>

#include "WireCodes.h"
#include "afxstr.h"

namespace cardquery {

// The sort keys.
inline constexpr const char* kSortServer = "taxis";
inline constexpr const char* kSortNewest = "psresetdate desc";
inline constexpr const char* kSortMostClicked = "clicknum desc";

// The current-group texts that are no group key.
inline constexpr const char* kAllGroups = "--全部--";
inline constexpr const char* kFriendsCards = "好友信息";
inline constexpr const char* kOwnCards = "我的信息";

// Records a result page holds.
constexpr int kPageSize = 18;

// What the clauses read of the member and the page.
struct Scope {
    CString ownId;
    bool onlineOnly = false;
    // Member attribute 8: the keyword is looked for in the promotion text too.
    bool searchPromotion = false;
    // The IDs of the friend table in table order (free slots left out).
    std::vector<CString> friendIds;
};

// The value with each single quote doubled.
CString Quote(const CString& value);

// value for a like pattern that must match it literally: quoted as above, and each "%",
// "_" and "[" (the database's wildcards) made a set of its own ("[%]"), walking whole
// GBK characters so a trail byte is never taken for a mark.
CString LikeLiteral(const CString& value);
// True when id is one to six ASCII letters or digits.
bool IsMemberId(const CString& id);

// "[online] = '是' and " when only online owners are wanted, else "".
CString OnlinePrefix(bool onlineOnly);
// "(" + one "[psID] like 'ID-%' or " per friend, the last "or " cut, + ") and ".
// Friends whose ID is no member ID are left out; with none left the piece matches no
// card: "([psID] = '') and ".
CString FriendFilter(const std::vector<CString>& friendIds);
// "[psID] like 'ID-%' and ": the member's own cards.
CString OwnCardsFilter(const CString& ownId);
// The group scope: the friend filter for "好友信息", the own-cards filter for "我的信息",
// "" for "--全部--", else the category filter and the ordinary-card test.
CString GroupScope(const Scope& scope, const CString& groupKey);
// The keyword piece, with or without the promotion text.
CString KeywordPiece(const CString& keyword, bool searchPromotion);

// The keyword search in the current group (button 1168, Enter in the keyword edit).
CString KeywordClause(const Scope& scope, const CString& groupKey, const CString& keyword);
// The newest or most clicked cards of the current group (buttons 1330, 1332).
CString RankedClause(const Scope& scope, const CString& groupKey);
// The member's favourites and notes cards (button 1328).
CString CollectedCardsClause(const CString& ownId);
// The leave words and group messages addressed to the member (button 1329).
CString MessageCardsClause(const CString& ownId);
// The published cards of one member but his member card (slot 0) and system card (17).
CString UserCardsClause(const CString& memberId);
// The cards of the current selector entry: "--全部--", "好友信息", "我的信息" or a key.
CString GroupClause(const Scope& scope, const CString& groupKey);

// The kinds of the friends' cards the friends' button's menu narrows to.
enum class FriendsCards { Namecards, Consulting, Jobs, Games, Sales };
// The friends' published cards of one kind (ordinary cards, member cards left out).
CString FriendsCardsClause(const Scope& scope, FriendsCards kind);
// The member card (slot 0) of one member.
CString MemberCardClause(const CString& memberId);

// What the find program asks for: members by ID or by name, online or all.
struct MemberSearch {
    bool onlineOnly = false;
    CString id;   // digits, or empty
    CString name; // as typed, or empty
};
// The staff accounts that may list every online member with the access code, and the
// setting that holds the code.
inline constexpr const char* kStaffIds[] = {"200302", "000002", "000003"};
inline constexpr const char* kStaffCodeSetting = "VORNASIL_STAFF_CODE";
inline constexpr const char* kDefaultStaffCode = "470325";
// Reads the request "filter]]ID]]name]]". The filter is a scope, never a clause: it must
// be the online prefix or empty. The ID must be one to six digits or empty, and an ID
// or a name must be given. False when the request is none of these.
bool ParseMemberSearch(const CString& payload, MemberSearch& out);
// The clause of the member cards the search asks for: for a staff account whose ID
// field holds the access code, every online member's card whose text holds the name;
// else the card of the member with that ID, or the cards whose text holds the name.
CString MemberSearchClause(const MemberSearch& search, const CString& ownId, const CString& accessCode);

// The message and private-card lists of the card menus, each for the member ownId.
// Unread leave words and group messages; read leave words only.
CString NewLeaveWordsClause(const CString& ownId);
CString ReadLeaveWordsClause(const CString& ownId);
// The notes cards ("记事卡---") and site cards ("收藏卡---") among the private cards.
CString NotesCardsClause(const CString& ownId);
CString SiteCardsClause(const CString& ownId);
// The leave words on the topic of subject (its text before the first "/") and the
// replies to it, or the topic a reply answers and its other replies; "" when subject
// holds no "/".
CString SameTopicClause(const CString& ownId, const CString& subject);

// The query datagram; "" when ownId is no member ID (nothing may then be sent).
CString Request(const CString& ownId, int offset, const CString& where, const CString& sort);

} // namespace cardquery
