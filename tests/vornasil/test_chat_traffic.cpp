// Incoming chat traffic: a peer's message to an open window or into its transcript, the
// repeat of a message whose acknowledgement was lost, the automatic replies, the
// acknowledgements of the member's own messages, and the file offers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ChatTranscript.h"
#include "HandOverMapping.h"
#include "afxtime.h"
#include "chat_fixture.h"
#include "page_fixture.h"
#include "afxprocscan.h"
#include "afxsockuser.h"

namespace {

using vtest::ChatHubTest;
using vtest::PeerSocket;
using Texts = std::vector<std::string>;

std::string Message(const std::string& sender, const std::string& tag, const std::string& text,
                    const std::string& mode = "4")
{
    return "jxx_data_out_all____" + mode + "~@000123~@" + sender + "~@李四~@peer.host~@" + tag + text;
}

std::string Ack(const std::string& sender, const std::string& tag, const std::string& rest)
{
    return "jxx_data_to_ser__ok_" + sender + "~@000123~@" + tag + rest;
}

class ChatTrafficTest : public ChatHubTest {
protected:
    void SetUp() override
    {
        ChatHubTest::SetUp();
        EditMember([&](OwnUserRecord& u) { u.soundOn = '1'; });
    }
    std::string TranscriptOf(const std::string& peer) { return dir.Read("000123_" + peer + ".txt"); }
    // The member opens the chat with peer: its window registers in slot 0 and closes again.
    void OpenedAndClosed(const std::string& peer)
    {
        ASSERT_TRUE(dlg->OpenTalk(peer.c_str(), "李四", "peer.host", "4"));
        Deliver(window, "short_cent_ini_start0~@" + peer + "~@" + Session().Chats().LaunchNumber(0).str());
        ASSERT_EQ(Session().Chats().At(0).port, (int)windowPort);
        Deliver(window, "short_cent_Cancel___0~@" + peer);
        ASSERT_EQ(Session().Chats().At(0).inUse, 0);
        window.got.clear();
    }
    // A port of the member's address that a socket held and has let go, as a window's that
    // ended without a word; 0 when none could be had.
    UINT PortLetGo()
    {
        PeerSocket gone;
        if (!gone.Open(own, 0))
            return 0;
        CString a;
        UINT port = 0;
        gone.GetSockName(a, port);
        return port;
    }
    size_t Sounds() const
    {
        size_t n = 0;
        for (const platform::LaunchRecord& l : desk.launches)
            n += l.program == "playjvx.exe";
        return n;
    }
    bool FriendBlinks(const char* id) const
    {
        int i = dlg->Page().Friends().Find(id);
        return i >= 0 && dlg->Page().Friends().Entry(i).blink == 1;
    }
};

// The hub acknowledged a message as it passed it to the window, which could still miss it
// (closing, reading no more) or fail to keep it (its transcript would not open): the
// message was shown delivered at the sender and kept nowhere.
TEST_F(ChatTrafficTest, AMessageForAnOpenWindowIsAcknowledgedOnlyOnceTheWindowKeptIt)
{
    Registered(0, "000777");
    const std::string msg = Message("000777", "[1]", "你好");
    const std::string kept = "short_cent_msg_kept_0~@000777~@[1]你好";
    Deliver(server83, msg);
    EXPECT_EQ(window.Texts(), Texts{msg});
    EXPECT_TRUE(server83.got.empty());
    EXPECT_EQ(Sounds(), 0u);

    // Not yet kept: its repeat goes to the window again. Only the slot's window says it
    // kept a message, and only its own peer's.
    Deliver(server83, msg);
    EXPECT_EQ(window.got.size(), 2u);
    vtest::PeerSocket other;
    ASSERT_TRUE(other.Open(own, 0));
    Deliver(other, kept);
    Deliver(window, "short_cent_msg_kept_0~@000888~@[1]你好");
    Deliver(window, "short_cent_msg_kept_1~@000777~@[1]你好");
    EXPECT_TRUE(server83.got.empty());

    Deliver(window, kept);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), Texts{Ack("000777", "[1]", "你好")});
    EXPECT_FALSE(dir.Exists("000123_000777.txt"));
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_FALSE(dlg->TrayBlinking());

    // Its acknowledgement was lost and the peer's window sent it again: acknowledged
    // again, not passed on; the window's notice again changes nothing.
    Deliver(server83, msg);
    Deliver(window, kept);
    ASSERT_TRUE(server83.WaitFor(2));
    platform::PumpEvents(20);
    EXPECT_EQ(server83.Texts(), (Texts{Ack("000777", "[1]", "你好"), Ack("000777", "[1]", "你好")}));
    EXPECT_EQ(window.got.size(), 2u);
    EXPECT_EQ(Sounds(), 1u);
}

