// The card centre against a hub played by the test: the card laid out from its block,
// the automatic talk (port, wait for a held transcript, busy), the business talk, the
// file sender, the friend request, the leave-a-message window and the web page.
#include <gtest/gtest.h>

#include "ChatTranscript.h"
#include "ServiceHost.h"
#include "plimb_fixture.h"

namespace {

using gtest_plimb::Card;
using gtest_plimb::kName;
using gtest_plimb::kOwner;
using gtest_plimb::kPsId;
using gtest_plimb::kServer;
using gtest_plimb::PlimbTest;
using vtest::Utf8;

const std::string kOwnId = "000456";

// The client area as "width x height".
std::string ClientSize(CWnd* wnd)
{
    CRect r;
    wnd->GetClientRect(&r);
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height());
}

TEST_F(PlimbTest, CardIsLaidOutWithCommentsContactAndButtons)
{
    Open(Card{});
    std::string card = Text(IDC_CARD_TEXT);
    EXPECT_NE(card.find("主    题：新到明前龙井"), std::string::npos);
    EXPECT_NE(card.find("明前特级，每斤三百。\r\n\r\n评论1\r\n"), std::string::npos);
    EXPECT_NE(card.find("张三\r\n好茶\r\n"), std::string::npos);
    EXPECT_NE(card.find("评论2\r\n" + std::string(42, '-') + "\r\n李四\r\n送货很快"), std::string::npos);
    EXPECT_NE(card.find("价    格：30 K币"), std::string::npos);
    EXPECT_EQ(card.find("(@@"), std::string::npos);
    EXPECT_NE(Text(IDC_CONTACT_TEXT).find("姓    名：王五（ID#000123）"), std::string::npos);
    EXPECT_EQ(Text(IDC_PUBLISHER), "发布人：王五");
    EXPECT_EQ(dlg->WebAddress(), "www.tea.example");

    EXPECT_TRUE(Enabled(IDC_TALK_NOW));
    EXPECT_TRUE(Enabled(IDC_SEND_FILE));
    EXPECT_TRUE(Enabled(IDC_LEAVE_MESSAGE));
    EXPECT_TRUE(Enabled(IDC_ADD_FRIEND));
    EXPECT_TRUE(Enabled(IDC_OPEN_WEB_PAGE));
    EXPECT_FALSE(Enabled(IDC_SHOW_CHAT));
    EXPECT_FALSE(Enabled(IDC_CHAT_MODE));
    // Nothing is asked of the hub for a card opened only to be read.
    EXPECT_TRUE(HubQuietAfter(0));

    // The short form first; the details toggle shows the contact text and hides it again.
    EXPECT_EQ(ClientSize(dlg.get()), "448x273");
    ASSERT_TRUE(Click(IDC_DETAILS));
    EXPECT_EQ(ClientSize(dlg.get()), "448x429");
    EXPECT_FALSE(dlg->Compact());
    ASSERT_TRUE(Click(IDC_DETAILS));
    EXPECT_EQ(ClientSize(dlg.get()), "448x273");
}

TEST_F(PlimbTest, ServerCardOffersNeitherMessageNorFriend)
{
    Card card;
    card.psId = "a000777";
    card.ownerState = "2";
    card.body = "系统通知，无链接 (@@张三]原样@@)";
    Open(card);
    EXPECT_FALSE(Enabled(IDC_LEAVE_MESSAGE));
    EXPECT_FALSE(Enabled(IDC_ADD_FRIEND));
    EXPECT_FALSE(Enabled(IDC_TALK_NOW));
    EXPECT_FALSE(Enabled(IDC_SEND_FILE));
    EXPECT_FALSE(Enabled(IDC_OPEN_WEB_PAGE));
    // Without a link the comments are not looked for.
    EXPECT_NE(Text(IDC_CARD_TEXT).find("(@@张三]原样@@)"), std::string::npos);
}

