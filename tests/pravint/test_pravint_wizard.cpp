// The news-card wizard: its three steps and their lists, the cards it writes into which
// slots, asking before it replaces the member's own cards, its one datagram, and what it
// does when a file fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "pravint_fixture.h"

namespace {

using ptest::kMember;
using ptest::PravintTest;
using ptest::SiteCardLine;
using ptest::SlotLine;
using ptest::Utf8;

TEST_F(PravintTest, StepsShowEachListAndTheChosenLine)
{
    const std::string before = dir.Read("ps_data.ini");
    Open();
    EXPECT_EQ(Text(IDC_PROMPT), ">> 请选择您最常用的新闻网站。");
    EXPECT_EQ(CheckedLines(), std::vector<int>{1});
    EXPECT_EQ(Text(IDC_SITE3), "日报");
    // news.ini has three lines: the other buttons are off and keep their captions.
    EXPECT_FALSE(Enabled(IDC_SITE4));
    EXPECT_EQ(Text(IDC_SITE8), "不选");
    EXPECT_FALSE(Enabled(IDC_FINISH));
    EXPECT_FALSE(Enabled(IDC_SITE_URL));
    // Enter neither moves on nor closes the wizard.
    ASSERT_TRUE(platform::PressKey(dlg.get(), "enter"));
    platform::PumpEvents(20);
    EXPECT_EQ(dlg->Step(), 1);
    EXPECT_TRUE(dlg->IsWindowVisible());

    ASSERT_TRUE(Click(IDC_SITE3));
    EXPECT_EQ(CheckedLines(), std::vector<int>{3});
    EXPECT_EQ(dlg->Selection(), 3);
    EXPECT_EQ(Text(IDC_PROMPT), ">> 日报：本地新闻");

    ASSERT_TRUE(Click(IDC_NEXT));
    EXPECT_EQ(Text(IDC_STEP_TITLE), "第二步：选择搜索卡");
    EXPECT_EQ(Text(IDC_SITE5), "搜5");
    EXPECT_TRUE(Enabled(IDC_SITE4));
    EXPECT_FALSE(Enabled(IDC_SITE6));
    EXPECT_EQ(CheckedLines(), std::vector<int>{1});
    EXPECT_EQ(Text(IDC_PROMPT), ">> 搜索站1");

    ASSERT_TRUE(Click(IDC_NEXT));
    EXPECT_EQ(Text(IDC_STEP_TITLE), "第三步：选择默认卡");
    EXPECT_EQ(CheckedLines(), std::vector<int>{5});
    EXPECT_EQ(dlg->Selection(), 5);
    EXPECT_EQ(Text(IDC_PROMPT), ">> 默认站5");
    EXPECT_TRUE(Enabled(IDC_SITE6));
    EXPECT_FALSE(Enabled(IDC_NEXT));
    EXPECT_TRUE(Enabled(IDC_FINISH));

    // Cards of steps 1 and 2 live only in memory until Finish: Cancel writes nothing.
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(dir.Read("ps_data.ini"), before);
    ExpectNothingSent();
    EXPECT_TRUE(desk.messageBoxes.empty());
}

// The shipped news list names each line the template names, so no radio button of the
// first step shows disabled.
TEST_F(PravintTest, TheShippedNewsListFillsEveryLineTheTemplateNames)
{
    // Without a news list the buttons show the template's captions.
    std::remove(dir.Path("news.ini").c_str());
    desk.QueueAnswer(IDOK);
    Open();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    std::vector<std::string> captions;
    for (int id : kSiteRadioIds)
        captions.push_back(Text(id));
    dlg.reset();

    std::filesystem::copy_file(std::filesystem::path(PRAVINT_SITES_DIR) / "news.ini", dir.Path("news.ini"));
    Open();
    for (int k = 0; k < kSiteLines; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_TRUE(Enabled(kSiteRadioIds[k]));
        EXPECT_EQ(Text(kSiteRadioIds[k]), captions[(size_t)k]);
        EXPECT_NE(dlg->Site(k).description, "");
    }
    EXPECT_EQ(desk.messageBoxes.size(), 1u);
}

TEST_F(PravintTest, FinishWritesTheSiteCardsKeepsTheRestAndTellsTheHub)
{
    struct Case {
        const char* what;
        int defaultLine;                 // the line chosen in step 3
        std::vector<int> writtenDefaults; // default.ini lines that became slots 11...
    };
    const Case cases[] = {
        {"line 5: the first four sites in slots 11-14", 5, {1, 2, 3, 4}},
        {"another line: slot 11 only", 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Site cards of an earlier run in 11-14 are replaced without asking.
        std::string file = SlotLine(kMember + "-0", "团队成员——我是张三") + SlotLine(kMember + "-2", "我的茶叶", "企业100012");
        for (int n = 11; n <= 14; ++n)
            file += SlotLine(kMember + "-" + std::to_string(n), "旧导航" + std::to_string(n), "E卡通" + kMember);
        dir.Write("ps_data.ini", file);
        hub.got.clear();
        Open();
        ToStepThree(2, 3);
        if (c.defaultLine != 5) {
            ASSERT_TRUE(Click(kSiteRadioIds[c.defaultLine - 1]));
        }
        ASSERT_TRUE(Click(IDC_FINISH));

        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, "Pravint_publish_data");
        EXPECT_FALSE(dlg->IsWindowVisible());

        CardSlotTable now = Slots();
        EXPECT_EQ(FormatCardSlotLine(now.slots[1]).str(), SiteCardLine(1, "快讯：滚动新闻", "www.kuaixun.example"));
        EXPECT_EQ(FormatCardSlotLine(now.slots[10]).str(), SiteCardLine(10, "搜索站3", "www.s3.example"));
        for (int n = 11; n <= 14; ++n) {
            size_t i = n - 11;
            if (i < c.writtenDefaults.size()) {
                int line = c.writtenDefaults[i];
                EXPECT_EQ(FormatCardSlotLine(now.slots[n]).str(),
                          SiteCardLine(n, "默认站" + std::to_string(line), "www.d" + std::to_string(line) + ".example"));
            } else {
                EXPECT_EQ(now.slots[n].subject.str(), "旧导航" + std::to_string(n));
            }
        }
        EXPECT_EQ(FormatCardSlotLine(now.slots[0]).str(), SlotLine(kMember + "-0", "团队成员——我是张三"));
        EXPECT_EQ(FormatCardSlotLine(now.slots[2]).str(), SlotLine(kMember + "-2", "我的茶叶", "企业100012"));
        EXPECT_TRUE(desk.messageBoxes.empty());
        dlg.reset();
    }
}

// A list shorter than the last one empties the names and addresses of the lines it lacks
// but keeps their descriptions: the third step's fifth line, preselected, still tells what
// the search list said there, and the fourth card takes its line's kept description.
TEST_F(PravintTest, AShortDefaultListKeepsTheDescriptionsOfTheLinesItLacks)
{
    dir.Write("default.ini", ptest::Site("站1", "www.d1.example", "默认站1") + ptest::Site("站2", "www.d2.example", "默认站2")
                                 + ptest::Site("站3", "www.d3.example", "默认站3"));
    Open();
    ToStepThree();
    EXPECT_EQ(CheckedLines(), std::vector<int>{5});
    EXPECT_EQ(Text(IDC_PROMPT), ">> 搜索站5");
    EXPECT_FALSE(Enabled(IDC_SITE4));
    EXPECT_FALSE(Enabled(IDC_SITE5));
    EXPECT_EQ(Text(IDC_SITE4), "搜4");  // a disabled line keeps its caption
    ASSERT_TRUE(Click(IDC_FINISH));
    ASSERT_TRUE(hub.WaitFor(1));
    CardSlotTable now = Slots();
    EXPECT_EQ(FormatCardSlotLine(now.slots[13]).str(), SiteCardLine(13, "默认站3", "www.d3.example"));
    EXPECT_EQ(FormatCardSlotLine(now.slots[14]).str(), SiteCardLine(14, "搜索站4", ""));
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(PravintTest, AsksBeforeReplacingTheMembersOwnCards)
{
    dir.Write("ps_data.ini", SlotLine(kMember + "-0", "团队成员——我是张三")
                                 + SlotLine(kMember + "-10", "我的搜索卡", "企业100012"));
    Open();
    // The main client fills slot 1 while the wizard is open.
    CardSlotTable other;
    ASSERT_EQ(ReadCardSlotFile(dir.Folder(), kMember.c_str(), other), SlotFileStatus::Ok);
    other.slots[1].subject = "后来的卡";
    AccessSlotAttribute(other.slots[1], "classify", SlotAccess::Write, "企业100013");
    ASSERT_EQ(WriteCardSlotFile(dir.Folder(), other, {1}), SlotFileStatus::Ok);
    const std::string before = dir.Read("ps_data.ini");

    ToStepThree();
    desk.QueueAnswer(IDNO);
    ASSERT_TRUE(Click(IDC_FINISH));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    const auto& box = desk.messageBoxes[0];
    EXPECT_EQ(box.caption, Utf8("提示信息"));
    EXPECT_EQ(box.style & 0xF, (UINT)MB_YESNO);
    EXPECT_NE(box.text.find(Utf8("1号卡“后来的卡”")), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(Utf8("10号卡“我的搜索卡”")), std::string::npos) << box.text;
    EXPECT_EQ(dir.Read("ps_data.ini"), before);
    ExpectNothingSent();
    EXPECT_TRUE(dlg->IsWindowVisible());

    desk.QueueAnswer(IDYES);
    ASSERT_TRUE(Click(IDC_FINISH));
    ASSERT_TRUE(hub.WaitFor(1));
    CardSlotTable now = Slots();
    EXPECT_EQ(now.slots[1].subject, "晨报：每日要闻");
    EXPECT_EQ(now.slots[10].subject, "搜索站1");
}

// A publisher writes its card into slot 11 while the member is asked about slot 10: the
// wizard writes nothing over a card he was not asked about, stays, and asks again.
TEST_F(PravintTest, ACardWrittenWhileTheMemberIsAskedIsNotReplacedUnasked)
{
    dir.Write("ps_data.ini", SlotLine(kMember + "-0", "团队成员——我是张三")
                                 + SlotLine(kMember + "-10", "我的搜索卡", "企业100012"));
    Open();
    ToStepThree(1, 1);
    ASSERT_TRUE(Click(IDC_SITE2));
    std::string afterPublisher;
    desk.onMessageBox = [&](const platform::MessageBoxRecord& box) {
        if (box.text.find(Utf8("我的搜索卡")) == std::string::npos || !afterPublisher.empty())
            return 0;
        CardSlotTable publisher;
        EXPECT_EQ(ReadCardSlotFile(dir.Folder(), kMember.c_str(), publisher), SlotFileStatus::Ok);
        publisher.slots[11].subject = "发布器的卡";
        EXPECT_EQ(WriteCardSlotFile(dir.Folder(), publisher, {11}), SlotFileStatus::Ok);
        afterPublisher = dir.Read("ps_data.ini");
        return IDYES;
    };
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_FINISH));
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("提示：导航卡要写入的位置刚被另一个程序写入，导航卡没有保存。\r\n\r\n"
                                              "请再按“完成”重新确认。"));
    EXPECT_EQ(dir.Read("ps_data.ini"), afterPublisher);
    ExpectNothingSent();
    EXPECT_TRUE(dlg->IsWindowVisible());

    // Asked again, now about both cards, the member lets them go.
    desk.onMessageBox = nullptr;
    desk.QueueAnswer(IDYES);
    ASSERT_TRUE(Click(IDC_FINISH));
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_NE(desk.messageBoxes[2].text.find(Utf8("11号卡“发布器的卡”")), std::string::npos) << desk.messageBoxes[2].text;
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_NE(Slots().slots[11].subject, "发布器的卡");
}

