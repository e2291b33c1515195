// The friend table's rules on plain data: the text the server stores, the list's filters,
// the entry a new member takes and blacklisting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FriendTable.h"
#include "afxstr.h"
#include "friend_page.h"

namespace {

using namespace friendtable;
using vtest::Friend;

// One friend table as a plain array of kFriendCount entries, the shape that LoadFriendText,
// FormatFriendRecords and EntryForNewMember all take.
struct Table {
    FriendEntry e[kFriendCount];
};

// A one-entry friend text of exactly n bytes, its kind padded.
std::string TextOfBytes(size_t n)
{
    std::string head = "]]000002]管理员]h]";
    std::string tail = "]]]";
    // The padding goes into the kind, so the result is exactly n bytes; n below the byte count of
    // head plus tail would wrap the unsigned subtraction.
    return head + std::string(n - head.size() - tail.size(), 'k') + tail;
}

// Builds n well-formed records after the leading "]]". Each has an empty mark field closed by
// three brackets; for i = 0 the record is "100000]名0]h]朋友]]]".
std::string Records(int n)
{
    std::string text = "]]";
    for (int i = 0; i < n; i++) {
        char id[8];
        // The ids stay six digits for any i below 900000, and id[8] holds those six digits and the
        // terminator.
        std::snprintf(id, sizeof id, "%06d", 100000 + i);
        text += std::string(id) + "]名" + std::to_string(i) + "]h]朋友]]]";
    }
    return text;
}

TEST(FriendText, WhatIsStoredLoadsBackUnchanged)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty marks: three brackets after the kind", "]]000002]管理员]h]朋友]]]"},
        {"blacklisted with the mark it had", "]]000007]小明#]h]朋友]/22/好友]]"},
        {"several entries", "]]000002]管理员]h]朋友]]]000003]李四]server.x]同事]好友]]"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        Table t;
        ASSERT_EQ(LoadFriendText(text.c_str(), "000123", t.e), LoadStatus::Loaded);
        // The formatter writes the records without the leading "]]", so the round trip adds it
        // back before comparing with the stored text.
        EXPECT_EQ("]]" + FormatFriendRecords(t.e).str(), text);
    }
    Table t;
    LoadFriendText("]]000002]管理员]h]朋友]]]", "000123", t.e);
    EXPECT_EQ(t.e[0].marks, CString());
    EXPECT_EQ(t.e[0].kind, CString("朋友"));
}

TEST(FriendText, AFullTableOfTheLongestFieldsLoadsBack)
{
    Table t;
    for (int i = 0; i < kFriendCount; i++) {
        char id[16];
        std::snprintf(id, sizeof id, "%06d", 200000 + i);
        t.e[i] = Friend(id, "");
        // Every field sits at its byte limit, and the name ends in a multibyte character, so the
        // limits are checked on a character boundary.
        t.e[i].name = CString(std::string(kNameBytes - 2, 'n')) + CString("名");
        t.e[i].homeServer = CString(std::string(kServerBytes, 's'));
        t.e[i].kind = CString(std::string(kKindBytes, 'k'));
        t.e[i].marks = "/22/flash";
    }
    CString text = "]]" + FormatFriendRecords(t.e);
    // The full table passes 5000 bytes, so the loader's length limit must lie above that, as the
    // 5001-byte case below also shows.
    EXPECT_GT(text.GetLength(), 5000);
    Table back;
    ASSERT_EQ(LoadFriendText(text, "000123", back.e), LoadStatus::Loaded);
    EXPECT_EQ("]]" + FormatFriendRecords(back.e), text);
}

