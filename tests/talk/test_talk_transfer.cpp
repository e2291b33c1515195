// The transfer panel of a sales talk: paying, asking to be paid, a balance too low, bad
// amounts, the hub's answers, the peer's trade texts, the billing period and the peer
// leaving; and the add-friend button of a plain chat.
#include <gtest/gtest.h>

#include "talk_fixture.h"

namespace {

using ttest::TalkTest;
using ttest::Utf8;

// The window's outer height and its client area's.
int WindowHeight(CWnd* w)
{
    CRect rc;
    w->GetWindowRect(&rc);
    return rc.Height();
}
std::pair<int, int> ClientSize(CWnd* w)
{
    CRect rc;
    w->GetClientRect(&rc);
    return {rc.Width(), rc.Height()};
}

TEST_F(TalkTest, PayingAsksTheHubAndShowsTheBalanceItAnswers)
{
    WriteTrade("1", "0", 100, 20);
    Open();
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：100 K币");
    EXPECT_EQ(Text(IDC_PRICE), "物品原价：20 K币");
    EXPECT_EQ(Text(IDC_DIRECTION), "转出K币：");
    EXPECT_EQ(Text(IDC_CONFIRM), "转出确定");
    EXPECT_EQ(Text(IDC_AMOUNT), "20");
    ASSERT_TRUE(Click(IDC_TRANSFER));
    EXPECT_EQ(Text(IDC_TRANSFER), "普 通");
    EXPECT_EQ(WindowHeight(dlg.get()), 458);

    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_CONFIRM));
    EXPECT_EQ(LastBox(), Utf8("立即给【乙方】转 20 K币？"));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "search_good_talk____000123~@000456~@c~@20~@茶叶~@");
    EXPECT_EQ(Text(IDC_TRANSFER), "转 账");
    EXPECT_EQ(ClientSize(dlg.get()), std::make_pair(431, 431));

    Deliver("search_good_talk_ok_x]]80]]");
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：80 K币");
    EXPECT_EQ(Text(IDC_AMOUNT), "20");
    // Not from the hub, or no number: nothing changes.
    ttest::PeerSocket other;
    ASSERT_TRUE(other.Open(foreign, 80));
    other.Send("search_good_talk_ok_x]]10]]", own, windowPort);
    platform::PumpEvents(60);
    Deliver("search_good_talk_ok_x]]七十]]");
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：80 K币");
    EXPECT_EQ(dlg->Balance(), 80);
}

TEST_F(TalkTest, TheReceivingSideAsksToBePaidAndThePayerSeesThePrice)
{
    WriteTrade("2", "a", 100, 20);
    Open();
    EXPECT_EQ(Text(IDC_CONFIRM), "转入确定");
    ASSERT_TRUE(Click(IDC_CONFIRM));
    hub.WaitFor(2);
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"》请转【20】K币"});

    // The other side: the price is fixed by the text, and the panel opens.
    dlg.reset();
    hub.got.clear();
    WriteTrade("1", "0", 100, 30);
    Open();
    Incoming("[260305102030]", "》请转【20】K币", "2");
    EXPECT_EQ(Text(IDC_PRICE), "最终定价：20K币");
    EXPECT_EQ(Text(IDC_AMOUNT), "20");
    EXPECT_FALSE(dlg->GetDlgItem(IDC_AMOUNT)->IsWindowEnabled());
    EXPECT_EQ(Text(IDC_TRANSFER), "普 通");
    EXPECT_EQ(ClientSize(dlg.get()), std::make_pair(431, 468));
    // A price that is no amount a transfer may carry counts as none.
    platform::AdvanceTestClock(1);
    Incoming("[260305102031]", "》请转【-5】K币", "2");
    EXPECT_EQ(Text(IDC_AMOUNT), "0");
}

TEST_F(TalkTest, ABalanceBelowTheAmountIsToldInsteadOfPaid)
{
    WriteTrade("1", "0", 10, 20);
    Open();
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_CONFIRM));
    hub.WaitFor(2);
    EXPECT_EQ(LastBox(), Utf8("剩余K币不足，无法转账。\r\n\r\n告诉对方 请点击【确定】"));
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"》我只有【10】的K币，无法转账"});
    for (const std::string& d : hub.Texts())
        EXPECT_NE(d.rfind("search_good_talk____", 0), 0u);
}

TEST_F(TalkTest, AnAmountThatIsNoWholeNumberFrom1To9999StopsTheTransfer)
{
    struct Case {
        const char* amount;
        const char* box;
    } cases[] = {
        {"0", "请输入一个介于 1 和 9999 之间的整数。"},
        {"-5", "请输入一个介于 0 和 9999 之间的整数。"},
        {"10000", "请输入一个介于 0 和 9999 之间的整数。"},
        {"十", "请输入一个整数。"},
    };
    WriteTrade("1", "0", 100000, 20);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ASSERT_TRUE(platform::SetControlText(dlg->GetDlgItem(IDC_AMOUNT), c.amount));
        desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_CONFIRM));
        platform::PumpEvents(40);
        EXPECT_EQ(LastBox(), Utf8(c.box));
        EXPECT_TRUE(hub.got.empty());
    }
}

