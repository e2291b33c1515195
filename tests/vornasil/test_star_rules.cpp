// The star rules: what is remembered of a card, the ring of ten, and the two checks that
// judge friend requests and messages by it.
#include <gtest/gtest.h>

#include <vector>

#include "SenderBlock.h"
#include "StarRules.h"

namespace {

// One card as the ring sees it: key is a card key such as "000777-1" or a bare member ID, body is
// the card text that may hold a star-rule phrase, and star is the owner's star level as text,
// where an empty or non-digit value counts as 0.
struct Seen {
    const char* key;
    const char* body;
    const char* star;
};

// A ring of remembered cards shared by both checks: See stores each card through EntryFor and
// Remember and keeps the returned index as next, so next is where the following card will land.
// After ten cards it is back at 0.
struct Ring {
    StarRuleEntry entries[kStarRuleCount];
    int next = 0;
    void See(const Seen& s) { next = starrules::Remember(entries, next, starrules::EntryFor(s.key, s.body, s.star)); }
};

// The three rule phrases a card body may carry; a phrase above the owner's own star level is
// lowered to that level before it is checked.
const char* const kOneStar = "只接受一星级会员留言";
const char* const kTwoStars = "只接受二星级会员留言";
const char* const kThreeStars = "只接受三星级会员留言";

TEST(StarRules, ChecksByTheNewestRememberedCardOfTheWholeKey)
{
    // ownStar is the member's own level; mayAdd and mayWrite are the expected answers of
    // MayAddAsFriend and MayLeaveMessage, with "000123" as the member's ID.
    struct Case {
        const char* what;
        std::vector<Seen> seen;
        const char* key;
        int ownStar;
        bool mayAdd, mayWrite;
    } cases[] = {
        {"nothing remembered", {}, "000777-1", 5, false, false},
        {"own card: a friend always, a message only when remembered", {}, "000123-3", 0, true, false},
        {"own ID as a mere prefix is another member", {}, "0001234-1", 5, false, false},
        {"own card remembered", {{"000123-3", kThreeStars, "3"}}, "000123-3", 3, true, true},
        {"owner above the member", {{"000777-1", "", "5"}}, "000777-1", 4, false, true},
        {"owner at the member's level", {{"000777-1", "", "4"}}, "000777-1", 4, true, true},
        {"rule above the owner's level is lowered to it", {{"000777-1", kThreeStars, "3"}}, "000777-1", 3, true, true},
        {"two-star rule, one-star writer", {{"000777-1", kTwoStars, "5"}}, "000777-1", 3, false, false},
        {"two-star rule, two-star writer", {{"000777-1", kTwoStars, "5"}}, "000777-1", 4, false, true},
        {"the first rule text in table order decides",
         {{"000777-1", "只接受三星级会员留言，只接受一星级会员留言", "5"}}, "000777-1", 3, false, true},
        {"no star digit counts as 0", {{"000777-1", kOneStar, ""}}, "000777-1", 0, true, true},
        {"a star that is no digit counts as 0", {{"000777-1", "", "★"}}, "000777-1", 0, true, true},
        {"X-1 is not X-12", {{"000777-12", "", "0"}}, "000777-1", 5, false, false},
        {"X-12 is not X-1", {{"000777-1", "", "0"}}, "000777-12", 5, false, false},
        {"a member ID answers each of his cards", {{"000777-12", "", "3"}}, "000777", 3, true, true},
        {"a member ID is not a longer one's prefix", {{"0007771-1", "", "0"}}, "000777", 5, false, false},
        {"a member ID remembered as such", {{"000777", kOneStar, "4"}}, "000777", 3, false, true},
        {"the newest of one card decides (rule dropped)",
         {{"000777-1", kOneStar, "5"}, {"000777-1", "", "5"}}, "000777-1", 0, false, true},
        {"the newest of one card decides (rule added)",
         {{"000777-1", "", "5"}, {"000777-1", kOneStar, "5"}}, "000777-1", 0, false, false},
        {"a member ID takes his newest card",
         {{"000777-1", "", "3"}, {"000777-2", "", "5"}}, "000777", 4, false, true},
        {"an empty key answers nothing", {{"000777-1", "", "0"}}, "", 5, false, false},
    };
    for (const Case& c : cases) {
        // A fresh ring for each case, so no card remembered in an earlier case decides a later
        // one.
        Ring ring;
        for (const Seen& s : c.seen)
            ring.See(s);
        // Keys are compared whole: "000777-1" never matches "000777-12", and a bare ID matches
        // only its own cards, of which the newest decides.
        EXPECT_EQ(starrules::MayAddAsFriend(ring.entries, ring.next, c.key, "000123", c.ownStar), c.mayAdd) << c.what;
        EXPECT_EQ(starrules::MayLeaveMessage(ring.entries, ring.next, c.key, c.ownStar), c.mayWrite) << c.what;
    }
}

TEST(StarRules, TheEleventhCardReplacesTheFirstAndTheNewestStillWinsAcrossTheWrap)
{
    // The card under test goes in first, at index 0, and nine filler cards with owner star 0
    // follow at indexes 1 to 9.
    Ring ring;
    ring.See({"000777-1", "", "3"});
    for (int i = 0; i < 9; i++)
        ring.See({CString("00080") + CString(std::to_string(i).c_str()) + "-1", "", "0"});
    EXPECT_EQ(ring.next, 0);
    // All ten cards are still held, so the owner's star 3 meets the member's 3 and the friend
    // request is allowed.
    EXPECT_TRUE(starrules::MayAddAsFriend(ring.entries, ring.next, "000777-1", "000123", 3));

    // The eleventh entry lands at index 0: the first card is forgotten.
    ring.See({"000900-1", "", "5"});
    EXPECT_EQ(ring.next, 1);
    EXPECT_EQ(ring.entries[0].psId, CString("000900-1"));
    // Nothing is remembered for 000777-1 any more, and an unknown card refuses even a five-star
    // member.
    EXPECT_FALSE(starrules::MayAddAsFriend(ring.entries, ring.next, "000777-1", "000123", 5));

    // A card seen at index 9 and again at index 1 after the wrap: index 1 is the newer.
    Ring wrapped;
    for (int i = 0; i < 9; i++)
        wrapped.See({CString("00080") + CString(std::to_string(i).c_str()) + "-1", "", "0"});
    wrapped.See({"000777-1", "", "0"});
    wrapped.See({"000901-1", "", "0"});
    wrapped.See({"000777-1", "", "5"});
    EXPECT_EQ(wrapped.entries[9].ownerStar, 0);
    EXPECT_EQ(wrapped.entries[1].ownerStar, 5);
    EXPECT_FALSE(starrules::MayAddAsFriend(wrapped.entries, wrapped.next, "000777-1", "000123", 4));
}

TEST(SenderBlock, TheLastBlockOfABodyNamesTheSender)
{
    // The expected split of the last "(lw:" block: id, name and server are its "]"-separated
    // fields, before is all text ahead of that block, and after is what follows its closing "]". A
    // block cut short after two fields is not found.
    struct Case {
        const char* body;
        bool found;
        const char* id;
        const char* name;
        const char* server;
        const char* before;
        const char* after;
    } cases[] = {
        {"你好(lw:000777]李四]home.a]", true, "000777", "李四", "home.a", "你好", ""},
        // Text the writer typed cannot pose as the sender: his program's block comes last.
        {"看(lw:000001]管理员]x]吧(lw:000777]李四]home.a]", true, "000777", "李四", "home.a", "看(lw:000001]管理员]x]吧",
         ""},
        // A card's own marks after the block stay with the body.
        {"前(lw:000777]李四]h]（网页：a）]", true, "000777", "李四", "h", "前", "（网页：a）]"},
        {"你好", false, "", "", "", "", ""},
        {"你好(lw:000777]李四]", false, "", "", "", "", ""},
        {"(lw:]]]", true, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        sender::Block b = sender::ReadSenderBlock(c.body);
        EXPECT_EQ(b.found, c.found) << c.body;
        EXPECT_EQ(b.id, CString(c.id)) << c.body;
        EXPECT_EQ(b.name, CString(c.name)) << c.body;
        EXPECT_EQ(b.server, CString(c.server)) << c.body;
        EXPECT_EQ(b.before, CString(c.before)) << c.body;
        EXPECT_EQ(b.after, CString(c.after)) << c.body;
    }
}

} // namespace
