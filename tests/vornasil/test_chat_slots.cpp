// The chat windows' slots: launches and their refusals, ip.ini, registration and closing,
// the watch on a window that never registers, and the envelopes of their messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "afxfile.h"
#include "chat_fixture.h"

namespace {

using vtest::ChatHubTest;
using vtest::Utf8;

const char* const kSamePeer = "提示：双方已经处在对话状态，无法重复打开对话窗口。";
const char* const kTooMany = "打开窗口太多,请关闭后再进入！";

TEST_F(ChatHubTest, OpenTalkRefusalsAndTheLaunchRecord)
{
    struct Case {
        const char* what;
        std::function<void()> before;
        const char* peer;
        bool brenk;
        const char* box; // null: refused silently, or started when opened
        bool opened;
    } cases[] = {
        {"self", [] {}, "000123", false, nullptr, false},
        {"not a member ID", [] {}, "abc-12", false, nullptr, false},
        {"ID too long", [] {}, "1234567", false, nullptr, false},
        {"opening in progress", [this] { Session().Chats().BeginOpening(); }, "000777", false, nullptr, false},
        {"same peer", [this] { Registered(2, "000777"); }, "000777", false, kSamePeer, false},
        {"same peer for Brenk", [this] { Registered(2, "000777"); }, "000777", true, nullptr, false},
        {"five in use",
         [this] {
             for (int i = 0; i < kChatSlotCount; i++) {
                 CString peer;
                 peer.Format("00088%d", i);
                 Registered(i, peer);
             }
         },
         "000777", false, kTooMany, false},
        // IDs are text: leading zeros make another member.
        {"another member", [this] { Registered(0, "000777"); }, "777", false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vtest::ClearChats(Session());
        desk.messageBoxes.clear();
        desk.launches.clear();
        std::remove(dir.Path("ip.ini").c_str());
        c.before();
        if (c.box)
            desk.QueueAnswer(IDOK);
        bool opened = c.brenk ? dlg->OpenBrenk(c.peer, "李四", "peer.host", "9]]1]]2]]3")
                              : dlg->OpenTalk(c.peer, "李四", "peer.host", "4");
        EXPECT_EQ(opened, c.opened);
        ASSERT_EQ(desk.messageBoxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(desk.messageBoxes[0].text, Utf8(c.box));
            EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
        }
        EXPECT_EQ(dir.Exists("ip.ini"), c.opened);
        EXPECT_EQ(desk.launches.size(), c.opened ? 1u : 0u);
    }

    // The launch takes the first free slot and writes its record whole; the peer's name
    // and server came from a datagram, so their marks are broken.
    vtest::ClearChats(Session());
    Registered(0, "000888");
    Session().Chats().EndOpening();
    desk.launches.clear();
    std::string longName(3000, 'n');
    ASSERT_TRUE(dlg->OpenTalk("000777", ("李]]四" + longName).c_str(), "x]]y", "4"));
    EXPECT_EQ(dir.Read("ip.ini"), "1]]" + own + "]]" + Member().name.str() + "]]000123]]" + Member().homeServer.str()
                                      + "]]000777]]李] ]四" + longName + "]]x] ]y]]4]]" + Session().Chats().LaunchNumber(1).str()
                                      + "]]");
    EXPECT_EQ(Session().Chats().LaunchNumber(1).GetLength(), 9);
    EXPECT_EQ(Session().Chats().At(1).inUse, 1);
    EXPECT_EQ(Session().Chats().At(1).peerId, "000777");
    EXPECT_EQ(Session().Chats().At(1).port, 0);
    EXPECT_TRUE(Session().Chats().IsOpening());
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "talk.exe");

    // Brenk's launch is marked as Brenk's.
    Session().Chats().EndOpening();
    ASSERT_TRUE(dlg->OpenBrenk("000999", "王", "h", "9]]10]]20]]5000"));
    EXPECT_EQ(Session().Chats().At(2).brenkFlag, 1);
    EXPECT_EQ(desk.launches.back().program, "Brenk.exe");
}

TEST_F(ChatHubTest, RegistrationAndCancelOnlyForTheirSlotAndPeerFromThisMachine)
{
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    const std::string launch = Session().Chats().LaunchNumber(0).str();
    // A chat window repeats its launch's number; without it only Brenk registers. One
    // that names a number for another slot or peer is no window of that launch: it is
    // ended.
    vtest::PeerSocket wrongWindow;
    ASSERT_TRUE(wrongWindow.Open(own, 0));
    for (const std::string& wrong : {"1~@000777~@" + launch, "0~@777~@" + launch})
        Deliver(wrongWindow, "short_cent_ini_start" + wrong);
    EXPECT_EQ(wrongWindow.Texts(), (std::vector<std::string>{"plimb_change_Cancel_", "plimb_change_Cancel_"}));
    for (const std::string& wrong : {"5~@000777~@" + launch, "-1~@000777~@" + launch, std::string("0~@000777~@"),
                                     std::string("0~@000777")})
        Deliver(window, "short_cent_ini_start" + wrong);
    Deliver(stranger, "short_cent_ini_start0~@000777~@" + launch);
    EXPECT_EQ(Session().Chats().At(0).port, 0);
    EXPECT_TRUE(Session().Chats().IsOpening());
    EXPECT_TRUE(window.got.empty());
    EXPECT_TRUE(stranger.got.empty());

    Deliver(window, "short_cent_ini_start0~@000777~@" + launch);
    EXPECT_EQ(Session().Chats().At(0).port, (int)windowPort);
    EXPECT_FALSE(Session().Chats().IsOpening());
    ASSERT_EQ(window.Texts(), std::vector<std::string>{"short_cent_ini_st_ok" + launch});

    // A cancel from elsewhere is dropped; one from this machine naming the slot but
    // another peer holds chat back (until the watch releases it) and frees nothing.
    Deliver(stranger, "short_cent_Cancel___0~@000777");
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
    EXPECT_FALSE(Session().Chats().IsOpening());
    Deliver(window, "short_cent_Cancel___0~@777");
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
    EXPECT_TRUE(Session().Chats().IsOpening());

    Deliver(window, "short_cent_Cancel___0~@000777");
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    EXPECT_EQ(Session().Chats().At(0).port, 0);
    EXPECT_EQ(Session().Chats().At(0).peerId, "");
    EXPECT_FALSE(Session().Chats().IsOpening());
}

TEST_F(ChatHubTest, AnotherProgramOfThisMachineNeitherTakesOverNorClosesARegisteredSlot)
{
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    const std::string launch = Session().Chats().LaunchNumber(0).str();
    Deliver(window, "short_cent_ini_start0~@000777~@" + launch);
    ASSERT_EQ(Session().Chats().At(0).port, (int)windowPort);
    vtest::PeerSocket other;
    ASSERT_TRUE(other.Open(own, 0));
    Deliver(other, "short_cent_ini_start0~@000777~@" + launch);
    Deliver(other, "short_cent_ini_start0~@000777");
    Deliver(other, "short_cent_Cancel___0~@000777");
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
    EXPECT_EQ(Session().Chats().At(0).port, (int)windowPort);
    EXPECT_TRUE(other.got.empty());
}

TEST_F(ChatHubTest, AWindowThatNeverRegistersIsGivenUpAfterFiveSeconds)
{
    Registered(0, "000888");
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    Tick(71);
    EXPECT_TRUE(Session().Chats().IsOpening());
    EXPECT_EQ(Session().Chats().At(1).inUse, 1);
    Tick(1);
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_EQ(Session().Chats().At(1).inUse, 0);
    // The registered window keeps its slot.
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
    // Chat goes on: the same peer can be opened again.
    EXPECT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));

    // A flag raised by a stray cancel is released the same way.
    Tick(72);
    Deliver(window, "short_cent_Cancel___0~@000999");
    EXPECT_TRUE(Session().Chats().IsOpening());
    Tick(72);
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
}