TEST_F(TalkTest, CoinsReceivedAreToldToThePeerAndNoRightOffersTheHelpPage)
{
    WriteTrade("2", "a", 100, 20);
    Open();
    Deliver("search_good_get_mem_x]]105]]");
    hub.WaitFor(2);
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：105 K币");
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"收到【乙方】转账5 K币!"});

    desk.QueueAnswer(IDOK);
    Deliver("search_not_wirement_");
    platform::PumpEvents(100);
    EXPECT_EQ(LastBox(), Utf8("没有转账的权限，无法转账。\r\n\r\n了解详情，请点击【确定】\r\n\r\n取消转账，请点击【取消】"));
    EXPECT_EQ(desk.webAddresses, std::vector<std::string>{"http://www.vornasil.invalid/zub_help"});
}

TEST_F(TalkTest, APlainChatTellsNoAmountBeforeItKnowsTheBalance)
{
    // A plain chat starts without the balance: the first answer gives it, and only the
    // next one a difference.
    Open();
    Deliver("search_good_get_mem_x]]510]]");
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：510 K币");
    Deliver("search_good_talk_ok_x]]505]]");
    EXPECT_EQ(Text(IDC_AMOUNT), "5");
    Deliver("search_good_get_mem_x]]530]]");
    hub.WaitFor(2);
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"收到【乙方】转账25 K币!"});

    // The paying side's window the same way: no amount below zero.
    dlg.reset();
    hub.got.clear();
    Open();
    Deliver("search_good_talk_ok_x]]490]]");
    EXPECT_EQ(Text(IDC_BALANCE), "剩余：490 K币");
    EXPECT_EQ(Text(IDC_AMOUNT), "0");
}

TEST_F(TalkTest, The31stAcknowledgementRenewsTheTalkOrEndsItBelow10Coins)
{
    struct Case {
        int balance;
        std::vector<std::string> last;  // the last datagrams the hub got
    };
    const Case cases[] = {
        {10, {"search_good_talk____000123~@000456~@b~@"}},
        {9,
         {"jxx_data_out_all_ok_000123~@000456~@m[260305102101]》对方因K币不足，自动退出对话！",
          "jxx_data_out_transmthome.b]jxx_data_out_to_ser_1~@000456~@000123~@甲方~@home.a~@[260305102101]"
          "》对方因K币不足，自动退出对话！",
          "jxx_data_out_all_ok_000123~@000456~@m[1260305102101]》对方已经退出！",
          "jxx_data_out_transmthome.b]jxx_data_out_to_ser_1~@000456~@000123~@甲方~@home.a~@[1260305102101]"
          "》对方已经退出！",
          "short_cent_Cancel___0~@000456"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        platform::SetTestClock(ttest::TestTime());
        WriteTrade("1", "0", c.balance, 20);
        Open();
        desk.QueueAnswer(IDOK);  // the notice at 21
        desk.QueueAnswer(IDOK);  // the renewal question at 31
        if (c.balance < 10)
            desk.QueueAnswer(IDOK);
        // One message a second, each acknowledged a second after it left.
        for (int i = 0; i < 31; ++i) {
            dlg->SendChatText("OK");
            platform::AdvanceTestClock(1);
            dlg->DispatchDatagram("jxx_data_out_all_ok_", "000456~@000123~@" + dlg->Pending(0).messageId);
            if (i == 20) {
                EXPECT_EQ(LastBox(), Utf8("提示：已经发送20条短信，再发10条将重新计费"));
            }
        }
        ASSERT_TRUE(hub.WaitFor(62 + c.last.size()));
        std::vector<std::string> got = hub.Texts();
        EXPECT_EQ(std::vector<std::string>(got.end() - c.last.size(), got.end()), c.last);
        if (c.balance >= 10) {
            EXPECT_EQ(dlg->AckCount(), 1);
            EXPECT_FALSE(dlg->Closed());
        } else {
            EXPECT_EQ(LastBox(), Utf8("对不起！商务对话无法继续，\r\n\r\n你的K币已经不到10 K币！"));
            EXPECT_TRUE(dlg->Closed());
        }
    }
}

TEST_F(TalkTest, ThePeerLeavingASalesTalkClosesTheWindowWithoutAWord)
{
    WriteTrade("2", "a", 100, 20);
    Open();
    Incoming("[260305102030]", "》对方已经退出！", "1");
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->Closed(); }, 4000));
    hub.WaitFor(1);
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{"short_cent_Cancel___0~@000456"});
}

TEST_F(TalkTest, APlainChatOffersToAddThePeerAsAFriendOnce)
{
    Open();
    EXPECT_EQ(Text(IDC_TRANSFER), "加为好友");
    ASSERT_TRUE(Click(IDC_TRANSFER));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, "talk_add_friends____000456~@乙方~@home.b~@");
    EXPECT_FALSE(dlg->GetDlgItem(IDC_TRANSFER)->IsWindowEnabled());
    desk.QueueAnswer(IDOK);
    Deliver("talk_add_friend_ok__");
    platform::PumpEvents(100);
    EXPECT_EQ(LastBox(), Utf8("恭喜：加为好友成功！"));
    // A payment request in a plain chat sets the hidden panel but does not open it.
    Incoming("[260305102030]", "》请转【20】K币");
    EXPECT_EQ(Text(IDC_PRICE), "最终定价：20K币");
    EXPECT_EQ(Text(IDC_TRANSFER), "加为好友");
}

} // namespace
