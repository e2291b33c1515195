// The sign-in window and the server send routine, against a sign-in service and a server
// on loopback addresses of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "FriendTable.h"
#include "Globals.h"
#include "LoginDlg.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "dgramSocket.h"
#include "main_client_support.h"
#include "testdesktop.h"

namespace {

using vtest::Loopback;
using vtest::PeerSocket;
using vtest::ScopedEnv;
using vtest::Utf8;

const std::string kOwn = Loopback(0);
const std::string kServer = Loopback(1);
const std::string kForeign = Loopback(2);

// The lists of a sign-on answer as the service sends them: two groups of the member's
// (name, leader ID, level, "]"), the two system groups, the list's end, and the
// administrator among the friends.
const std::string kLists = std::string("]]群组甲0000012]Viz0000023]E卡通0001233]群组乙0007772]") + "]"
    + "]]000002]管理员]h]朋友]]]";

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 81 at the own address is the only sender whose sign-on answer the window accepts.
        // All three peers are opened before OpenSignIn, so the window's first datagram is already
        // caught.
        ASSERT_TRUE(signOn.Open(kOwn, 81));
        ASSERT_TRUE(server.Open(kServer, 80));
        // foreign listens on the same port 81 as signOn but at another address, so a test can show
        // that the address alone decides whether an answer counts.
        ASSERT_TRUE(foreign.Open(kForeign, 81));
        OpenSignIn();
    }
    // Only the window is released here. AccountStatesAndOverlongAttributes calls TearDown itself
    // to start a new sign-in in the same fixture, with the peers still open.
    void TearDown() override { dlg.reset(); }

    // A sign-in window for a member not signed in yet; it asks the sign-on service.
    void OpenSignIn()
    {
        // A fresh session for each sign-in, so a repeated sign-in does not start with the previous
        // case's password, lists or socket.
        session = MemberSession();
        dlg = std::make_unique<CLoginDlg>(session);
        ASSERT_TRUE(dlg->Create(CLoginDlg::IDD, nullptr));
        // Waits until the service has the window's first request, so answers sent afterwards
        // follow the request instead of racing it.
        ASSERT_TRUE(signOn.WaitFor(1));
    }
    MemberSession& Session() { return session; }
    const OwnUserRecord& Member() { return session.User(); }

    // The sign-on service's answer, sent from its port 81 (or another sender).
    void AnswerSignOn(const std::string& lists, PeerSocket* from = nullptr)
    {
        (from ? from : &signOn)->Send("go_to_system_now_ok_000123]]pw9]]" + lists, kOwn, 83);
    }
    // The server's attribute answer for id with the attribute text.
    void AnswerAttributes(const std::string& id, const std::string& attributes, const std::string& temp = "n")
    {
        // The fields are separated by "~@": ID, balance 1500 (read back as Member().balance),
        // attributes, one more field, and the temporary-group field. They go to port 83 at the own
        // address, where the window listens.
        server.Send("Get_member_attrib_ok" + id + "~@1500~@" + attributes + "~@x~@" + temp + "~@", kOwn, 83);
    }
    static std::string Attributes(char state, int length = 50)
    {
        // All '0's, with the account state at index 35 and '4' at index 38, which is read back as
        // starLevel 4. Both are set only when the string is longer than 38, so shorter strings
        // stay all '0'.
        std::string a(length, '0');
        if (length > 38) {
            a[35] = state;
            a[38] = '4';
        }
        return a;
    }
    // The tests take a null socket on the session's link as the sign that the window finished,
    // whichever way it ended.
    bool Ended() { return Session().Link().Socket() == nullptr; }

    // The environment entries are declared first, so they are set before SetUp creates the window
    // and are restored last. They give the own address the window reports and map kServerHost to
    // kServer.
    ScopedEnv address{"VORNASIL_ADDRESS", kOwn};
    ScopedEnv hosts{"VORNASIL_HOSTS", std::string(kServerHost) + "=" + kServer};
    vtest::MemberDesktop desk;
    PeerSocket signOn, server, foreign;
    // The session the window signs in; it outlives the window.
    MemberSession session;
    // Declared last so it is destroyed first, before the session it was given.
    std::unique_ptr<CLoginDlg> dlg;
};