// A file the wizard could not read, a missing one, or one without a line of the member's
// (the owner unknown, the cards would get IDs "-1", "-10", ...): said at start, and
// Finish writes nothing, says why and closes.
TEST_F(PravintTest, SlotFileThatFailedToLoadIsNotReplaced)
{
    const std::string big = SlotLine(kMember + "-0", "团队成员——我是张三") + std::string(20001, 'x');
    const struct {
        const char* what;
        bool present;
        std::string file;
        const char* box;
    } cases[] = {
        {"too big", true, big, "ps_data.ini文件太大error！\r\n\r\n请重新启动主程序，按提示重建ps_data.ini。"},
        {"missing", false, "", "ps_data.ini文件初始化文件error！"},
        {"empty", true, "", "ps_data.ini文件初始化文件error！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        std::remove(dir.Path("ps_data.ini").c_str());
        if (c.present)
            dir.Write("ps_data.ini", c.file);
        desk.QueueAnswer(IDOK);
        Open();
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text, Utf8(c.box));
        ToStepThree();
        desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_FINISH));
        ASSERT_EQ(desk.messageBoxes.size(), 2u);
        EXPECT_EQ(desk.messageBoxes[1].text, Utf8(c.box));
        EXPECT_EQ(dir.Exists("ps_data.ini"), c.present);
        if (c.present) {
            EXPECT_EQ(dir.Read("ps_data.ini"), c.file);
        }
        ExpectNothingSent();
    }
}

TEST_F(PravintTest, BrokenOrMissingListKeepsTheButtonsAsTheyWere)
{
    // The first line's third field runs into the next line, so no CR LF follows it.
    dir.Write("search.ini", "甲]]www.x.example]]\r\n乙]]www.y.example]]说明]]\r\n");
    std::remove(dir.Path("default.ini").c_str());
    Open();
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_NEXT));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("search.ini文件enter 数据 error！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
    EXPECT_EQ(Text(IDC_SITE1), "晨报");

    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_NEXT));
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("default.ini文件初始化文件error！"));
    EXPECT_EQ(Text(IDC_SITE1), "晨报");
    EXPECT_TRUE(Enabled(IDC_FINISH));
}

} // namespace