// A message crossing a closing window: the window wrote its records and cancelled without
// reading it, and the hub had acknowledged it already.
TEST_F(ChatTrafficTest, AMessageTheClosingWindowMissedIsKeptFromItsRepeat)
{
    Registered(0, "000777");
    const std::string msg = Message("000777", "[2]", "合同明天签");
    Deliver(server83, msg);
    Deliver(window, "short_cent_Cancel___0~@000777");
    ASSERT_EQ(Session().Chats().At(0).inUse, 0);
    EXPECT_TRUE(server83.got.empty());

    // The sender's window sends it again: no window now, so the hub keeps it.
    Deliver(server83, msg);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), Texts{Ack("000777", "[2]", "合同明天签")});
    std::vector<ChatTranscriptRecord> records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "合同明天签");
    EXPECT_TRUE(dlg->TrayBlinking());
}

TEST_F(ChatTrafficTest, AMessageWithoutWindowIsRecordedOnceAndAnnounced)
{
    const std::string msg = Message("000777", "[1]", "你好]]假");
    {
        // A chat window holds the transcript: the message is not taken, not even its key.
        CTranscriptFile held;
        ASSERT_TRUE(held.Open(dir.Path("000123_000777.txt").c_str()));
        Deliver(server83, msg);
        EXPECT_TRUE(server83.got.empty());
        EXPECT_FALSE(dlg->TrayBlinking());
    }
    Deliver(server83, msg);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), Texts{Ack("000777", "[1]", "你好]]假")});
    std::vector<ChatTranscriptRecord> records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].senderName, "李四");
    EXPECT_EQ(records[0].text, "你好] ]假");
    EXPECT_EQ(records[0].senderId, "000777");
    EXPECT_EQ(records[0].receiverId, "000123");
    EXPECT_EQ(records[0].senderServer, "peer.host");
    EXPECT_TRUE(FriendBlinks("000777"));
    EXPECT_TRUE(dlg->TrayBlinking());
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(dlg->MessageSenderId(), "000777");

    const std::string before = TranscriptOf("000777");
    Deliver(server83, msg);
    ASSERT_TRUE(server83.WaitFor(2));
    EXPECT_EQ(server83.got[1].text, Ack("000777", "[1]", "你好]]假"));
    EXPECT_EQ(TranscriptOf("000777"), before);
    EXPECT_EQ(Sounds(), 1u);

    // A sender that is no member ID names no file and gets nothing.
    Deliver(server83, Message("../x", "[1]", "a"));
    Deliver(server83, Message("", "[1]", "a"));
    platform::PumpEvents(50);
    EXPECT_EQ(server83.got.size(), 2u);
}

TEST_F(ChatTrafficTest, UnseenRecordsAreNeverCutAndPastWhatAWindowReadsTheNextIsRefused)
{
    // 25 messages of 50 characters each: far more than the 3 KB a transcript is cut to.
    std::string fifty;
    for (int i = 0; i < 48; i++)
        fifty += "订";
    auto text = [&](int i) { return "消息" + std::to_string(10 + i) + fifty; };
    for (int i = 0; i < 25; i++)
        Deliver(server83, Message("000777", "[" + std::to_string(i) + "]", text(i)));
    ASSERT_TRUE(server83.WaitFor(25));
    std::vector<ChatTranscriptRecord> records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 25u);
    EXPECT_EQ(records.back().text, text(0));

    // A main client started again still knows they are unseen. Long messages fill the
    // transcript up to what a chat window reads; the one that would pass it is refused.
    TearDown();
    OpenWindow();
    dlg->KillTimer(1);
    const std::string big(4000, 'x');
    int taken = 0;
    for (; taken < 40; taken++) {
        Deliver(server83, Message("000777", "[" + std::to_string(100 + taken) + "]", big));
        if (server83.got.size() != 25u + taken + 1)
            break;
    }
    ASSERT_LT(taken, 40);
    platform::PumpEvents(50);
    EXPECT_EQ(server83.got.size(), 25u + taken) << "the refused message is not acknowledged";
    const std::string full = TranscriptOf("000777");
    EXPECT_LE(full.size(), (size_t)kTranscriptReadCap);
    EXPECT_GT(full.size() + 2 * big.size(), (size_t)kTranscriptReadCap);
    records = ParseTranscript(full.c_str());
    ASSERT_EQ(records.size(), 25u + taken);
    EXPECT_EQ(records.back().text, text(0));

    // Once the member has opened the chat, the old records may be cut again.
    OpenedAndClosed("000777");
    Deliver(server83, Message("000777", "[200]", "好"));
    ASSERT_TRUE(server83.WaitFor(25u + taken + 1));
    records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "好");
}