TEST_F(SignInTest, AsksTheSignOnServiceFromPort83AtTheOwnAddress)
{
    EXPECT_EQ(signOn.got[0].text, "go_to_system_now____");
    EXPECT_EQ(signOn.got[0].port, 83u);
    EXPECT_EQ(Member().ownIp, kOwn.c_str());
    CString progress;
    dlg->GetDlgItemText(IDC_LOGIN_PROGRESS, progress);
    EXPECT_EQ(progress, "正在进入");
}

TEST_F(SignInTest, TickFiveHundredTimesOutAndProgressChangesAtTheHundreds)
{
    // The test ticks from here on, after the ticks the timer gave while the set-up waited.
    dlg->KillTimer(1);
    const char* texts[] = {"正在进入 >>", "正在进入 >>>>", "正在进入 >>>>>>", "正在进入 >>>>>>>>"};
    CString progress;
    // Progress gains two '>' per hundred ticks. Tick 98 still shows the bare text; tick 99 uses
    // texts[0], 199 uses texts[1] and 299 uses texts[2]. From 399 on, min(tick/100, 3) stays at
    // texts[3]; for example 499/100 = 4, which is capped to 3.
    for (int tick = dlg->TickCount() + 1; tick <= 499; tick++) {
        dlg->SendMessage(WM_TIMER, 1, 0);
        dlg->GetDlgItemText(IDC_LOGIN_PROGRESS, progress);
        if (tick == 98) {
            EXPECT_EQ(progress, "正在进入");
        }
        if (tick % 100 == 99) {
            EXPECT_EQ(progress, texts[std::min(tick / 100, 3)]) << tick;
        }
    }
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_FALSE(Ended());

    // IDOK is queued so the time-out box returns at once. The 500th tick shows the box, ends with
    // result 0, releases the socket and disarms the time-out.
    desk.QueueAnswer(IDOK);
    dlg->SendMessage(WM_TIMER, 1, 0);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("登入出错"));
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("登入出错，无法进入系统！\r\n\r\n可能需要重新设置防火墙。\r\n\r\n确定退出"));
    EXPECT_EQ(desk.messageBoxes[0].style & MB_ICONMASK, (UINT)MB_ICONSTOP);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(dlg->Result(), 0);
    EXPECT_FALSE(dlg->TimeoutArmed());
}

TEST_F(SignInTest, AnswersArrivingWhileTheTimeOutBoxIsOpenLetNobodyIn)
{
    AnswerSignOn(kLists);
    ASSERT_TRUE(server.WaitFor(1));
    dlg->KillTimer(1);
    // Stops one tick short of giving up, so the next WM_TIMER is the one that opens the box.
    while (dlg->TickCount() < CLoginDlg::kTimeoutTicks - 1)
        dlg->SendMessage(WM_TIMER, 1, 0);
    // Both answers come while the member reads that the sign-in gave up.
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        AnswerSignOn(kLists);
        AnswerAttributes("000123", Attributes('1'));
        return IDOK;
    };
    dlg->SendMessage(WM_TIMER, 1, 0);
    // Lets any datagrams that arrived during the box be dispatched before the checks.
    platform::PumpEvents(100);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("登入出错"));
    EXPECT_EQ(dlg->Result(), 0);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(server.got.size(), 1u);
}

TEST_F(SignInTest, SignOnAnswerOnlyFromTheServiceAtOwnAddressAndPort81)
{
    // otherPort has the right address but port 82, and foreign has port 81 but the wrong address.
    // Neither answer may set the password or trigger the attribute request.
    PeerSocket otherPort;
    ASSERT_TRUE(otherPort.Open(kOwn, 82));
    AnswerSignOn(kLists, &otherPort);
    AnswerSignOn(kLists, &foreign);
    platform::PumpEvents(200);
    EXPECT_TRUE(server.got.empty());
    EXPECT_TRUE(Member().password.IsEmpty());

    AnswerSignOn(kLists);
    ASSERT_TRUE(server.WaitFor(1));
    // The attribute request carries the ID from the sign-on answer, the "000123" after
    // "go_to_system_now_ok_", and goes out from port 83.
    EXPECT_EQ(server.got[0].text, "Get_member_attrib2__000123");
    EXPECT_EQ(server.got[0].port, 83u);
    EXPECT_EQ(Member().password, "pw9");
    // Both system groups are gone; the member's own stay whole.
    EXPECT_EQ(Member().groupList, "]]群组甲0000012]群组乙0007772]]");
    EXPECT_EQ(Member().friendListText, "]]000002]管理员]h]朋友]]]");
    // The title text is the first group's name and leader ID, without its level digit and ']'.
    EXPECT_EQ(Member().titleText, "群组甲000001");
}

