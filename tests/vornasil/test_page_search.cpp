// The card search inside the main window: the queries the server gets, its answers in
// the card list, the owners' presence polls, paging to the end, and answers that do not
// come from the server.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

using vtest::CardIds;
using vtest::PageInWindowTest;
using vtest::PeerSocket;
using vtest::SearchAnswer;
using vtest::Utf8;

class SearchTest : public PageInWindowTest {
protected:
    // Waits for n queries at the server's port 83.
    bool WaitQueries(size_t n)
    {
        return platform::RunUntil([&] { return Queries().size() >= n; }, 2000);
    }
    CString Status()
    {
        CString s;
        Page().GetDlgItem(IDC_STATUS)->GetWindowText(s);
        return s;
    }
};

TEST_F(SearchTest, CategoryButtonAsksForTheCategorysCards)
{
    Click(IDC_CAT_FILMS);
    ASSERT_TRUE(WaitQueries(1));
    EXPECT_EQ(Queries()[0], Utf8("PS_get_data_Tel_Ip__000123~@0~@18~@[psattrib1] = '/影视在线009009/' and "
                                 "[psstreet] = '影视在线009009' and [tradeway] = '答疑'~@taxis~@"));
    // The keyword search within it shows that it runs.
    Page().KeywordEdit().SetWindowText("O'Neil");
    Click(IDC_SEARCH);
    ASSERT_TRUE(WaitQueries(2));
    EXPECT_EQ(Queries()[1], Utf8("PS_get_data_Tel_Ip__000123~@0~@18~@[psstreet] = '影视在线009009' and "
                                 "[tradeway] = '答疑' and [psconfigure] like '%O''Neil%' and [psattrib1] like "
                                 "'/%' and [psconfigure] not like '团队成员——我是%'~@taxis~@"));
    EXPECT_EQ(Status(), CString("正在查找..."));
}

TEST_F(SearchTest, AnswerFillsTheListAndPollsEveryOwnerThenTheFriends)
{
    Click(IDC_CAT_DINING);
    ASSERT_TRUE(WaitQueries(1));
    server83.got.clear();
    Deliver(server83, SearchAnswer("00", {"100001-1", "100001-2", "200002-5"}));
    EXPECT_EQ(Page().CardList().GetItemCount(), 3);
    EXPECT_EQ(Status(), CString("共：3个记录，查找完成！"));
    ASSERT_TRUE(server83.WaitFor(4));
    EXPECT_EQ(Queries("If_Onl_Get_his_Ipadd"),
              (std::vector<std::string>{"If_Onl_Get_his_Ipadd100001~@000123", "If_Onl_Get_his_Ipadd100001~@000123",
                                        "If_Onl_Get_his_Ipadd200002~@000123",
                                        "If_Onl_Get_his_Ipadd000123~@000123"}));

    // The server's presence answer, taken by the hub, marks the owner's cards.
    server83.Send("He_is_online_ok_ID__100001~@4~@", own, 80);
    EXPECT_TRUE(platform::RunUntil([&] {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = 0;
        return Page().CardList().GetItem(&item) && item.iImage == 1;
    }));
    EXPECT_EQ(Page().CardList().GetItemText(1, 2), CString("★★"));
}

TEST_F(SearchTest, AnswersFromAnyOtherAddressAreIgnored)
{
    PeerSocket forger;
    ASSERT_TRUE(forger.Open(foreign, 83));
    Click(IDC_CAT_DINING);
    ASSERT_TRUE(WaitQueries(1));
    // The hub may drop them before the page sees them: only time is waited for.
    forger.Send(SearchAnswer("00", {"666666-1"}), own, 80);
    forger.Send("get_ps_to_online_ok_666666-17~@96~@m~@Li~@net~@x~@Co~@y~@1~@z~@", own, 80);
    forger.Send("DataBase_End_find___", own, 80);
    platform::PumpEvents(300);
    EXPECT_EQ(Page().CardList().GetItemCount(), 0);
    EXPECT_EQ(Status(), CString());
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(SearchTest, NextPageGoesOnUntilTheLastShortPage)
{
    Click(IDC_CAT_DINING);
    ASSERT_TRUE(WaitQueries(1));
    // One record repeats: the page still came full, so the next offset is 18, while the
    // status line counts the 17 cards listed.
    std::vector<std::string> first = CardIds(100, 17);
    first.push_back("100-1");
    Deliver(server83, SearchAnswer("00", first));
    EXPECT_EQ(Status(), CString("找到：17个，请继续查找！"));
    Click(IDC_NEXT_PAGE);
    ASSERT_TRUE(WaitQueries(2));
    EXPECT_EQ(Queries()[1].rfind("PS_get_data_Tel_Ip__000123~@18~@18~@[psattrib1] = ", 0), 0u);
    Deliver(server83, SearchAnswer("00", CardIds(200, 5)));
    EXPECT_EQ(Page().CardList().GetItemCount(), 5);
    EXPECT_EQ(Status(), CString("共：22个记录，查找完成！"));
    desk.QueueAnswer(IDOK);
    Click(IDC_NEXT_PAGE);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("没有新记录！"));
    EXPECT_EQ(Queries().size(), 2u);
}