TEST(FriendText, ANameEndingInALeadByteAloneLoadsBackWithEveryEntryAfterIt)
{
    // A peer's name whose 16th byte starts a character that never comes: the stem the
    // table keeps is cut there.
    const CString peerName = CString(std::string(15, 'a')) + "\xCD" + "1";
    // The lone lead byte and everything after it are dropped from the stored stem rather than kept
    // as half a character.
    EXPECT_EQ(StoredName(peerName, "000555"), CString(std::string(15, 'a')));
    EXPECT_EQ(CleanField("王\xCD", kNameBytes), CString("王"));

    // However a name got into the table, its stored text keeps the entries after it.
    Table t;
    t.e[0] = Friend("000002", "管理员");
    t.e[1] = Friend("000555", "");
    t.e[1].name = "王\xCD";
    t.e[2] = Friend("000556", "李四");
    CString text = "]]" + FormatFriendRecords(t.e);
    Table back;
    ASSERT_EQ(LoadFriendText(text, "000123", back.e), LoadStatus::Loaded);
    EXPECT_EQ(back.e[1].name, CString("王"));
    EXPECT_EQ(back.e[2].id, CString("000556"));
    EXPECT_EQ(back.e[2].name, CString("李四"));
}

TEST(FriendText, LoadingReportsWhatItCouldNotRead)
{
    struct Case {
        const char* what;
        std::string text;
        LoadStatus status;
        int entries;
    };
    // A malformed text still keeps the records read before it went wrong, and a 67th record is
    // refused while the first 66 stay loaded.
    const std::vector<Case> cases = {
        {"no record mark", "000002]管理员", LoadStatus::Loaded, 0},
        {"5000 bytes", TextOfBytes(5000), LoadStatus::Loaded, 1},
        {"5001 bytes", TextOfBytes(5001), LoadStatus::Loaded, 1},
        {"the longest text", TextOfBytes(kTextMaxBytes), LoadStatus::Loaded, 1},
        {"one byte more", TextOfBytes(kTextMaxBytes + 1), LoadStatus::TooLong, 0},
        {"a record not closed", "]]000002]a]h]k]]]000003]b]h]k]x]000004]c]h]k]]]", LoadStatus::Malformed, 2},
        {"the last record cut off", "]]000002]a]h]k]]]000003]b]h]k]x", LoadStatus::Malformed, 1},
        {"66 records", Records(66), LoadStatus::Loaded, 66},
        {"67 records", Records(67), LoadStatus::TooMany, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        // An entry left from before the load: the counts show it is gone after every case,
        // including the ones that load nothing.
        t.e[3] = Friend("999999", "旧");
        EXPECT_EQ(LoadFriendText(c.text.c_str(), "000123", t.e), c.status);
        int n = 0;
        for (const FriendEntry& f : t.e)
            n += !f.id.IsEmpty();
        EXPECT_EQ(n, c.entries);
    }
}

TEST(FriendText, TheOwnEntryLoadsOnlineAndStrangersAreNeverStored)
{
    Table t;
    LoadFriendText("]]000002]管理员]h]朋友]]]000123]王五]h]朋友]好友]]", "000123", t.e);
    // Only the entry whose id matches the member's own, 000123 here, loads with state 1.
    EXPECT_EQ(t.e[0].state, 0);
    EXPECT_EQ(t.e[1].state, 1);
    // An entry of kind "man" lives in the table but is left out of the formatted text.
    t.e[2] = Friend("000777", "李四", 1, "man", "flash", 1);
    EXPECT_EQ(FormatFriendRecords(t.e), CString("000002]管理员]h]朋友]]]000123]王五]h]朋友]好友]]"));
}

TEST(FriendFilter, ModesSelectTheirEntries)
{
    const std::vector<FriendEntry> entries = {
        Friend("1", "A", 1, "朋友"),
        Friend("2", "B", 0, "同事"),
        Friend("3", "C#", 1, "朋友", "/22/"),
        Friend("4", "D#", 0, "朋友", "/22/好友"),
        Friend("5", "E", 0, "man", "flash", 1),
        FriendEntry(),
    };
    // Each filter maps to the first letters of the entries it passes, in table order. "2好友" passes
    // only D, whose marks hold 好友, and the default entry at the end passes none.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"3**", "ABE"},    {"83**", "ACE"}, {"2/22/", "CD"}, {"11", "E"}, {"10", "AB"},
        {"0朋友", "A"},     {"0", "ABE"},    {"", "ABE"},     {"8", "AE"}, {"5x", ""},
        {"2好友", "D"},
    };
    for (const auto& [filter, names] : cases) {
        SCOPED_TRACE(filter);
        std::string passed;
        for (const FriendEntry& f : entries)
            if (PassesFilter(f, filter))
                passed += f.name.Left(1).str();
        EXPECT_EQ(passed, names);
    }
}