TEST_F(SignInTest, UnusableListsAreReplacedAndTheTimeOutStaysArmed)
{
    // Without the administrator: replaced silently.
    AnswerSignOn("]]群组甲0000012]]]]000009]某人]h]朋友]]]");
    ASSERT_TRUE(server.WaitFor(1));
    // The built-in lists put kServerHost in the host field of each friend record. builtInLists
    // marks that the service's lists were not used.
    EXPECT_EQ(Member().groupList, "]]PlImb群组2]]");
    EXPECT_EQ(Member().friendListText, CString("]]000002]管理员]") + kServerHost + "]朋友]]]200302]高级管理员]"
                                            + kServerHost + "]朋友]]]");
    EXPECT_TRUE(Member().builtInLists);
    EXPECT_TRUE(desk.webAddresses.empty());

    // With the administrator but no "]]]]": replaced, the sign-in page opens, and the
    // window still gives up in time.
    AnswerSignOn("]]群组甲0000012]]]000002]管理员]h]");
    ASSERT_TRUE(server.WaitFor(2));
    EXPECT_EQ(Member().groupList, "]]PlImb群组2]]");
    EXPECT_TRUE(Member().builtInLists);
    ASSERT_EQ(desk.webAddresses.size(), 1u);
    EXPECT_EQ(desk.webAddresses[0], "http://www.vornasil.invalid/plimb_login");
    // Replacing the lists does not disarm the time-out, so the window still gives up if no
    // attribute answer follows.
    EXPECT_TRUE(dlg->TimeoutArmed());
}

TEST_F(SignInTest, ListsAsThePageSavesThemComeBackWholeWithAnyNumberOfGroups)
{
    // The page saves its group list, "]]" and the friend records: the sign-in must hand
    // both back as they were, an empty group list included.
    const std::string friends = "000002]管理员]h]朋友]]]000005]赵六]h]同事]/22/好友]]";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no group", "]]]"},
        {"one group", "]]群组甲0000012]]"},
        {"several groups", "]]群组甲0000012]群组乙0007773]丙000888x]]"},
    };
    for (const auto& [what, groups] : cases) {
        SCOPED_TRACE(what);
        // The request count is read before each answer, so WaitFor waits for exactly one new
        // request in this shared window.
        const size_t asked = server.got.size();
        AnswerSignOn(groups + "]]" + friends);
        ASSERT_TRUE(server.WaitFor(asked + 1));
        EXPECT_EQ(Member().groupList, groups.c_str());
        EXPECT_EQ(Member().friendListText, ("]]" + friends).c_str());
        EXPECT_FALSE(Member().builtInLists);
        // Loading the friend text into a table and formatting it again must give back the saved
        // records, so the stored lists survive FriendTable unchanged.
        FriendEntry table[kFriendCount];
        EXPECT_EQ(friendtable::LoadFriendText(Member().friendListText, "000123", table),
                  friendtable::LoadStatus::Loaded);
        EXPECT_EQ(Member().groupList + "]]" + friendtable::FormatFriendRecords(table), (groups + "]]" + friends).c_str());
    }
}