// A window that registered after its slot was given up was once ignored for good: its
// peer's messages were neither shown, kept nor acknowledged.
TEST_F(ChatHubTest, AWindowThatRegistersAfterItsSlotWasGivenUpGetsItBackWhileItsPeerHasNone)
{
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    const std::string late = Session().Chats().LaunchNumber(0).str();
    Session().Chats().EndOpening();
    ASSERT_TRUE(dlg->OpenBrenk("000999", "王", "h", "9]]1]]2]]3"));
    Tick(72);
    ASSERT_EQ(Session().Chats().At(0).inUse, 0);
    ASSERT_EQ(Session().Chats().At(1).inUse, 0);

    // A later launch, in another slot, holds chat back; the late window does not release it.
    vtest::PutChat(Session(), 2, 0, "000888");
    Session().Chats().BeginOpening();
    Deliver(window, "short_cent_ini_start0~@000777~@" + late);
    EXPECT_EQ(Session().Chats().At(0).inUse, 1);
    EXPECT_EQ(Session().Chats().At(0).peerId, "000777");
    EXPECT_EQ(Session().Chats().At(0).port, (int)windowPort);
    EXPECT_EQ(Session().Chats().At(0).brenkFlag, 0);
    EXPECT_TRUE(Session().Chats().IsOpening());
    EXPECT_EQ(window.Texts(), std::vector<std::string>{"short_cent_ini_st_ok" + late});
    // Its repeat is answered again and still leaves the later launch's flag alone.
    Deliver(window, "short_cent_ini_start0~@000777~@" + late);
    EXPECT_EQ(window.Texts().size(), 2u);
    EXPECT_TRUE(Session().Chats().IsOpening());

    // Brenk's window, which knows no launch number, comes back as Brenk's.
    vtest::PeerSocket brenk;
    ASSERT_TRUE(brenk.Open(own, 0));
    Deliver(brenk, "short_cent_ini_start1~@000999");
    EXPECT_EQ(Session().Chats().At(1).peerId, "000999");
    EXPECT_EQ(Session().Chats().At(1).brenkFlag, 1);
    EXPECT_EQ(brenk.Texts(), std::vector<std::string>{"short_cent_ini_st_ok"});
}