TEST_F(PlimbTest, CutRecordOpensWithEmptyFieldsAndNoHubToAsk)
{
    // Two fields, then nothing: the window opens, and with no hub address nothing is sent.
    OpenText("1]]000123-2]]");
    EXPECT_EQ(Text(IDC_PUBLISHER), "发布人：");
    EXPECT_NE(Text(IDC_CONTACT_TEXT).find("（ID#000123）"), std::string::npos);
    EXPECT_FALSE(Enabled(IDC_TALK_NOW));
    ASSERT_TRUE(Click(IDC_LEAVE_MESSAGE));
    ASSERT_TRUE(Click(IDC_ADD_FRIEND));
    EXPECT_TRUE(HubQuietAfter(0));
    EXPECT_FALSE(dlg->Closed());
}

TEST_F(PlimbTest, AutoTalkAskedOnceShownAndStartedWithThePortAndCorner)
{
    Card card;
    card.autoTalk = "1";
    card.ownerState = "2";
    ASSERT_EQ(writer.Write(kCardBlock, CString(card.Text(own))), HandOverResult::Done);
    ASSERT_TRUE(MakeWindow());
    // Brenk opens at the corner that the request leads to: nothing is asked before the
    // window shows where the member sees it.
    EXPECT_FALSE(Enabled(IDC_TALK_NOW));
    EXPECT_TRUE(HubQuietAfter(0, 300));
    Show();
    CString address;
    ASSERT_TRUE(dlg->Socket()->GetSockName(address, windowPort));
    // An ordinary member's card opened to talk offers the file transfer.
    EXPECT_TRUE(Enabled(IDC_SEND_FILE));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "plimb_auto_talk_____" + kOwner);
    EXPECT_FALSE(Enabled(IDC_TALK_NOW));

    std::string port = std::to_string(windowPort);
    Answer("plimb_auto_talk__ok_" + port);
    ASSERT_TRUE(hub.WaitFor(2));
    EXPECT_EQ(hub.got[1].text,
              "plimb_auto_talkStart" + kOwner + "~@" + kName + "~@" + kServer + "~@" + Corner() + port);
}

TEST_F(PlimbTest, AnswersFromAnythingButTheHubAreDropped)
{
    Card card;
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    // Another machine at port 80, and this machine at another port.
    DeliverFrom(foreign, 80, "plimb_auto_tal_Bussy");
    DeliverFrom(own, 0, "plimb_auto_tal_Bussy");
    DeliverFrom(own, 0, "plimb_auto_talk__ok_1234");
    DeliverFrom(foreign, 80, "plimb_new_record_no_");
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(HubQuietAfter(1));
}

TEST_F(PlimbTest, ACardNamingAnotherHubStillSpeaksOnlyWithThisMachines)
{
    // Another machine listens where the card says the hub is.
    vtest::PeerSocket elsewhere;
    ASSERT_TRUE(elsewhere.Open(foreign, 80));
    Card card;
    card.autoTalk = "1";
    card.hubAddress = foreign;
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "plimb_auto_talk_____" + kOwner);
    ASSERT_TRUE(Click(IDC_SEND_FILE));
    ASSERT_TRUE(hub.WaitFor(2));
    // Its answers are not obeyed: no box, no file sender, the centre stays.
    Deliver(elsewhere, "plimb_send_file__ok_");
    Deliver(elsewhere, "plimb_auto_tal_Bussy");
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(HubQuietAfter(2));
    EXPECT_TRUE(elsewhere.got.empty());
}

TEST_F(PlimbTest, BusyHubClosesTheCentreAfterItsBox)
{
    Card card;
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    desk.QueueAnswer(IDOK);
    Answer("plimb_auto_tal_Bussy");
    ASSERT_TRUE(Closed());
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("提示：对话窗口打开太多。请关闭其它对话窗口后，再打开。"));
}