TEST_F(ChatTrafficTest, AStrangersUnseenTranscriptIsNeverDeletedAndPastTheBoundNewStrangersAreRefused)
{
    // A friend's transcript and a stranger's read long ago.
    dlg->Page().Friends().Put(3, FriendEntry{"000777", "张明", "peer.host", "1", 0, 0, "好友"});
    dir.Write("000123_000777.txt", "friend]]\r\n");
    dir.Write("000123_990000.txt", "old]]\r\n");
    std::filesystem::last_write_time(dir.Path("000123_990000.txt"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    auto strangerFiles = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path("")))
            n += e.path().filename().string().rfind("000123_9", 0) == 0 && e.path().extension() == ".txt";
        return n;
    };
    Deliver(server83, Message("900000", "[1]", "您好，我想订购100台，请报价"));
    for (int i = 1; i < kStrangerTranscriptsKept; i++)
        Deliver(server83, Message(std::to_string(900000 + i), "[1]", "你好"));
    ASSERT_TRUE(server83.WaitFor(kStrangerTranscriptsKept));
    EXPECT_EQ(strangerFiles(), kStrangerTranscriptsKept);
    EXPECT_FALSE(dir.Exists("000123_990000.txt")) << "the one read goes first";

    // Every stranger's transcript holds an unseen message: a new stranger is refused
    // before anything is written, and the tray still opens the last one taken.
    const std::string next = std::to_string(900000 + kStrangerTranscriptsKept);
    Deliver(server83, Message(next, "[1]", "你好"));
    platform::PumpEvents(50);
    EXPECT_EQ(server83.got.size(), (size_t)kStrangerTranscriptsKept);
    EXPECT_FALSE(dir.Exists("000123_" + next + ".txt"));
    EXPECT_EQ(dlg->MessageSenderId(), std::to_string(900000 + kStrangerTranscriptsKept - 1));
    std::vector<ChatTranscriptRecord> first = ParseTranscript(TranscriptOf("900000").c_str());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "您好，我想订购100台，请报价");
    // A friend, and a stranger whose message waits already, are still heard.
    Deliver(server83, Message("000777", "[2]", "在吗"));
    Deliver(server83, Message("900005", "[2]", "在吗"));
    ASSERT_TRUE(server83.WaitFor(kStrangerTranscriptsKept + 2));

    // The member reads the first one: the new stranger is taken, and the read one goes.
    OpenedAndClosed("900000");
    Deliver(server83, Message(next, "[1]", "你好"));
    ASSERT_TRUE(server83.WaitFor(kStrangerTranscriptsKept + 3));
    EXPECT_TRUE(dir.Exists("000123_" + next + ".txt"));
    EXPECT_FALSE(dir.Exists("000123_900000.txt"));
    EXPECT_EQ(strangerFiles(), kStrangerTranscriptsKept);
    EXPECT_EQ(TranscriptOf("000777").substr(TranscriptOf("000777").size() - 10), "friend]]\r\n");
}

// A window that was killed kept its slot: every later message of its peer was sent to a
// port nobody read and acknowledged, and a new chat with him was refused.
TEST_F(ChatTrafficTest, AMessageForAWindowThatEndedWithoutAWordIsKeptAndItsChatOpensAgain)
{
    const UINT gonePort = PortLetGo();
    ASSERT_NE(gonePort, 0u);
    vtest::PutChat(Session(), 0, (int)gonePort, "000777");
    Registered(1, "000888");
    Deliver(server83, Message("000777", "[1]", "合同明天签"));
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), Texts{Ack("000777", "[1]", "合同明天签")});
    std::vector<ChatTranscriptRecord> records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "合同明天签");
    EXPECT_TRUE(dlg->TrayBlinking());
    EXPECT_TRUE(FriendBlinks("000777"));
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    // The living window keeps its slot.
    EXPECT_EQ(Session().Chats().At(1).inUse, 1);

    // The chat with him opens again, also when the hub has heard nothing from him since.
    vtest::PutChat(Session(), 0, (int)gonePort, "000777");
    desk.QueueAnswer(IDOK);
    EXPECT_TRUE(dlg->OpenTalk("000777", "李四", "peer.host", "4"));
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_EQ(Session().Chats().At(0).peerId, "000777");
    EXPECT_EQ(Session().Chats().At(0).port, 0);
}