// A window of a launch given up registered late into the slot its relaunch had taken: the
// relaunched window was never answered, and what the member typed there was recorded
// nowhere. A window left from before the main client started again is ended the same way.
TEST_F(ChatHubTest, OnlyTheWindowOfASlotsCurrentLaunchTakesItAndAnEarlierOneIsEnded)
{
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    const std::string first = Session().Chats().LaunchNumber(0).str();
    Tick(72);
    ASSERT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    const std::string second = Session().Chats().LaunchNumber(0).str();
    ASSERT_NE(first, second);
    EXPECT_NE(dir.Read("ip.ini").find("]]4]]" + second + "]]"), std::string::npos);

    vtest::PeerSocket old;
    ASSERT_TRUE(old.Open(own, 0));
    Deliver(old, "short_cent_ini_start0~@000777~@" + first);
    EXPECT_EQ(Session().Chats().At(0).port, 0);
    EXPECT_EQ(old.Texts(), std::vector<std::string>{"plimb_change_Cancel_"});
    Deliver(window, "short_cent_ini_start0~@000777~@" + second);
    EXPECT_EQ(Session().Chats().At(0).port, (int)windowPort);
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_EQ(window.Texts(), std::vector<std::string>{"short_cent_ini_st_ok" + second});
}

// A main client started again ended a live chat window it had not launched: the member's
// lines typed meanwhile were never sent, and the peer's went to the transcript the window
// held, which failed.
TEST_F(ChatHubTest, AWindowOfAnEarlierRunIsTakenOverWhenItsSlotIsFreeAndItsPeerHasNone)
{
    Registered(1, "000888");
    vtest::PeerSocket old, other;
    ASSERT_TRUE(old.Open(own, 0));
    ASSERT_TRUE(other.Open(own, 0));
    // Its peer has a window, or its slot is taken: it is ended.
    for (const char* registration : {"3~@000888~@123456789", "1~@000777~@123456789"})
        Deliver(old, std::string("short_cent_ini_start") + registration);
    EXPECT_EQ(old.Texts(), (std::vector<std::string>{"plimb_change_Cancel_", "plimb_change_Cancel_"}));
    EXPECT_EQ(Session().Chats().At(3).inUse, 0);
    EXPECT_EQ(Session().Chats().At(1).peerId, "000888");

    old.got.clear();
    Deliver(old, "short_cent_ini_start3~@000777~@123456789");
    const ChatSlot& slot = Session().Chats().At(3);
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_EQ(slot.peerId, "000777");
    EXPECT_EQ(slot.brenkFlag, 0);
    CString oldAddress;
    UINT oldPort = 0;
    old.GetSockName(oldAddress, oldPort);
    EXPECT_EQ(slot.port, (int)oldPort);
    const std::string number = Session().Chats().LaunchNumber(3).str();
    EXPECT_EQ(number.size(), 9u);
    EXPECT_NE(number, "123456789");
    EXPECT_EQ(old.Texts(), std::vector<std::string>{"short_cent_ini_st_ok" + number});
    EXPECT_FALSE(Session().Chats().IsOpening());

    // It missed the answer and repeats its old number from its port: answered again.
    // Another program cannot take its slot with the new one.
    Deliver(old, "short_cent_ini_start3~@000777~@123456789");
    Deliver(other, "short_cent_ini_start3~@000777~@" + number);
    EXPECT_EQ(old.Texts(), (std::vector<std::string>{"short_cent_ini_st_ok" + number, "short_cent_ini_st_ok" + number}));
    EXPECT_TRUE(other.got.empty());
    EXPECT_EQ(Session().Chats().At(3).port, (int)oldPort);

    // The peer's messages go to it.
    const std::string message = "jxx_data_out_all____4~@000123~@000777~@李四~@peer.host~@[1]在吗";
    Deliver(server83, message);
    EXPECT_EQ(old.Texts().back(), message);
}

