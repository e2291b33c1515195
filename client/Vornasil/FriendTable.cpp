/*
 * Implements the friend table's rules as free functions over a caller's array of kFriendCount
 * entries, with no state of their own. LoadFriendText and FormatFriendRecords convert between the
 * table and the server's bracketed text, and CleanField and EndingWhole keep a stored field from
 * breaking that format. The finders, NumberedName and EntryForNewMember decide where a new member
 * goes and what he is called. PassesFilter and FriendImage feed the list's rows, and the blacklist
 * functions edit one entry's name and marks together.
 */
#include "FriendTable.h"

#include <cstdlib>

#include "CommandDatagram.h"

namespace friendtable {

namespace {

bool StartsWith(const CString& text, const char* head)
{
    CString h(head);
    return text.Left(h.GetLength()) == h;
}

// The field without a lead byte that stands alone at its end: the reader would take it and
// the "]" that closes the field for one character, and every field after it would shift.
// A lone lead byte before the last character cannot be one (the byte after it would be
// its trail), so one look at the end is enough.
CString EndingWhole(const CString& field)
{
    const int n = field.GetLength();
    int last = 0;
    // i jumps a whole character each step, so last ends at the start of the final character, the
    // only one that can be a lone lead byte.
    for (int i = 0; i < n; i += AfxGbkCharWidth(field, n, i))
        last = i;
    if (n > 0 && last == n - 1 && (unsigned char)field[n - 1] >= 0x81 && (unsigned char)field[n - 1] <= 0xFE)
        return field.Left(n - 1);
    return field;
}

} // namespace

LoadStatus LoadFriendText(const CString& text, const CString& ownId, FriendEntry* table)
{
    for (int i = 0; i < kFriendCount; i++)
        table[i] = FriendEntry();
    // Text with no record mark is an empty list; this is checked before the length, so such text
    // is Loaded at any length.
    if (text.Find(kRecordMark) < 0)
        return LoadStatus::Loaded;
    if (text.GetLength() > kTextMaxBytes)
        return LoadStatus::TooLong;
    CString rest = text;
    for (int i = 0; i < kFriendCount; i++) {
        // Each pass drops two bytes: the leading pair before the first record, then the closing
        // pair the previous record left at the front.
        rest = rest.Mid(2);
        // The text ends after a record's closing brackets; anything else is a record cut off.
        if (rest.Find(kRecordMark) < 0)
            return rest.IsEmpty() ? LoadStatus::Loaded : LoadStatus::Malformed;
        FriendEntry& e = table[i];
        e.id = TakeField(rest, kItemMark);
        e.name = TakeField(rest, kItemMark);
        e.homeServer = TakeField(rest, kItemMark);
        e.kind = TakeField(rest, kItemMark);
        // The marks' bracket stays: it is the first of the record's closing pair.
        int end = rest.Find(kItemMark);
        e.marks = end < 0 ? rest : rest.Left(end);
        rest = end < 0 ? CString() : rest.Mid(end);
        // Without the emptiness check, an empty ownId would put any record with an empty id
        // online.
        if (!ownId.IsEmpty() && e.id == ownId)
            e.state = 1;
        // After the marks, rest must begin with the record mark; otherwise the record is not
        // closed and loading stops with it read.
        if (!StartsWith(rest, kRecordMark))
            return LoadStatus::Malformed;
    }
    // The table is full; anything that still makes a record did not fit.
    return rest.Mid(2).Find(kRecordMark) >= 0 ? LoadStatus::TooMany : LoadStatus::Loaded;
}

CString FormatFriendRecords(const FriendEntry* table)
{
    CString text;
    for (int i = 0; i < kFriendCount; i++) {
        const FriendEntry& e = table[i];
        // Strangers are not written, so a stranger's entry lasts only until the table is loaded
        // again.
        if (e.id.IsEmpty() || e.kind == "man")
            continue;
        text += EndingWhole(e.id) + "]" + EndingWhole(e.name) + "]" + EndingWhole(e.homeServer) + "]" +
                EndingWhole(e.kind) + "]" + EndingWhole(e.marks) + "]]";
    }
    return text;
}

bool PassesFilter(const FriendEntry& entry, const CString& filter)
{
    if (entry.id.IsEmpty())
        return false;
    CString f = filter;
    // For "83**", the '8' keeps only entries online or with a message, and "3**" then passes all
    // of those, blacklisted ones too.
    bool onlineOnly = StartsWith(f, "8");
    if (onlineOnly) {
        f = f.Mid(1);
        if (entry.state <= 0 && entry.blink == 0)
            return false;
    }
    int mode = 0;
    // A first character that is no digit leaves mode 0 and is still dropped from the argument, so
    // "xfri" filters kind by "fri".
    if (!f.IsEmpty() && f[0] >= '0' && f[0] <= '9')
        mode = f[0] - '0';
    CString argument = f.Mid(1);
    if (argument == "**")
        mode = 3;
    bool blacklisted = entry.marks.Find(kBlacklistMark) >= 0;
    switch (mode) {
    case 0: return !blacklisted && entry.kind.Find(argument) >= 0;
    case 1: return !blacklisted && entry.blink == std::atoi(argument);
    case 2: return entry.marks.Find(argument) >= 0;
    case 3: return onlineOnly || !blacklisted;
    // Mode digits 4 to 7 and 9 match nothing.
    default: return false;
    }
}

int FriendImage(const FriendEntry& entry)
{
    // An unread message outranks presence, so a blinking entry shows 2 or 4 whatever its state.
    if (entry.blink)
        return entry.kind == "man" ? 4 : 2;
    return entry.state > 0 ? 1 : 0;
}

int FindById(const FriendEntry* table, const CString& id)
{
    // Free entries have empty ids; refusing an empty id keeps them from matching.
    if (id.IsEmpty())
        return -1;
    for (int i = 0; i < kFriendCount; i++)
        if (table[i].id == id)
            return i;
    return -1;
}

int FindByName(const FriendEntry* table, const CString& name)
{
    for (int i = 0; i < kFriendCount; i++)
        if (!table[i].id.IsEmpty() && table[i].name == name)
            return i;
    return -1;
}

int FindNameContaining(const FriendEntry* table, const CString& text)
{
    for (int i = 0; i < kFriendCount; i++)
        if (!table[i].id.IsEmpty() && table[i].name.Find(text) >= 0)
            return i;
    return -1;
}

CString NumberedName(const FriendEntry* table, const CString& name)
{
    // A large enough k makes the candidate longer than every listed name, which ends the loop.
    // With "Li1" and "Li22" listed, "Li" gets "Li3".
    for (int k = 1;; k++) {
        CString candidate;
        candidate.Format("%s%d", (const char*)name, k);
        if (FindNameContaining(table, candidate) < 0)
            return candidate;
    }
}

int EntryForNewMember(const FriendEntry* table, bool stranger)
{
    for (int i = 0; i < kFriendCount; i++)
        if (table[i].id.IsEmpty())
            return i;
    int anyStranger = -1;
    // Scanning from the end returns the last stranger without an unread message; anyStranger keeps
    // the last stranger of all, for when every stranger has one.
    for (int i = kFriendCount - 1; i >= 0; i--) {
        if (table[i].kind != "man")
            continue;
        if (table[i].blink == 0)
            return i;
        if (anyStranger < 0)
            anyStranger = i;
    }
    if (anyStranger >= 0)
        return anyStranger;
    // A stranger never pushes out a stored friend.
    if (stranger)
        return -1;
    // Without the administrator's entry the next sign-in could not take the list.
    for (int i = kFriendCount - 1; i >= 0; i--)
        if (!IsAdministratorEntry(table[i]))
            return i;
    return -1;
}

bool IsAdministratorEntry(const FriendEntry& entry)
{
    return entry.id == kAdministratorId && StartsWith(entry.name, kAdministratorName);
}

CString StoredName(const CString& name, const CString& id)
{
    CString stem = CleanField(name, kNameStemBytes);
    return stem.IsEmpty() ? id : stem;
}

bool IsListedAs(const CString& listed, const CString& stored)
{
    // For stored "Li", both "Li" and "Li12" count as listed, but "Lin" and "Li1#" do not.
    if (listed.Left(stored.GetLength()) != stored)
        return false;
    CString number = listed.Mid(stored.GetLength());
    for (int i = 0; i < number.GetLength(); i++)
        if (number[i] < '0' || number[i] > '9')
            return false;
    return true;
}

CString CleanField(const CString& text, int maxBytes)
{
    CString t = text;
    // Brackets are removed before the cut, so maxBytes counts only bytes that will be stored;
    // EndingWhole then checks the end of what remains.
    t.Remove(']');
    return EndingWhole(GbkLeft(t, maxBytes));
}

bool IsBlacklistedEntry(const FriendEntry& entry)
{
    return StartsWith(entry.marks, kBlacklistMark);
}

bool Blacklist(FriendEntry& entry)
{
    if (IsBlacklistedEntry(entry))
        return false;
    // Name and marks change together, and Unblacklist undoes both.
    entry.name += "#";
    entry.marks = CString(kBlacklistMark) + entry.marks;
    return true;
}

bool Unblacklist(FriendEntry& entry)
{
    if (!IsBlacklistedEntry(entry))
        return false;
    // The "#" comes off only while it is still the name's last character; a name changed since
    // then keeps its ending.
    if (entry.name.Right(1) == "#")
        entry.name = entry.name.Left(entry.name.GetLength() - 1);
    entry.marks = entry.marks.Mid(CString(kBlacklistMark).GetLength());
    return true;
}

} // namespace friendtable