// Where the kernel's socket table can only be read as text, the hub tells a window that
// ended from a living one by the owners of its port.
TEST_F(ChatTrafficTest, WithTheSocketTableReadAsTextAWindowThatEndedIsStillToldFromALivingOne)
{
    struct TextTables {
        TextTables() { platform::SetUdpOwnersFromTextTables(true); }
        ~TextTables() { platform::SetUdpOwnersFromTextTables(false); }
    } textTables;
    const UINT gonePort = PortLetGo();
    ASSERT_NE(gonePort, 0u);
    vtest::PutChat(Session(), 0, (int)gonePort, "000777");
    Registered(1, "000888");
    Deliver(server83, Message("000777", "[1]", "合同明天签"));
    Deliver(server83, Message("000888", "[2]", "你好"));
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    EXPECT_EQ(ParseTranscript(TranscriptOf("000777").c_str()).size(), 1u);
    EXPECT_EQ(Session().Chats().At(1).inUse, 1);
    EXPECT_EQ(window.Texts(), Texts{Message("000888", "[2]", "你好")});
}

// The tag is the sending time to the second: a message that shared it with the one before
// from the same sender was taken for that one's repeat, acknowledged and dropped.
TEST_F(ChatTrafficTest, AnotherTextUnderARecentTagIsANewMessage)
{
    Deliver(server83, Message("000777", "[261216080000]", "你好！"));
    Deliver(server83, Message("000777", "[261216080000]", "合同明天签"));
    ASSERT_TRUE(server83.WaitFor(2));
    std::vector<ChatTranscriptRecord> records = ParseTranscript(TranscriptOf("000777").c_str());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "合同明天签");
    EXPECT_EQ(records[1].text, "你好！");

    Registered(0, "000888");
    Deliver(server83, Message("000888", "[261216080001]", "一"));
    Deliver(server83, Message("000888", "[261216080001]", "二"));
    EXPECT_EQ(window.Texts(),
              (Texts{Message("000888", "[261216080001]", "一"), Message("000888", "[261216080001]", "二")}));
}

TEST_F(ChatTrafficTest, NoTagMarksAnotherMembersMessageAsSeen)
{
    // A tag that is no "[" digits "]" could spell a third member's next key inside the
    // sender's own: it is not taken at all.
    for (const char* tag : {"x<000777[261215143001]", "[]", "[12a]", "<000777[261215143001]>", ""}) {
        SCOPED_TRACE(tag);
        Deliver(server83, Message("000888", tag, "你好"));
    }
    platform::PumpEvents(50);
    EXPECT_TRUE(server83.got.empty());
    EXPECT_FALSE(dir.Exists("000123_000888.txt"));

    // The member whose key it would have been is heard.
    Deliver(server83, Message("000777", "[261215143001]", "在吗"));
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.Texts(), Texts{Ack("000777", "[261215143001]", "在吗")});
    EXPECT_EQ(ParseTranscript(TranscriptOf("000777").c_str()).size(), 1u);
    EXPECT_TRUE(dlg->TrayBlinking());

    // The keys are few: enough other messages later the first counts as new again.
    Registered(0, "000999");
    for (int i = 0; i < 40; i++) {
        Deliver(server83, Message("000999", "[" + std::to_string(i) + "]", "x"));
        Deliver(window, "short_cent_msg_kept_0~@000999~@[" + std::to_string(i) + "]x");
    }
    Deliver(server83, Message("000777", "[261215143001]", "在吗"));
    ASSERT_TRUE(platform::RunUntil([&] { return ParseTranscript(TranscriptOf("000777").c_str()).size() == 2; }));
}