TEST(FriendTableRules, AStrangerNeverTakesAStoredFriendsEntry)
{
    Table full;
    for (int i = 0; i < kFriendCount; i++)
        full.e[i] = Friend(std::to_string(100000 + i).c_str(), ("名" + std::to_string(i)).c_str());
    EXPECT_EQ(EntryForNewMember(full.e, true), -1);
    // When every entry is a stored friend, the call with true finds no entry, and the call with
    // false gives up the last one.
    EXPECT_EQ(EntryForNewMember(full.e, false), kFriendCount - 1);
    // The administrator's entry is never given up: the sign-in needs it.
    Table withAdministrator = full;
    withAdministrator.e[kFriendCount - 1] = Friend("000002", "管理员#", 0, "朋友", "/22/");
    // With the administrator in the last entry, the one before it is taken instead.
    EXPECT_EQ(EntryForNewMember(withAdministrator.e, false), kFriendCount - 2);

    Table strangers = full;
    strangers.e[10].kind = "man";
    strangers.e[10].blink = 1;
    strangers.e[20].kind = "man";
    // Of two "man" entries, the one without blink set is chosen before the one that blinks.
    EXPECT_EQ(EntryForNewMember(strangers.e, true), 20);  // the one whose message was read
    EXPECT_EQ(EntryForNewMember(strangers.e, false), 20);
    strangers.e[20].kind = "fri";
    // Once entry 20 is no longer a stranger, the call with true takes the blinking stranger at 10.
    EXPECT_EQ(EntryForNewMember(strangers.e, true), 10);

    strangers.e[40] = FriendEntry();
    strangers.e[40].homeServer = "kept.host"; // a deleted entry keeps its server text
    // A cleared entry counts as free even with server text left in it, and it is chosen before any
    // stranger.
    EXPECT_EQ(EntryForNewMember(strangers.e, true), 40);
}

TEST(FriendTableRules, RestoringTakesOffOnlyTheMarkBlacklistingAdded)
{
    struct Case {
        const char* name;
        const char* marks;
        const char* blacklistedName;
        const char* blacklistedMarks;
    };
    const std::vector<Case> cases = {
        {"小明", "", "小明#", "/22/"},
        {"C#", "好友", "C##", "/22/好友"},
        {"陌生人", "flash", "陌生人#", "/22/flash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FriendEntry f = Friend("000777", c.name, 0, "朋友", c.marks);
        // Blacklisting appends '#' to the name and puts "/22/" before the marks, so "C#" becomes
        // "C##" and "好友" becomes "/22/好友". A second call returns false and changes nothing.
        ASSERT_TRUE(Blacklist(f));
        EXPECT_EQ(f.name, CString(c.blacklistedName));
        EXPECT_EQ(f.marks, CString(c.blacklistedMarks));
        EXPECT_FALSE(Blacklist(f)); // once only
        EXPECT_EQ(f.name, CString(c.blacklistedName));
        // Restoring strips exactly one '#' and the "/22/" prefix, giving back the name and marks
        // from before.
        ASSERT_TRUE(Unblacklist(f));
        EXPECT_EQ(f.name, CString(c.name));
        EXPECT_EQ(f.marks, CString(c.marks));
        EXPECT_FALSE(Unblacklist(f));
    }
    // A list saved with the bare mark comes back with no mark.
    FriendEntry old = Friend("000777", "老王#", 0, "朋友", "/22/");
    // Marks holding only "/22/" restore to empty marks.
    ASSERT_TRUE(Unblacklist(old));
    EXPECT_EQ(old.name, CString("老王"));
    EXPECT_EQ(old.marks, CString());
}

} // namespace