TEST_F(SignInTest, AttributesOnlyFromTheServerAndForTheMemberAsked)
{
    // Before anyone was asked for, and for another member, and from a foreign address.
    AnswerAttributes("000123", Attributes('1'));
    // Lets the early answer be handled, and dropped, before the sign-on answer starts the
    // attribute step.
    platform::PumpEvents(150);
    AnswerSignOn(kLists);
    ASSERT_TRUE(server.WaitFor(1));
    AnswerAttributes("000999", Attributes('1'));
    PeerSocket fake;
    // fake sends from the server's port 80 at a foreign address, so only the address tells it
    // apart from the real server.
    ASSERT_TRUE(fake.Open(kForeign, 80));
    fake.Send("Get_member_attrib_ok000123~@1500~@" + Attributes('1') + "~@x~@n~@", kOwn, 83);
    platform::PumpEvents(200);
    EXPECT_FALSE(Ended());

    AnswerAttributes("000123", Attributes('1'));
    ASSERT_TRUE(platform::RunUntil([&] { return Ended(); }));
    // Result 1 marks a completed sign-in, once the socket has been released.
    EXPECT_EQ(dlg->Result(), 1);
    EXPECT_EQ(Member().id, "000123");
    EXPECT_EQ(Member().balance, 1500);
    EXPECT_EQ(Member().starLevel, 4);
    // The temporary-group field here is "n", and the expected key is not that field. Compare
    // AccountStatesAndOverlongAttributes, where a field of "临时群000555" is stored as given.
    EXPECT_EQ(Member().tempGroupKey, "PlImb群组000003");
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(SignInTest, AccountStatesAndOverlongAttributes)
{
    struct Case {
        std::string attributes;
        int result;
        bool ends;
        const char* box;
        const char* page;
    };
    // result is the expected Result(), ends whether the socket is released, box the expected
    // message text or null, and page the expected web address or null.
    const Case cases[] = {
        {Attributes('1'), 1, true, nullptr, nullptr},
        {Attributes('0'), 0, true, "提示：你的账号已经被停止使用！\r\n\r\n请和管理员联系！", nullptr},
        {Attributes('2'), 0, true, nullptr, "http://www.vornasil.invalid/error/000123.html"},
        {Attributes('7'), 0, true, nullptr, nullptr},
        // Shorter than 36: position 35 reads '0', the account-stopped message.
        {std::string(30, '1'), 0, true, "提示：你的账号已经被停止使用！\r\n\r\n请和管理员联系！", nullptr},
        {Attributes('1', 51), 0, false, "提示：会员属性出错，请和服务商联系...", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Releasing the window, clearing every record and signing in again restarts the whole
        // sign-in for each case. The peers and the desktop stay the same.
        TearDown();
        desk.messageBoxes.clear();
        desk.webAddresses.clear();
        signOn.got.clear();
        server.got.clear();
        OpenSignIn();
        AnswerSignOn(kLists);
        ASSERT_TRUE(server.WaitFor(1));
        if (c.box)
            desk.QueueAnswer(IDOK);
        AnswerAttributes("000123", c.attributes, "临时群000555");
        // A case that must not end gets only 300 ms, and RunUntil must then report false. The
        // 51-character attributes show the error box yet keep the socket.
        EXPECT_EQ(platform::RunUntil([&] { return Ended(); }, c.ends ? 2000 : 300), c.ends);
        EXPECT_EQ(dlg->Result(), c.result);
        ASSERT_EQ(desk.messageBoxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(desk.messageBoxes[0].text, Utf8(c.box));
            EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("登入失败"));
        }
        ASSERT_EQ(desk.webAddresses.size(), c.page ? 1u : 0u);
        if (c.page) {
            EXPECT_EQ(desk.webAddresses[0], c.page);
        }
        if (c.ends) {
            // When the sign-in ends, the temporary-group field from the answer is stored as given.
            EXPECT_EQ(Member().tempGroupKey, "临时群000555");
        }
    }
}

TEST_F(SignInTest, EscClosesWithCancelAndReleasesTheSocket)
{
    // IDCANCEL is the command Esc sends. After the window is destroyed, port 83 at the own address
    // can be bound again, which shows the window's socket was closed.
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    dlg.reset();
    EXPECT_EQ(Session().Link().Socket(), nullptr);
    PeerSocket again;
    EXPECT_TRUE(again.Open(kOwn, 83));
}

class SendToServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(port80.Open(kServer, 80));
        ASSERT_TRUE(port83.Open(kServer, 83));
        // The link gets its socket before Create binds port 83 at the own address, so the server
        // peers see every datagram coming from port 83.
        auto* socket = new CDgramSocket;
        link.Attach(socket);
        ASSERT_TRUE(socket->Create(83, SOCK_DGRAM, FD_READ, kOwn.c_str()));
    }

    ScopedEnv hosts{"VORNASIL_HOSTS", std::string(kServerHost) + "=" + kServer};
    PeerSocket port80, port83;
    ServerLink link;
};

