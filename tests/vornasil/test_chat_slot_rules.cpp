// The chat windows' life in the hub, without a window: launches and their refusals,
// registrations (the launch's own window, Brenk, a second one, a late one of a launch given
// up, one of an earlier run), closing, a slot given up by the page and the watch's ticks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ChatSlots.h"

namespace {

using Answer = ChatRegistration::Answer;

// A table of chat slots with the numbers of its launches kept by name.
struct Table {
    ChatSlots chats{17};
    std::map<std::string, CString> numbers;

    // Launches a window with peer under the name, which must not be refused.
    int Launch(const std::string& name, const char* peer, bool brenk = false)
    {
        ChatLaunchRefusal refusal = ChatLaunchRefusal::None;
        int slot = chats.Launch(peer, brenk, refusal);
        EXPECT_GE(slot, 0) << name;
        if (slot >= 0)
            numbers[name] = chats.LaunchNumber(slot);
        return slot;
    }
    // A number by name; a name no launch had is the number itself.
    CString Number(const std::string& name) const
    {
        auto found = numbers.find(name);
        return found == numbers.end() ? CString(name.c_str()) : found->second;
    }
    // The watch's ticks until a window that has not registered is given up.
    void Expire()
    {
        for (int i = 0; i < kChatOpeningTicks; i++)
            chats.Tick();
    }
    // A window registered in slot from port.
    void Registered(const std::string& name, const char* peer, int port)
    {
        int slot = Launch(name, peer);
        ASSERT_EQ(chats.Register(slot, peer, Number(name), port).answer, Answer::Taken);
    }
};

TEST(ChatSlotRules, ARegistrationIsTakenOnlyFromItsLaunchsWindowAndAnsweredWithItsNumber)
{
    struct Case {
        const char* what;
        std::function<void(Table&)> before;
        int slot;
        const char* peer;
        const char* number; // a launch's name, a number, or "" (Brenk's registration)
        int port;
        Answer answer;
        const char* answered; // a launch's name; "new": a number of this run; "": none
        int portAfter;        // of the slot registered
        bool openingAfter;
    } cases[] = {
        {"a launch registered", [](Table& t) { t.Launch("first", "000777"); }, 0, "000777", "first", 4000,
         Answer::Taken, "first", 4000, false},
        {"Brenk, without a number", [](Table& t) { t.Launch("first", "000777", true); }, 0, "000777", "", 4000,
         Answer::Taken, "", 4000, false},
        {"a chat window without its number", [](Table& t) { t.Launch("first", "000777"); }, 0, "000777", "", 4000,
         Answer::None, "", 0, true},
        {"another launch's number", [](Table& t) { t.Launch("first", "000777"); }, 0, "000777", "123456789", 4000,
         Answer::Ended, "", 0, true},
        {"another peer", [](Table& t) { t.Launch("first", "000777"); }, 0, "777", "first", 4000, Answer::Ended, "",
         0, true},
        {"another slot", [](Table& t) { t.Launch("first", "000777"); }, 1, "000777", "first", 4000, Answer::Ended,
         "", 0, true},
        {"no slot", [](Table& t) { t.Launch("first", "000777"); }, -1, "000777", "first", 4000, Answer::None, "", 0,
         true},
        {"no member ID", [](Table& t) { t.Launch("first", "000777"); }, 0, "abc-12", "first", 4000, Answer::None, "", 0,
         true},
        {"a second registration from its port, while another launch starts",
         [](Table& t) {
             t.Registered("first", "000777", 4000);
             t.Launch("second", "000888");
         },
         0, "000777", "first", 4000, Answer::Taken, "first", 4000, true},
        {"a second registration from another port", [](Table& t) { t.Registered("first", "000777", 4000); }, 0,
         "000777", "first", 4001, Answer::None, "", 4000, false},
        {"a late registration of a launch given up",
         [](Table& t) {
             t.Launch("first", "000777");
             t.Expire();
         },
         0, "000777", "first", 4000, Answer::Taken, "first", 4000, false},
        {"a late one leaves a later launch's hold alone",
         [](Table& t) {
             t.Launch("first", "000777");
             t.Expire();
             t.chats.Take(2, ChatSlot{1, 0, "000888", 0});
             t.chats.BeginOpening();
         },
         0, "000777", "first", 4000, Answer::Taken, "first", 4000, true},
        {"a late one whose slot was launched again",
         [](Table& t) {
             t.Launch("first", "000777");
             t.Expire();
             t.Launch("second", "000777");
         },
         0, "000777", "first", 4000, Answer::Ended, "", 0, true},
        {"a late one whose peer has another window",
         [](Table& t) {
             t.Launch("first", "000777");
             t.Expire();
             t.chats.Take(2, ChatSlot{1, 5000, "000777", 0});
         },
         0, "000777", "first", 4000, Answer::Ended, "", 0, false},
        {"a late Brenk",
         [](Table& t) {
             t.Launch("first", "000777", true);
             t.Expire();
         },
         0, "000777", "", 4000, Answer::Taken, "", 4000, false},
        {"a window of an earlier run, its slot free and its peer without one", [](Table&) {}, 3, "000777",
         "123456789", 4000, Answer::Taken, "new", 4000, false},
        {"one of an earlier run whose peer has a window", [](Table& t) { t.Registered("first", "000777", 5000); }, 3,
         "000777", "123456789", 4000, Answer::Ended, "", 0, false},
        {"one of an earlier run whose slot is taken", [](Table& t) { t.Registered("first", "000888", 5000); }, 0,
         "000777", "123456789", 4000, Answer::Ended, "", 5000, false},
        {"Brenk of an earlier run", [](Table&) {}, 3, "000777", "", 4000, Answer::None, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        c.before(t);
        ChatRegistration got = t.chats.Register(c.slot, c.peer, t.Number(c.number), c.port);
        EXPECT_EQ(got.answer, c.answer);
        const std::string answered = c.answered;
        if (answered == "new") {
            EXPECT_EQ(got.number.GetLength(), 9);
            EXPECT_NE(got.number, t.Number(c.number));
        } else {
            EXPECT_EQ(got.number, answered.empty() ? CString() : t.Number(answered));
        }
        if (c.slot >= 0 && c.slot < kChatSlotCount) {
            EXPECT_EQ(t.chats.At(c.slot).port, c.portAfter);
            // The window taken repeats the number it was answered with from now on.
            if (got.answer == Answer::Taken && !got.number.IsEmpty()) {
                EXPECT_EQ(t.chats.LaunchNumber(c.slot), got.number);
            }
        }
        EXPECT_EQ(t.chats.IsOpening(), c.openingAfter);
    }
}

// A window of an earlier run taken over missed the answer: it repeats its old number from
// its port and is answered with the new one again; another program cannot take the slot
// with the new number. A window that came back late returns as what it was launched as.
TEST(ChatSlotRules, AWindowTakenOverIsKnownByItsPortAndALateOneByItsLaunch)
{
    Table t;
    ChatRegistration adopted = t.chats.Register(3, "000777", "123456789", 4000);
    ASSERT_EQ(adopted.answer, Answer::Taken);
    ChatRegistration again = t.chats.Register(3, "000777", "123456789", 4000);
    EXPECT_EQ(again.answer, Answer::Taken);
    EXPECT_EQ(again.number, adopted.number);
    EXPECT_EQ(t.chats.Register(3, "000777", adopted.number, 4001).answer, Answer::None);
    EXPECT_EQ(t.chats.At(3).port, 4000);

    t.Launch("brenk", "000999", true);
    t.Expire();
    ASSERT_EQ(t.chats.Find("000999"), -1);
    ASSERT_EQ(t.chats.Register(0, "000999", "", 4100).answer, Answer::Taken);
    EXPECT_EQ(t.chats.At(0).brenkFlag, 1);
    // What was given up is forgotten once taken back: the same registration after its slot
    // was freed again is no late one.
    t.chats.Release(0);
    EXPECT_EQ(t.chats.Register(0, "000999", "", 4100).answer, Answer::None);
}

TEST(ChatSlotRules, LaunchesAreRefusedWhileOneStartsForAPeerWithAWindowAndBeyondFive)
{
    Table t;
    ChatLaunchRefusal refusal = ChatLaunchRefusal::None;
    EXPECT_EQ(t.Launch("first", "000777"), 0);
    EXPECT_EQ(t.chats.LaunchNumber(0).GetLength(), 9);
    EXPECT_EQ(t.chats.Launch("000888", false, refusal), -1);
    EXPECT_EQ(refusal, ChatLaunchRefusal::Opening);
    t.chats.EndOpening();
    EXPECT_EQ(t.chats.Launch("000777", true, refusal), -1);
    EXPECT_EQ(refusal, ChatLaunchRefusal::SamePeer);
    // IDs are text: "777" is another member.
    EXPECT_EQ(t.Launch("second", "777"), 1);
    EXPECT_NE(t.Number("second"), t.Number("first"));
    for (const char* peer : {"000001", "000002", "000003"}) {
        t.chats.EndOpening();
        EXPECT_GE(t.Launch(peer, peer), 0);
    }
    t.chats.EndOpening();
    EXPECT_TRUE(t.chats.AllInUse());
    EXPECT_EQ(t.chats.Launch("000004", false, refusal), -1);
    EXPECT_EQ(refusal, ChatLaunchRefusal::Full);

    // A launch abandoned frees its slot and the hold; its slot is the next one launched.
    t.chats.AbandonLaunch(3);
    EXPECT_FALSE(t.chats.AllInUse());
    EXPECT_EQ(t.chats.Find("000002"), -1);
    EXPECT_EQ(t.Launch("third", "000004"), 3);
    EXPECT_TRUE(t.chats.IsOpening());
    t.chats.AbandonLaunch(3);
    EXPECT_FALSE(t.chats.IsOpening());
    EXPECT_EQ(t.chats.At(3).peerId, "");
    // An empty ID names no window.
    EXPECT_EQ(t.chats.Find(""), -1);
    // A window taken into a slot is in use whatever its record said.
    t.chats.Take(3, ChatSlot{0, 4100, "000555", 0});
    EXPECT_EQ(t.chats.Find("000555"), 3);
}

TEST(ChatSlotRules, OnlyASlotsWindowClosesItAndAClosingHoldsChatBack)
{
    struct Case {
        const char* what;
        bool registered; // from port 4000
        int slot;
        const char* peer;
        int port;
        bool freed;
        bool opening;
    } cases[] = {
        {"its window", true, 0, "000777", 4000, true, false},
        {"another port", true, 0, "000777", 4001, false, false},
        {"another peer: held back until the watch", true, 0, "777", 4000, false, true},
        {"another slot, a free one", true, 1, "000777", 4000, false, false},
        {"a window still starting, from any port", false, 0, "000777", 4001, true, false},
        {"no slot", true, 9, "000777", 4000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t;
        if (c.registered)
            t.Registered("first", "000777", 4000);
        else
            t.Launch("first", "000777");
        t.chats.Close(c.slot, c.peer, c.port);
        EXPECT_EQ(t.chats.At(0).inUse == 0, c.freed);
        EXPECT_EQ(t.chats.IsOpening(), c.opening);
        EXPECT_EQ(t.chats.IsRegisteredWindow(0, "000777", 4000), c.registered && !c.freed);
    }
}

// The page gives up a window: one still starting also ends its launch's hold; a registered
// one leaves the hold of another launch.
TEST(ChatSlotRules, ASlotGivenUpByThePageEndsTheHoldOnlyOfItsOwnLaunch)
{
    Table t;
    t.Registered("first", "000777", 4000);
    t.Launch("second", "000888");
    t.chats.GiveUpWindow(0);
    EXPECT_EQ(t.chats.At(0).inUse, 0);
    EXPECT_TRUE(t.chats.IsOpening());
    t.chats.GiveUpWindow(1);
    EXPECT_EQ(t.chats.At(1).inUse, 0);
    EXPECT_FALSE(t.chats.IsOpening());
    t.chats.GiveUpWindow(-1);
    t.chats.GiveUpWindow(kChatSlotCount);
}

TEST(ChatSlotRules, TicksRunOutForAWindowThatNeverRegistersAndForAHold)
{
    Table t;
    t.Registered("first", "000888", 4000);
    t.Launch("second", "000777");
    for (int i = 0; i < kChatOpeningTicks - 1; i++)
        t.chats.Tick();
    EXPECT_TRUE(t.chats.IsOpening());
    EXPECT_EQ(t.chats.At(1).inUse, 1);
    t.chats.Tick();
    EXPECT_FALSE(t.chats.IsOpening());
    EXPECT_EQ(t.chats.At(1).inUse, 0);
    // The registered window keeps its slot, and the peer can be launched again.
    EXPECT_EQ(t.chats.At(0).port, 4000);
    EXPECT_EQ(t.Launch("third", "000777"), 1);
    // The relaunch waits its whole time again.
    for (int i = 0; i < kChatOpeningTicks - 1; i++)
        t.chats.Tick();
    EXPECT_EQ(t.chats.At(1).inUse, 1);
    t.chats.Tick();
    EXPECT_EQ(t.chats.At(1).inUse, 0);

    // A hold a stray close raised lasts from when it was raised: a second close does not
    // lengthen it.
    t.chats.Close(0, "000999", 4000);
    for (int i = 0; i < kChatOpeningTicks / 2; i++)
        t.chats.Tick();
    t.chats.Close(0, "000999", 4000);
    for (int i = kChatOpeningTicks / 2; i < kChatOpeningTicks - 1; i++)
        t.chats.Tick();
    EXPECT_TRUE(t.chats.IsOpening());
    t.chats.Tick();
    EXPECT_FALSE(t.chats.IsOpening());
    EXPECT_EQ(t.chats.At(0).port, 4000);
}

// Nothing open or starting, and nothing given up that a late window could take back.
TEST(ChatSlotRules, ClearedNothingIsOpenStartingOrGivenUp)
{
    Table t;
    t.Registered("first", "000888", 4000);
    t.Launch("brenk", "000777", true);
    t.Expire();
    t.chats.Take(2, ChatSlot{1, 0, "000999", 0});
    t.chats.BeginOpening();
    t.chats.Clear();
    EXPECT_FALSE(t.chats.IsOpening());
    for (const ChatSlot& slot : t.chats)
        EXPECT_EQ(slot.inUse, 0);
    EXPECT_EQ(t.chats.Register(1, "000777", "", 4100).answer, Answer::None);
}

TEST(ChatSlotRules, TheSlotNumberIsOneDigitBelowFive)
{
    EXPECT_EQ(ChatSlotNumber("0"), 0);
    EXPECT_EQ(ChatSlotNumber("4"), 4);
    for (const char* text : {"", "5", "-1", "01", " 1", "a"})
        EXPECT_EQ(ChatSlotNumber(text), -1) << text;
}

} // namespace