TEST_F(ChatTrafficTest, ShowWindowOpensTheChatWithTheWaitingSender)
{
    EditMember([&](OwnUserRecord& u) { u.trayBlinkOn = '1'; });
    Deliver(server83, Message("000777", "[1]", "你好"));
    ASSERT_TRUE(dlg->TrayBlinking());
    // A card pushed for a business talk sets the card list blinking.
    ASSERT_TRUE(vtest::DeliverToPage(dlg->Page(), "get_ps_to_online_ok_", vtest::CardRecord("100001-1").c_str(), 83,
                                     "127.0.0.2"));
    ASSERT_TRUE(dlg->Page().Ticker().IsCardBlinking());
    dlg->SendMessage(WM_COMMAND, ID_MENU_SHOW_WINDOW, 0);
    EXPECT_FALSE(dlg->TrayBlinking());
    // The cards' blink is the page's own: a chat opened does not end it.
    EXPECT_TRUE(dlg->Page().Ticker().IsCardBlinking());
    EXPECT_EQ(Session().Chats().At(0).peerId, "000777");
    EXPECT_EQ(desk.launches.back().program, "talk.exe");
    EXPECT_EQ(dir.Read("ip.ini"), "0]]" + own + "]]" + Member().name.str() + "]]000123]]"
                                      + Member().homeServer.str() + "]]000777]]李四]]peer.host]]4]]"
                                      + Session().Chats().LaunchNumber(0).str() + "]]");
}

TEST_F(ChatTrafficTest, BusyAndAbsentRepliesLeaveNoticesAndQuietModes)
{
    struct Case {
        const char* what;
        std::function<void()> before;
        std::string text, mode;
        Texts sent;
        bool sound, blink, notice;
    } cases[] = {
        {"five windows",
         [this] {
             for (int i = 0; i < kChatSlotCount; i++) {
                 CString peer;
                 peer.Format("00088%d", i);
                 vtest::PutChat(Session(), i, 4000 + i, peer);
             }
         },
         "你好", "4", {Ack("000777", "[1]", "@@~  暂时太忙，请稍后再联系！")}, false, false, false},
        {"do-not-disturb for four hours, set a few seconds ago",
         [this] { Session().SetDndUntil(CTime::GetCurrentTime() + CTimeSpan(0, 4, 0, -3)); }, "你好", "4",
         {Ack("000777", "[1]", "@@~  暂时不在，请3小时59分钟后联系")}, false, false, false},
        {"do-not-disturb under an hour",
         [this] { Session().SetDndUntil(CTime::GetCurrentTime() + CTimeSpan(0, 0, 30, -3)); }, "你好", "4",
         {Ack("000777", "[1]", "@@~  暂时不在，请29分钟后联系")}, false, false, false},
        {"the peer left", [] {}, "》对方已经退出！", "4", {Ack("000777", "[1]", "》对方已经退出！")}, false, false,
         false},
        {"mode 1", [] {}, "你好", "1", {Ack("000777", "[1]", "你好")}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A window of its own for each case, for the member as he is: no chat window, no
        // message waits and none was seen yet.
        TearDown();
        EditMember([&](OwnUserRecord& u) { u.dndUntil = DndOff(); });
        OpenWindow();
        dlg->KillTimer(1);
        for (int i = 0; i < kFriendCount; i++)
            dlg->Page().Friends().Put(i, FriendEntry());
        desk.launches.clear();
        server83.got.clear();
        std::remove(dir.Path("000123_000777.txt").c_str());
        c.before();

        Deliver(server83, Message("000777", "[1]", c.text, c.mode));
        ASSERT_TRUE(server83.WaitFor(c.sent.size()));
        platform::PumpEvents(50);
        EXPECT_EQ(server83.Texts(), c.sent);
        EXPECT_EQ(ParseTranscript(TranscriptOf("000777").c_str()).size(), 1u);
        EXPECT_EQ(Sounds(), c.sound ? 1u : 0u);
        EXPECT_EQ(dlg->TrayBlinking(), c.blink);
        EXPECT_EQ(FriendBlinks("000777"), c.notice);
    }
}

TEST_F(ChatTrafficTest, AcknowledgementsReachTheWindowUnlessOneIsOpening)
{
    Registered(0, "000777");
    const std::string ack = "jxx_data_out_all_ok_000123~@000777~@[5]@@~  暂时不在，请9分钟后联系";
    Deliver(server83, ack);
    EXPECT_EQ(window.Texts(), Texts{ack});

    // While a window is starting neither acknowledgements nor messages go anywhere.
    Session().Chats().BeginOpening();
    Deliver(server83, ack);
    Deliver(server83, Message("000777", "[6]", "在吗"));
    Session().Chats().EndOpening();
    // An acknowledgement is the server's: from this machine it is not passed on.
    Deliver(window, ack);
    EXPECT_EQ(window.got.size(), 1u);
    EXPECT_TRUE(server83.got.empty());

    // The window's notice that the member typed ends do-not-disturb and goes nowhere.
    EditMember([&](OwnUserRecord& u) { u.dndUntil = CTime::GetCurrentTime() + CTimeSpan(0, 4, 0, 0); });
    Deliver(window, "jxx_data_out_all_ok_000123~@000777~@m[7]x");
    EXPECT_LT(Member().dndUntil, CTime::GetCurrentTime());
    EXPECT_EQ(window.got.size(), 1u);
}

TEST_F(ChatTrafficTest, FileOffersGoToTheNotifierAndRefusalsToTheSender)
{
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "chattraffic" + std::to_string(platform::CurrentProcessId()));
    Deliver(server80, "please_receive_file_000123~@198.51.100.7~@4567~@000777~@报告.doc~@1024~@李四~@192.0.2.5~@");
    CString text;
    HANDLE keep = nullptr;
    ASSERT_EQ(ReadHandOverMapping("PondreloFile", text, keep), HandOverResult::Done);
    CloseHandle(keep);
    EXPECT_EQ(text.str(), "(sd:playjvx.exe)(fl:" + own + "]198.51.100.7]4567]报告.doc]1024]李四]192.0.2.5]" + own
                              + "]" + Member().publicAddress.str()
                              + "]000777]:fl)提示：〖李四〗发送来文件（报告.doc），是否接收？");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "PondreloFile.exe");

    // A "]" in a field would shift the notice's fields: the offer is refused.
    Deliver(server80, "please_receive_file_000123~@198.51.100.7~@4567~@000777~@a]b.doc~@1~@李四~@192.0.2.5~@");
    EXPECT_EQ(desk.launches.size(), 1u);

    PeerSocket sender;
    ASSERT_TRUE(sender.Open(foreign, 0));
    CString a;
    UINT port = 0;
    sender.GetSockName(a, port);
    const std::string refusal = "pondrelo_no_receive_" + foreign + "]" + std::to_string(port);
    Deliver(stranger, refusal);
    Deliver(window, refusal);
    ASSERT_TRUE(sender.WaitFor(1));
    platform::PumpEvents(50);
    EXPECT_EQ(sender.Texts(), Texts{"please_no_receive___"});
}