// The hub has told an ordinary chat window with the owner to close; the centre tries
// the window's transcript every 700 ms and asks again once nobody holds it.
TEST_F(PlimbTest, WaitAsksAgainOnceTheTranscriptIsFree)
{
    Card card;
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    dir.Write(kOwnId + "_" + kOwner + ".txt", "");
    auto held = std::make_unique<CTranscriptFile>();
    ASSERT_TRUE(held->Open(TranscriptPath(ProgramFolder(), kOwnId.c_str(), kOwner.c_str())));

    Answer("plimb_wait_2_second_" + kOwnId);
    EXPECT_TRUE(dlg->Probing());
    // The first try (after 700 ms) fails; the window lets go before the second.
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->ProbeTries() == 1; },
                                   testsupport::Stretched(testsupport::TicksMs(kProbeTicks, kPlimbTimerMs))));
    EXPECT_EQ(hub.got.size(), 1u);
    held.reset();
    ASSERT_TRUE(hub.WaitFor(2, 2000));
    EXPECT_EQ(hub.got[1].text, "plimb_auto_talk_____" + kOwner);
    EXPECT_FALSE(dlg->Probing());
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(PlimbTest, WaitGivesUpWhenTheTranscriptStaysHeld)
{
    Card card;
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    CTranscriptFile held;
    ASSERT_TRUE(held.Open(TranscriptPath(ProgramFolder(), kOwnId.c_str(), kOwner.c_str())));

    desk.QueueAnswer(IDOK);
    Answer("plimb_wait_2_second_" + kOwnId);
    // Three tries of the probe, then the box.
    ASSERT_TRUE(platform::RunUntil([&] { return !desk.messageBoxes.empty(); },
                                   testsupport::Stretched(testsupport::TicksMs(3 * kProbeTicks, kPlimbTimerMs))));
    EXPECT_EQ(LastBox(), Utf8("请关闭普通对话窗口后，重新进入互动中心。"));
    EXPECT_FALSE(dlg->Probing());
    EXPECT_TRUE(HubQuietAfter(1, 1000));
}

TEST_F(PlimbTest, WaitWithoutATranscriptOrWithAForgedIdentity)
{
    Card card;
    card.autoTalk = "1";
    Open(card);
    ASSERT_TRUE(hub.WaitFor(1));
    // An ID that is no member ID never names a file: the wait is dropped.
    for (const char* forged : {"../../x", "", "1234567", "a b"}) {
        Answer(std::string("plimb_wait_2_second_") + forged);
        EXPECT_FALSE(dlg->Probing()) << forged;
    }
    // No transcript at all: nobody holds it.
    Answer("plimb_wait_2_second_" + kOwnId);
    ASSERT_TRUE(hub.WaitFor(2, 2000));
    EXPECT_EQ(hub.got[1].text, "plimb_auto_talk_____" + kOwner);
    EXPECT_FALSE(dir.Exists(kOwnId + "_" + kOwner + ".txt"));
}

TEST_F(PlimbTest, TalkNowSendsTheBusinessTalkThenTheAutoTalk)
{
    Open(Card{});
    ASSERT_TRUE(Click(IDC_TALK_NOW));
    ASSERT_TRUE(hub.WaitFor(1));
    const std::string& request = hub.got[0].text;
    std::string head = "plimb_start_Zub_talk新到明前龙井~@送货上门~@30~@2026-12-14 10:00~@" + kServer
                       + "~@促销100002~@面议~@西湖区~@" + kPsId + "~@明前特级，每斤三百。\r\n\r\n评论1";
    EXPECT_EQ(request.substr(0, head.size()), head);
    // The content as shown, comment block and all, ends the request.
    std::string tail = "李四\r\n送货很快\r\n" + std::string(42, '-') + "\r\n";
    EXPECT_EQ(request.substr(request.size() - tail.size()), tail);
    EXPECT_FALSE(Enabled(IDC_TALK_NOW));
    EXPECT_TRUE(dlg->ChatMode());

    Answer("plimb_start_Zub_ok__");
    ASSERT_TRUE(hub.WaitFor(2));
    EXPECT_EQ(hub.got[1].text, "plimb_auto_talk_____" + kOwner);
}

TEST_F(PlimbTest, SendFileStartsTheFileSenderOnTheHubsWord)
{
    Open(Card{});
    ASSERT_TRUE(Click(IDC_SEND_FILE));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "plimb_send_file_____" + kOwner + "~@" + kName + "~@" + kServer + "~@");
    EXPECT_TRUE(desk.launches.empty());
    Answer("plimb_send_file__ok_");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Kavrinot.exe");
    EXPECT_EQ(desk.launches[0].folder, ProgramFolder().str());
}