// ip.ini was emptied before it was written: a full disk left it empty or cut short.
TEST_F(ChatHubTest, ALaunchRecordThatCannotBeWrittenLeavesTheOldOneAndGivesTheLaunchUp)
{
    dir.Write("ip.ini", "old record");
    desk.QueueAnswer(IDOK);
    platform::SetTestDiskRoom(5);
    bool opened = dlg->OpenTalk("000777", "李四", "peer.host", "4");
    platform::SetTestDiskRoom(-1);
    EXPECT_FALSE(opened);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("ip.ini文件初始化文件无法读取！"));
    EXPECT_EQ(dir.Read("ip.ini"), "old record");
    EXPECT_FALSE(dir.Exists("ip.ini.new"));
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    EXPECT_FALSE(Session().Chats().IsOpening());
}

TEST_F(ChatHubTest, EnvelopesRelayOnlyTheMembersOwnMessages)
{
    const std::string inner = "jxx_data_out_to_ser_4~@000777~@000123~@名字~@home.host~@[3]看]这里";
    // A peer's message without a window waits to be seen; its acknowledgement is not
    // counted below.
    Deliver(server83, "jxx_data_out_all____4~@000123~@000555~@王二~@peer.host~@[1]在吗");
    ASSERT_TRUE(server83.WaitFor(1));
    ASSERT_TRUE(dlg->TrayBlinking());
    server83.got.clear();
    Deliver(window, "jxx_data_out_transmt127.0.0.77]" + inner);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), std::vector<std::string>{inner});
    EXPECT_FALSE(dlg->TrayBlinking());

    // Another member's ID in the own-ID field (one that begins with the member's too, or
    // the member's without the field's end), another inner code, or another machine.
    Deliver(server83, "jxx_data_out_all____4~@000123~@000555~@王二~@peer.host~@[2]在吗");
    ASSERT_TRUE(server83.WaitFor(2));
    ASSERT_TRUE(dlg->TrayBlinking());
    server83.got.pop_back();
    Deliver(window, "jxx_data_out_transmt127.0.0.77]jxx_data_out_to_ser_4~@000123~@000777~@名字~@h~@[4]x");
    Deliver(window, "jxx_data_out_transmt127.0.0.77]jxx_data_out_to_ser_4~@000777~@0001234~@名字~@h~@[5]x");
    Deliver(window, "jxx_data_out_transmt127.0.0.77]jxx_data_out_to_ser_4~@000777~@000123");
    Deliver(window, "jxx_data_out_transmt127.0.0.77]login_out_Cancel____000123~@000123~@000123~@");
    Deliver(stranger, "jxx_data_out_transmt127.0.0.77]" + inner);
    platform::PumpEvents(100);
    EXPECT_EQ(server83.got.size(), 1u);
    EXPECT_TRUE(dlg->TrayBlinking());

    // The member's own message goes out from the envelope as it lies, but not with a
    // banned word in it.
    Deliver(window, "jxx_data_out_transmt127.0.0.77]jxx_data_out_to_ser_4~@000777~@000123~@名字~@h~@[6]赌博网");
    platform::PumpEvents(100);
    EXPECT_EQ(server83.got.size(), 1u);
}

} // namespace