TEST_F(ChatTrafficTest, ABurstOfFileOffersStartsAFewNotifiersAndARefusalMakesRoom)
{
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "chattraffic" + std::to_string(platform::CurrentProcessId()));
    const std::string offer = "please_receive_file_000123~@" + foreign + "~@4567~@000777~@报告.doc~@1024~@李四~@" + foreign + "~@";
    for (int i = 0; i < 10; i++)
        Deliver(server80, offer);
    EXPECT_EQ(desk.launches.size(), 4u);
    Deliver(window, "pondrelo_no_receive_" + foreign + "]9");
    Deliver(server80, offer);
    Deliver(server80, offer);
    EXPECT_EQ(desk.launches.size(), 5u);
}

} // namespace

namespace {

TEST_F(ChatTrafficTest, AnOfferWaitsUntilTheReceiverHasTakenTheAcceptedRecord)
{
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "chattraffic" + std::to_string(platform::CurrentProcessId()));
    auto offer = [&](const std::string& file) {
        return "please_receive_file_000123~@" + foreign + "~@4567~@000777~@" + file + "~@1024~@李四~@" + foreign + "~@";
    };
    auto block = [] {
        CString text;
        HANDLE keep = nullptr;
        EXPECT_EQ(ReadHandOverMapping("PondreloFile", text, keep), HandOverResult::Done);
        CloseHandle(keep);
        return text.str();
    };
    Deliver(server80, offer("报告.doc"));
    ASSERT_EQ(desk.launches.size(), 1u);
    // The notifier accepts: the receiver's record replaces the offer in the block.
    const std::string record = foreign + "]4567]报告.doc]1024]李四]" + foreign + "]" + own + "]" + own + "]000777]";
    CHandOverWriter notifier;
    ASSERT_EQ(notifier.Write("PondreloFile", record.c_str()), HandOverResult::Done);
    // A second offer before the receiver has read it leaves the record alone.
    Deliver(server80, offer("第二份.doc"));
    EXPECT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(block(), record);
    // The receiver has taken it and emptied the block: the next offer goes to a notifier.
    ASSERT_EQ(notifier.Write("PondreloFile", ""), HandOverResult::Done);
    Deliver(server80, offer("第二份.doc"));
    EXPECT_EQ(desk.launches.size(), 2u);
    EXPECT_NE(block().find("第二份.doc"), std::string::npos);
}

} // namespace
