// Presence: acknowledgements of the announcement, being signed in elsewhere, and the
// server's question whether the member is online.
#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

class PresenceTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        OpenWindow();
    }
    // Sends a datagram from one of the server's ports and waits until it is handled.
    void FromServer(PeerSocket& port, const std::string& bytes)
    {
        size_t before = dlg->calls.size();
        port.Send(bytes, own, 80);
        ASSERT_TRUE(WaitCalls(before + 1));
        platform::PumpEvents(30);
    }
};

TEST_F(PresenceTest, AcknowledgementsFromPort80AnnounceAgainExceptTheSecond)
{
    for (int i = 1; i <= 3; i++)
        FromServer(server80, "Ipadd_Login_Chang_ok");
    platform::PumpEvents(100);
    EXPECT_EQ(server83.Texts(),
              (std::vector<std::string>{"Ipadd_Login_Change__000123", "Ipadd_Login_Change__000123"}));
    EXPECT_EQ(dlg->LoginAcknowledgements(), 3);
    EXPECT_EQ(dlg->LoginState(), 1);
    EXPECT_EQ(Member().onlineText, "离线");
}

TEST_F(PresenceTest, AcknowledgementFromPort83PutsTheMemberOnline)
{
    EditMember([&](OwnUserRecord& u) { u.keepAliveOn = '0'; });
    FromServer(server83, "Ipadd_Login_Chang_ok");
    EXPECT_EQ(dlg->LoginState(), 2);
    EXPECT_EQ(Member().onlineText, "在线");
    EXPECT_EQ(Member().keepAliveOn, '1');
    EXPECT_EQ(TrayIconId(), (UINT)IDR_MAINFRAME);
    EXPECT_TRUE(server83.got.empty());
}

TEST_F(PresenceTest, SignedInElsewhereOnlyFromPort80WithTheWholeOwnId)
{
    FromServer(server83, "Ipadd_Login_Chang_ok");
    FromServer(server83, "stop_myIpadd_Chang__000123");
    FromServer(server80, "stop_myIpadd_Chang__000123~@");
    EXPECT_EQ(dlg->LoginState(), 2);
    EXPECT_EQ(Member().keepAliveOn, '1');
    EXPECT_TRUE(desk.messageBoxes.empty());

    desk.QueueAnswer(IDOK);
    FromServer(server80, "stop_myIpadd_Chang__000123");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("同ID号用户从其它电脑登入，请退出系统！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
    // The exit ran without its questions and without signing out.
    EXPECT_EQ(dlg->LoginState(), 0);
    EXPECT_EQ(Session().Link().Socket(), nullptr);
    EXPECT_FALSE(dlg->IsWindowVisible());
    platform::PumpEvents(150);
    EXPECT_TRUE(server80.got.empty());
    EXPECT_TRUE(server83.got.empty());
}

TEST_F(PresenceTest, SignedInElsewhereAgainWhileItsBoxIsOpenAddsNoBox)
{
    FromServer(server83, "Ipadd_Login_Chang_ok");
    desk.QueueAnswer(IDOK);
    size_t before = dlg->calls.size();
    server80.Send("stop_myIpadd_Chang__000123", own, 80);
    server80.Send("stop_myIpadd_Chang__000123", own, 80);
    // The second is read inside the first one's box: the exit after it closes the socket.
    ASSERT_TRUE(WaitCalls(before + 2));
    platform::PumpEvents(50);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(dlg->LoginState(), 0);
    EXPECT_EQ(Session().Link().Socket(), nullptr);
}

TEST_F(PresenceTest, SignedInElsewhereWhileOnlyAnnouncedJustGoesOffline)
{
    EditMember([&](OwnUserRecord& u) { u.keepAliveOn = '1'; });
    FromServer(server80, "stop_myIpadd_Chang__000123");
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_EQ(Member().keepAliveOn, '0');
    EXPECT_EQ(Member().onlineText, "离线");
    EXPECT_EQ(TrayIconId(), (UINT)IDI_OFFLINE);
    EXPECT_NE(Session().Link().Socket(), nullptr);
}

TEST_F(PresenceTest, QuestionsAnsweredToTheAskingPortUnlessInvisibleOrForAnotherMember)
{
    FromServer(server83, "Are_You_Online_uID?1000123~@000777~@rest~@");
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.got[0].text, "CS_is_Online__Tel1__000123~@rest~@~@4~@");
    EXPECT_EQ(Member().onlineText, "在线");
    EXPECT_EQ(TrayIconId(), (UINT)IDR_MAINFRAME);

    FromServer(server83, "Are_You_Online_uID?1000999~@000777~@");
    EditMember([&](OwnUserRecord& u) { u.invisible = '1'; });
    FromServer(server83, "Are_You_Online_uID?1000123~@000777~@");
    platform::PumpEvents(150);
    EXPECT_EQ(server83.got.size(), 1u);
}

TEST_F(PresenceTest, AnswerKeepsEverythingFromTheAskersMarkOn)
{
    // The asker's ID ends at the first mark that begins a character: a "~@" inside a
    // double-byte character (trail byte '~') is part of the ID, not its end.
    const struct {
        std::string payload, answer;
    } cases[] = {
        {"000123~@000777~@", "CS_is_Online__Tel1__000123~@~@4~@"},
        {"000123~@000777", "CS_is_Online__Tel1__000123~@4~@"},
        {"000123~@\x81~@x~@tail~@", "CS_is_Online__Tel1__000123~@tail~@~@4~@"},
        {"000123~@000777~@a~@b", "CS_is_Online__Tel1__000123~@a~@b~@4~@"},
    };
    size_t answered = 0;
    for (const auto& c : cases) {
        FromServer(server83, "Are_You_Online_uID?1" + c.payload);
        ASSERT_TRUE(server83.WaitFor(++answered)) << c.payload;
        EXPECT_EQ(server83.got.back().text, c.answer) << c.payload;
    }
    // Without a mark there is no target ID: nobody's question, no answer.
    FromServer(server83, "Are_You_Online_uID?1000123");
    platform::PumpEvents(150);
    EXPECT_EQ(server83.got.size(), answered);
}

TEST_F(PresenceTest, OnlineNoticesAreTakenByPresence)
{
    FromServer(server83, "He_is_online_ok_ID__000777~@3~@");
    EXPECT_EQ(dlg->calls.back(), "He_is_online_ok_ID__");
    EXPECT_TRUE(dlg->pageGot.empty());
}

} // namespace