TEST_F(PlimbTest, LeaveMessageHandsTheReplyToTheLeaveMessageWindow)
{
    Card card;
    card.title = "回复：新到明前龙井...再问";
    Open(card);
    ASSERT_TRUE(Click(IDC_LEAVE_MESSAGE));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "plimb_new_record____" + kPsId);
    EXPECT_FALSE(Enabled(IDC_LEAVE_MESSAGE));

    Answer("plimb_new_record_ok_");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Glemwik.exe");
    CString handed;
    HANDLE keep = nullptr;
    ASSERT_EQ(ReadHandOverMapping("glemwik", handed, keep), HandOverResult::Done);
    CloseHandle(keep);
    EXPECT_EQ(handed.str(), "回复：新到明前龙井\r\n\r\n]" + kOwner + "]" + own + "]" + kName + "]");
}

TEST_F(PlimbTest, LeaveMessageRefusedByTheHub)
{
    Open(Card{});
    ASSERT_TRUE(Click(IDC_LEAVE_MESSAGE));
    ASSERT_TRUE(hub.WaitFor(1));
    desk.QueueAnswer(IDOK);
    Answer("plimb_new_record_no_");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
    EXPECT_EQ(LastBox(), Utf8("留言失败：您的信誉星级低于本信息的留言星级要求！\r\n\r\n只有高于或等于信息要求星级时，才能成功！"));
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_FALSE(Enabled(IDC_LEAVE_MESSAGE));
}

TEST_F(PlimbTest, AddFriendAnswersEachShowTheirBox)
{
    Open(Card{});
    ASSERT_TRUE(Click(IDC_ADD_FRIEND));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "talk_add_friends____" + kOwner + "~@" + kName + "~@" + kServer + "~@");
    EXPECT_FALSE(Enabled(IDC_ADD_FRIEND));

    struct Case {
        const char* code;
        const char* text;
    } cases[] = {
        {"talk_add_friend_ok__", "恭喜：加为好友成功！"},
        {"talk_add_frie_ready_", "好友已存在！"},
        {"talk_add_fr_no_power", "加为好友失败：您的信誉星级太低！\r\n\r\n只有高于或等于对方星级时，才能成功！"},
    };
    for (const Case& c : cases) {
        desk.QueueAnswer(IDOK);
        Answer(c.code);
        EXPECT_EQ(LastBox(), Utf8(c.text)) << c.code;
    }
    EXPECT_EQ(desk.messageBoxes.size(), 3u);
}

TEST_F(PlimbTest, WebPageOpensOnlyAsAnHttpAddress)
{
    struct Case {
        const char* body;
        const char* opened; // "" for the refusal box
    } cases[] = {
        {"茶（网页：www.tea.example）", "http://www.tea.example"},
        {"茶（网页：https://tea.example/店）", "https://tea.example/店"},
        {"茶（网页：", ""}, // filled below: the service's site
        {"茶（网页：file:///etc/passwd）", ""},
    };
    for (const Case& c : cases) {
        Card card;
        card.body = c.body;
        Open(card);
        desk.webAddresses.clear();
        std::string expected = c.opened;
        if (std::string(c.body) == "茶（网页：")
            expected = std::string("http://") + kServiceSiteAddress;
        if (expected.empty())
            desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_OPEN_WEB_PAGE)) << c.body;
        platform::PumpEvents(20);
        if (expected.empty()) {
            EXPECT_TRUE(desk.webAddresses.empty()) << c.body;
            EXPECT_EQ(LastBox(), Utf8("WEB浏览器打开错误！")) << c.body;
            EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("错误提示"));
        } else {
            EXPECT_EQ(desk.webAddresses, std::vector<std::string>{expected}) << c.body;
            EXPECT_TRUE(desk.messageBoxes.empty()) << c.body;
        }
    }
}

} // namespace