TEST_F(SendToServerTest, GoesToTheServersHostOnTheGivenPortWhateverHostIsPassed)
{
    // The host argument makes no difference: kServerHost, "x" and another name all reach kServer,
    // on the port given each time.
    link.SendToServer("Get_member_attrib2__000123", 80, kServerHost);
    link.SendToServer("PS_get_data_Tel_Ip__000123~@0~@", 83, "x");
    link.SendToServer("My_Ipadd_Change_____000123", 83, "home.server.of.member");
    ASSERT_TRUE(port80.WaitFor(1));
    ASSERT_TRUE(port83.WaitFor(2));
    EXPECT_EQ(port80.got[0].text, "Get_member_attrib2__000123");
    EXPECT_EQ(port80.got[0].port, 83u);
    EXPECT_EQ(port83.Texts(), (std::vector<std::string>{"PS_get_data_Tel_Ip__000123~@0~@", "My_Ipadd_Change_____000123"}));
}

TEST_F(SendToServerTest, BannedWordsAnywhereDropTheDatagramSilently)
{
    vtest::MemberDesktop desk;
    // Each text holds one banned word in a different place: inside a message record, inside a
    // query pattern, and joined straight onto a command.
    for (const char* text : {"jxx_data_out_to_ser_1~@000777~@000123~@名~@h~@[1]出售赌博网账号",
                             "PS_get_data_Tel_Ip__000123~@0~@18~@[psname] like '%卖毒品%'~@taxis~@",
                             "psm_data_publish_all买枪支"})
        link.SendToServer(text, 83, kServerHost);
    link.SendToServer("after_the_banned_____", 83, kServerHost);
    // The later datagram arrives alone, and PumpEvents gives earlier ones time to show up, so the
    // three were dropped rather than delayed. No box was shown for them either.
    ASSERT_TRUE(port83.WaitFor(1));
    platform::PumpEvents(100);
    EXPECT_EQ(port83.Texts(), std::vector<std::string>{"after_the_banned_____"});
    EXPECT_TRUE(desk.messageBoxes.empty());

    // Without a socket nothing is sent and nothing breaks.
    link.Close();
    link.SendToServer("nothing_to_send_from", 83, kServerHost);
}

// The character-wise search every text to the server went through: what the scan must
// answer for any text.
bool HoldsBannedWordCharacterWise(const CString& text)
{
    // The reference that HoldsBannedWord is compared with: the same three words, searched with
    // CString::Find.
    for (const char* word : {"赌博网", "卖毒品", "买枪支"})
        if (text.Find(word) >= 0)
            return true;
    return false;
}

TEST(BannedWordTest, AWordCountsOnlyWhereACharacterStartsBeforeTheFirstNul)
{
    struct Case {
        const char* what;
        std::string text;
        bool holds;
    };
    const std::string word = "赌博网";
    // "\x81" placed before a word changes where characters start, so the word's bytes no longer
    // begin a character. The NUL strings are built with explicit lengths so the bytes after the
    // NUL are in the std::string.
    const Case cases[] = {
        {"nothing", "", false},
        {"first", word + "账号", true},
        {"last", "jxx_data_out_to_ser_1~@[1]" + std::string("买枪支"), true},
        {"after one-byte characters", "abc~@卖毒品~@", true},
        {"two characters of three", "卖毒", false},
        {"the words' characters apart", "赌博 网卖 毒品", false},
        {"its bytes from a character's second byte on", "\x81" + word, false},
        {"... and a word where a character starts", "\x81" + word + "\x81" + "买枪支", true},
        {"its bytes across four characters", "陈舳酒发", false},
        {"after a NUL", std::string("ok\0", 3) + word, false},
        {"before a NUL", word + std::string("\0x", 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString text(c.text);
        EXPECT_EQ(HoldsBannedWord(text) != FALSE, c.holds);
        EXPECT_EQ(HoldsBannedWordCharacterWise(text), c.holds);
    }

    // Texts pieced together from the words' bytes, lead bytes and NULs.
    const std::string pieces[] = {word, "卖毒品", "买枪支", "赌", "博网", "\x81", "\xb6", "a", std::string(1, '\0'), "陈"};
    // The fixed seed 30 makes the run repeatable. n runs from random()%6 down to 0, so each text
    // has one to six pieces.
    std::mt19937 random(30);
    for (int i = 0; i < 3000; i++) {
        std::string t;
        for (int n = (int)(random() % 6); n >= 0; n--)
            t += pieces[random() % std::size(pieces)];
        const CString text(t);
        ASSERT_EQ(HoldsBannedWord(text) != FALSE, HoldsBannedWordCharacterWise(text)) << i;
    }
}

} // namespace