TEST_F(SearchTest, RepliesHoldingFewerRecordsThanTheyClaim)
{
    // The status counts the cards listed; the next page goes on after the last record
    // that arrived whole (none: no next page).
    struct Case {
        int claims;
        int held;
        bool cutRecord; // a record cut off in the middle follows the whole ones
        const char* status;
        int nextOffset;
    } cases[] = {
        {3, 3, false, "共：3个记录，查找完成！", -1},
        {5, 2, false, "共：2个记录，查找完成！", -1},
        {18, 5, false, "找到：5个，请继续查找！", 5},
        {18, 17, true, "找到：17个，请继续查找！", 17},
        {18, 0, false, "找到：0个，请继续查找！", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.claims) + " claimed, " + std::to_string(c.held) + " held");
        Click(IDC_CAT_DINING);
        ASSERT_TRUE(WaitQueries(1));
        server83.got.clear();
        desk.messageBoxes.clear();
        std::string payload = "00~@" + std::to_string(c.claims) + "~@";
        for (const std::string& id : CardIds(300, c.held))
            payload += vtest::CardRecord(id);
        if (c.cutRecord)
            payload += vtest::CardRecord("399-1").substr(0, 60);
        vtest::DeliverToPage(Page(), "PS_had_get_data__ok_", CString(payload), 83, serverAddress.c_str());
        EXPECT_EQ(Page().CardList().GetItemCount(), c.held);
        for (int row = 0; row < Page().CardList().GetItemCount(); row++)
            EXPECT_FALSE(Page().CardList().GetItemText(row, 8).IsEmpty()) << "row " << row;
        EXPECT_EQ(Status(), CString(c.status));

        if (c.nextOffset < 0)
            desk.QueueAnswer(IDOK);
        Click(IDC_NEXT_PAGE);
        if (c.nextOffset < 0) {
            ASSERT_EQ(desk.messageBoxes.size(), 1u);
            EXPECT_EQ(desk.messageBoxes[0].text, Utf8("没有新记录！"));
        } else {
            ASSERT_TRUE(WaitQueries(1));
            EXPECT_EQ(Queries()[0].rfind("PS_get_data_Tel_Ip__000123~@" + std::to_string(c.nextOffset) + "~@18~@", 0),
                      0u)
                << Queries()[0];
        }
        server83.got.clear();
    }
}

TEST_F(SearchTest, BadRepliesShowOneBoxAtATime)
{
    // Each reply with a count past a page would open the error box; more of them arrive
    // while it is open.
    const std::string bad = "PS_had_get_data__ok_00~@19~@";
    bool first = true;
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        if (first) {
            first = false;
            size_t before = dlg->pageGot.size();
            for (int i = 0; i < 50; i++)
                server83.Send(bad, own, 80);
            EXPECT_TRUE(platform::RunUntil([&] { return dlg->pageGot.size() >= before + 50; }, 3000));
        }
        return IDOK;
    };
    Deliver(server83, bad);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("返回数据error，请重新启动..."));
    // Once it is answered, the next bad reply shows it again.
    Deliver(server83, bad);
    EXPECT_EQ(desk.messageBoxes.size(), 2u);
}

TEST_F(SearchTest, PagingStopsAtOneHundredRecords)
{
    Click(IDC_CAT_DINING);
    ASSERT_TRUE(WaitQueries(1));
    // The last click's box is answered.
    desk.QueueAnswer(IDOK);
    for (int page = 0; page < 6; page++) {
        Deliver(server83, SearchAnswer("00", CardIds(1000 + 18 * page, 18)));
        Click(IDC_NEXT_PAGE);
    }
    // Offsets 18 to 90 went out; the seventh request is refused.
    ASSERT_TRUE(WaitQueries(6));
    platform::PumpEvents(50);
    EXPECT_EQ(Queries().size(), 6u);
    EXPECT_EQ(Queries()[5].rfind("PS_get_data_Tel_Ip__000123~@90~@18~@[psattrib1] = ", 0), 0u);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("本版本只能查找到100个记录！"));
}

TEST_F(SearchTest, NoRecordsClearsTheListOrTellsTheMemberHeHasNoCards)
{
    Click(IDC_CAT_DINING);
    ASSERT_TRUE(WaitQueries(1));
    Deliver(server83, SearchAnswer("00", CardIds(1, 2)));
    Deliver(server83, "DataBase_End_find___");
    EXPECT_EQ(Page().CardList().GetItemCount(), 0);
    EXPECT_EQ(Status(), CString("共0个记录"));

    Page().SetStatusText("before");
    Click(IDC_VIEW_MINE);
    ASSERT_TRUE(WaitQueries(2));
    desk.QueueAnswer(IDOK);
    Deliver(server83, "DataBase_End_find___");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text,
              Utf8("\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n"));
    EXPECT_EQ(Status(), CString("before"));
}

TEST_F(SearchTest, PushedCardReplacesTheResultsAndPlaysTheSound)
{
    EditMember([&](OwnUserRecord& u) { u.soundOn = '1'; });
    Deliver(server83, SearchAnswer("00", CardIds(1, 3)));
    Deliver(server83, "get_ps_to_online_ok_200002-17~@96~@m~@Li~@net~@talk~@Co~@答疑~@10~@body~@rd~@tel~@addr~@"
                      "srv~@cls~@tw~@city~@st~@4~@000123-3~@");
    ASSERT_EQ(Page().CardList().GetItemCount(), 1);
    EXPECT_EQ(Page().CardList().GetItemText(0, 0), CString("$ 答疑"));
    EXPECT_EQ(Page().CardList().GetItemText(0, 2), CString());
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program.substr(desk.launches[0].program.size() - 11), "playzub.exe");
    EXPECT_TRUE(Page().Ticker().IsCardBlinking());
}

} // namespace
