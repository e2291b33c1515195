// The statement window against a hub played by the test: the pages it asks for, the rows
// and totals it shows, and the answers and starts it refuses.
#include <gtest/gtest.h>

#include "osterbalk_fixture.h"

namespace {

using gtest_osterbalk::Answer;
using gtest_osterbalk::kMemberId;
using gtest_osterbalk::OsterbalkTest;
using gtest_osterbalk::Record;
using gtest_osterbalk::Records;
using vtest::Utf8;

TEST_F(OsterbalkTest, IncomeIsReadPageByPageAndTotalled)
{
    Open();
    EXPECT_EQ(hub.got.size(), 0u) << "nothing is asked at start";
    EXPECT_EQ(Press(IDC_INCOME), Request(kStatementIncome, 0));

    // Full pages make the window ask on from the rows it has.
    EXPECT_EQ(Relay(Answer(10, Records(10, 5))), Request(kStatementIncome, 10));
    EXPECT_EQ(Relay(Answer(10, Records(10, 5, 10))), Request(kStatementIncome, 20));
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "");

    // A short page completes the statement: no further request, the total shown.
    EXPECT_EQ(Relay(Answer(3, {Record("100002", kMemberId, "K币:120", "会员卡", "26-12-14 09:30:05"),
                               Record("100003", kMemberId, "300", "广告位"),
                               Record("100004", kMemberId, "赠送", "问候")})),
              "");
    ASSERT_EQ(Rows(), 23);
    EXPECT_EQ(Cell(0, 3), "资料0");
    EXPECT_EQ(Cell(19, 3), "资料19");
    EXPECT_EQ(Cell(20, 0), "100002");
    EXPECT_EQ(Cell(20, 1), kMemberId);
    EXPECT_EQ(Cell(20, 2), "K币:120");
    EXPECT_EQ(Cell(20, 3), "会员卡");
    EXPECT_EQ(Cell(20, 4), "09:30:05");
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：520 K币");
    EXPECT_EQ(Text(IDC_EXPENSE_TOTAL), "");

    // A late copy of an answer adds nothing to a finished statement.
    Relay(Answer(1, Records(1, 1000)));
    EXPECT_EQ(Rows(), 23);
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：520 K币");
}

TEST_F(OsterbalkTest, ExpenseStartsAfreshAndKeepsTheIncomeTotal)
{
    Open();
    Press(IDC_INCOME);
    Relay(Answer(2, Records(2, 50)));
    ASSERT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：100 K币");

    EXPECT_EQ(Press(IDC_EXPENSE), Request(kStatementExpense, 0));
    EXPECT_EQ(Rows(), 0);
    // A full page followed by an empty one: the total of all the rows so far.
    EXPECT_EQ(Relay(Answer(10, Records(10, 7))), Request(kStatementExpense, 10));
    EXPECT_EQ(Relay(Answer(0, {})), "");
    EXPECT_EQ(Rows(), 10);
    EXPECT_EQ(Text(IDC_EXPENSE_TOTAL), "当天支出：70 K币");
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：100 K币");
}

TEST_F(OsterbalkTest, PageThatAnnouncesMoreThanItHoldsAddsNoEmptyRows)
{
    Open();
    Press(IDC_INCOME);
    // Ten announced, four held: nothing more is asked, as the server has no more.
    EXPECT_EQ(Relay(Answer(10, Records(4, 10))), "");
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：40 K币");
}

TEST_F(OsterbalkTest, AnswersFromAnotherAddressAreIgnored)
{
    Open();
    Press(IDC_INCOME);
    Deliver(forger, Answer(1, Records(1, 999)));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "");
    // Other codes and short datagrams from the hub are ignored too.
    Deliver(hub, "Money_search_inOut__0~@1~@" + Records(1, 999)[0]);
    Deliver(hub, "Money_search");
    EXPECT_EQ(Rows(), 0);
    // The real answer still completes the statement.
    Relay(Answer(1, Records(1, 8)));
    EXPECT_EQ(Text(IDC_INCOME_TOTAL), "当天收入：8 K币");
}

TEST_F(OsterbalkTest, ClickedRowShowsWhatItBought)
{
    Open();
    Press(IDC_INCOME);
    Relay(Answer(2, {Record("100002", kMemberId, "K币:1", "第一件"), Record("100002", kMemberId, "K币:2", "第二件")}));
    ASSERT_TRUE(platform::SelectListRow(Item(IDC_STATEMENT_LIST), 1));
    platform::PumpEvents(20);
    EXPECT_EQ(Text(IDC_CONTENT), "第二件");
}

TEST_F(OsterbalkTest, EnterKeepsTheWindowAndEscapeClosesIt)
{
    Open();
    ASSERT_TRUE(platform::PressKey(Item(IDC_STATEMENT_LIST), "enter"));
    platform::PumpEvents(20);
    EXPECT_FALSE(dlg->Closed());
    ASSERT_TRUE(platform::PressKey(Item(IDC_STATEMENT_LIST), "escape"));
    EXPECT_TRUE(platform::PumpUntil([&] { return dlg->Closed(); }, 2000));
    EXPECT_EQ(dlg->Socket(), nullptr);
}

TEST_F(OsterbalkTest, WithoutAValidHandOverTheQueryCarriesNoMember)
{
    const std::string fifty = "/" + std::string(48, '1') + "/";
    struct Case {
        const char* what;
        const char* launch;
    } cases[] = {
        {"no file", nullptr},
        {"fifty bytes", fifty.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        dir.Write(kLaunchFileName, "");
        std::filesystem::remove(dir.OnDisk(kLaunchFileName));
        desk.QueueAnswer(IDOK);
        Open(c.launch);
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(LastBox(), Utf8("文件初始化文件无法读取！"));
        EXPECT_EQ(desk.messageBoxes[0].caption, "Osterbalk");  // the program's title
        EXPECT_EQ(Press(IDC_INCOME), Request(kStatementIncome, 0, ""));
    }
}

TEST_F(OsterbalkTest, SecondCopyHasNoPortAndAsksNothing)
{
    Open();
    std::unique_ptr<COsterbalkDlg> first = std::move(dlg);
    desk.QueueAnswer(IDOK);
    Open();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("套接字创建失败"));
    EXPECT_EQ(desk.messageBoxes[0].caption, "socket");
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_TRUE(Click(IDC_INCOME));
    platform::PumpEvents(100);
    EXPECT_TRUE(hub.got.empty());
}

} // namespace
