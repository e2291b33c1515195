// The rules of the friend table, on plain data: its text form as the server stores it,
// the list's filters and row images, the naming rule that keeps every listed name unique,
// the entry a new member takes, and blacklisting. The page's friend list calls these and
// shows the result.
#pragma once

#include "afxstr.h"

// One entry of the friend table. An empty id marks a free entry; state is presence only
// (0 offline, 1 online) and blink 1 an unread chat message, so that neither loses the
// other (the list's row image comes from both, FriendTable's FriendImage); kind "fri" a
// friend, "man" a stranger; marks beginning "/22/" blacklisted.
struct FriendEntry {
    CString id;
    CString name;
    CString homeServer;
    CString kind;
    int state = 0;
    int blink = 0;
    CString marks;
};
constexpr int kFriendCount = 66;

namespace friendtable {

// The longest field the table stores, in bytes. A name is cut to its stem before the
// naming rule appends its number (at most two digits for 66 entries) and blacklisting its
// "#". Marks are "", "好友", "flash" and "/22/" in front of one of them.
constexpr int kNameStemBytes = 16;
constexpr int kNameBytes = 20;
constexpr int kIdBytes = 6;
constexpr int kServerBytes = 48;
constexpr int kKindBytes = 32;
constexpr int kMarksBytes = 9;
// One stored entry: its fields and their six closing brackets.
constexpr int kEntryBytes = kIdBytes + kNameBytes + kServerBytes + kKindBytes + kMarksBytes + 6;
// The longest friend text the loader takes: a full table of the longest fields after the
// leading "]]". It and the group list fit in one datagram of the server.
constexpr int kTextMaxBytes = 8000;
static_assert(2 + kFriendCount * kEntryBytes <= kTextMaxBytes, "a full table must load back");

// The blacklist's mark, in front of the marks the entry had before.
inline constexpr const char* kBlacklistMark = "/22/";

// The service's administrator, whom every friend list holds: the sign-in takes a list
// without his entry (his ID, "]" and a name beginning with kAdministratorName) as no
// list of the member's at all.
inline constexpr const char* kAdministratorId = "000002";
inline constexpr const char* kAdministratorName = "管理员";

enum class LoadStatus {
    Loaded,    // the whole text was read (an empty list included)
    TooLong,   // longer than kTextMaxBytes: nothing was read
    Malformed, // a record not closed by "]]" (the records before it, and it, were read) or
               // text after the last record (cut off: the records before it were read)
    TooMany,   // more records than the table holds: the first kFriendCount were read
};

// Frees every entry of table, then reads the friend text ("]]" and, per entry, id "]" name
// "]" server "]" kind "]" marks "]]") into it in order. The entry of ownId is online.
LoadStatus LoadFriendText(const CString& text, const CString& ownId, FriendEntry* table);

// The stored entries as text, each id "]" name "]" server "]" kind "]" marks "]]", in table
// order; free entries and strangers (kind "man") are left out. A field never ends in a lead
// byte that stands alone (it would join the "]" after it): such a byte is left out.
CString FormatFriendRecords(const FriendEntry* table);

// Whether an entry passes the list's filter: an optional '8' (online or with a message
// only), a mode digit and its argument ("**" makes mode 3). Mode 0 kind contains the
// argument, 1 blink equals it, 2 marks contain it, 3 all; blacklisted entries only in mode
// 2 and, online, in "83**". Free entries never pass.
bool PassesFilter(const FriendEntry& entry, const CString& filter);

// The image of an entry's row: 0 offline, 1 online, 2 a friend's unread message, 4 a
// stranger's (the list blinks them with 3 and 5).
int FriendImage(const FriendEntry& entry);

// The index of the entry with that ID, or -1.
int FindById(const FriendEntry* table, const CString& id);
// The index of the entry whose name is exactly name, or -1.
int FindByName(const FriendEntry* table, const CString& name);
// The first entry whose name contains text, or -1.
int FindNameContaining(const FriendEntry* table, const CString& text);

// The naming rule: name with the smallest number 1, 2, ... appended that no listed name
// contains.
CString NumberedName(const FriendEntry* table, const CString& name);

// The entry a new member takes: the first free one; else a stranger's, one without an
// unread message first, the last such; else, for a member who is no stranger, the last
// entry but the administrator's. -1 when a stranger would have to push out a stored friend.
int EntryForNewMember(const FriendEntry* table, bool stranger);

// Whether the entry is the administrator's as the sign-in recognises it.
bool IsAdministratorEntry(const FriendEntry& entry);

// The name a member's entry is stored under: the stem of his name, or his ID when the
// name leaves nothing.
CString StoredName(const CString& name, const CString& id);
// Whether a listed name is the stored name, as it is or numbered by the naming rule.
bool IsListedAs(const CString& listed, const CString& stored);

// A field as the table stores it: without "]", cut to maxBytes on a character boundary,
// and without a lead byte that stands alone at its end.
CString CleanField(const CString& text, int maxBytes);

// Whether the entry is blacklisted.
bool IsBlacklistedEntry(const FriendEntry& entry);
// Blacklists an entry: "#" after its name and the blacklist's mark before its marks.
// FALSE, and nothing changed, when it already is.
bool Blacklist(FriendEntry& entry);
// Takes an entry off the blacklist: the "#" blacklisting added comes off the end of the
// name and the marks it had before come back. FALSE, and nothing changed, when it is not
// blacklisted.
bool Unblacklist(FriendEntry& entry);

} // namespace friendtable
