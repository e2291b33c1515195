// The own cards after publishing: the top-list offer and its card, the two-step deletion
// and its final answers, and the free slot a new card gets and keeps while its publisher
// runs.
#include <gtest/gtest.h>

#include "CardSlotStore.h"
#include "afxprocess.h"
#include "page_fixture.h"

namespace {

using vtest::PageAloneTest;
using vtest::PageInWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

CardSlot OwnCard(int n, const char* subject)
{
    CardSlot c;
    c.psID.Format("000123-%d", n);
    c.subject = subject;
    c.content = "内容";
    c.attributes = kEmptySlotAttributes;
    AccessSlotAttribute(c, "price", SlotAccess::Write, "5");
    return c;
}

class RecordTest : public PageInWindowTest {
protected:
    void SetUp() override
    {
        PageInWindowTest::SetUp();
        ASSERT_TRUE(publisher.Open(own, 0));
        EditMember([&](OwnUserRecord& u) {
            u.onlineText = "在线";
            u.memberAttributes[kAttrNoPublishRight] = '1';
        });
        dir.Write("ps_data.ini", (FormatCardSlotLine(OwnCard(3, "卖手机")) + FormatCardSlotLine(OwnCard(4, "卖电脑"))).str());
        Page().ReadCardSlots();
    }
    std::vector<std::string> Got(PeerSocket& port, const std::string& code) { return port.TextsWithCode(code); }
    bool WaitGot(PeerSocket& port, const std::string& code, size_t n)
    {
        return platform::RunUntil([&] { return Got(port, code).size() >= n; }, 2000);
    }
    PeerSocket publisher;
};

TEST_F(RecordTest, TopListOfferNamesTheCardItWasMadeFor)
{
    // Slots 3 to 5 may go on the top list.
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrTopListLow] = '2';
        u.memberAttributes[kAttrTopListHigh] = 'f';
    });
    Deliver(publisher, "publish_data_all____5~@000123-3~@720~@");
    Deliver(server80, "psm_data_publish_ok_000123-3~@d1~@");
    // While the question is open, the other card is submitted.
    desk.onMessageBox = [&](const platform::MessageBoxRecord& box) {
        EXPECT_EQ(box.text, Utf8("恭喜，提交成功！是否设为排行榜？"));
        Page().SubmitSlot(4);
        return IDOK;
    };
    Deliver(server83, "psm_data_publish_ok_000123-3~@d2~@");
    ASSERT_TRUE(WaitGot(server83, "user_record_manage__", 1));
    EXPECT_EQ(Got(server83, "user_record_manage__")[0], "user_record_manage__000123-3~@0~@");
}

TEST_F(RecordTest, DeletionInTwoStepsEmptiesTheSlot)
{
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) { sel.psId = "000123-3"; });
    Page().DeleteSelectedRecord();
    ASSERT_TRUE(WaitGot(server80, "user_record_manage__", 1));
    EXPECT_EQ(Got(server80, "user_record_manage__")[0], "user_record_manage__000123-3~@2~@");
    // The member clicks another card meanwhile: the second step is still the first's.
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) { sel.psId = "000123-4"; });
    Deliver(server80, "user_record_man_ok__2000123-3");
    ASSERT_TRUE(WaitGot(server83, "user_record_manage__", 1));
    EXPECT_EQ(Got(server83, "user_record_manage__")[0], "user_record_manage__000123-3~@2~@");
    EXPECT_EQ(Page().OwnSlots().DeleteStep(), 2);

    server83.got.clear();
    desk.QueueAnswer(IDOK);
    Deliver(server83, "user_record_man_ok__2000123-3");
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("提示：删除、撤消成功。"));
    EXPECT_EQ(Page().OwnSlots().Slot(3).subject, "");
    EXPECT_EQ(Page().OwnSlots().Slot(3).psID, "000123-3");
    EXPECT_EQ(dir.Read("ps_data.ini").find("卖手机"), std::string::npos);
    EXPECT_NE(dir.Read("ps_data.ini").find("卖电脑"), std::string::npos);
    // The current query is asked again.
    EXPECT_TRUE(WaitGot(server83, "PS_get_data_Tel_Ip__", 1));
}

TEST_F(RecordTest, EveryFinalAnswerEndsAQuietDeletion)
{
    struct Case {
        const char* answer;
        const char* box; // "" for none
    } cases[] = {
        {"0", "恭喜，该信息已增加到排行榜。"},
        {"2a55", ""},
        {"2000999-3", "提示：删除、撤消成功。"},
        {"2000123-99", "记录不存在,提交失败！可能是ps_data.ini error"},
        {"2000123-4", ""},
    };
    // A group action deletes the card it acted on quietly; the first step's answer is
    // another card's, so each answer below is the final one.
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) { sel.psId = "000777-1"; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Page().QuietDeleteSelected();
        ASSERT_TRUE(Page().OwnSlots().IsQuietDelete());
        size_t boxes = desk.messageBoxes.size();
        if (*c.box)
            desk.QueueAnswer(IDOK);
        Deliver(server83, std::string("user_record_man_ok__") + c.answer);
        EXPECT_FALSE(Page().OwnSlots().IsQuietDelete());
        if (*c.box) {
            ASSERT_EQ(desk.messageBoxes.size(), boxes + 1);
            EXPECT_EQ(desk.messageBoxes.back().text, Utf8(c.box));
        } else {
            EXPECT_EQ(desk.messageBoxes.size(), boxes);
        }
    }
    EXPECT_EQ(Page().OwnSlots().Slot(4).subject, "");
}

TEST_F(RecordTest, TheMemberCardStaysOffTheTopList)
{
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) { sel.psId = "000123-0"; });
    Page().RequestRankingOn();
    Page().RequestRankingOff();
    ASSERT_TRUE(WaitGot(server83, "user_record_manage__", 1));
    platform::PumpEvents(50);
    EXPECT_EQ(Got(server83, "user_record_manage__"), std::vector<std::string>{"user_record_manage__000123-0~@1~@"});
}

using NewCardTest = PageAloneTest;

TEST_F(NewCardTest, FreeSlotInPublishingOrderIsKeptForItsPublisherWhileItRuns)
{
    // Each publisher the page starts runs as long as this stand-in process.
    platform::Process publisher;
    ASSERT_TRUE(publisher.Start("/bin/sleep", {"600"}));
    desk.launchPid = publisher.Pid();
    vtest::StoreOwnCards(*page, {vtest::StoredCard(1, "一"), vtest::StoredCard(10, "十")});
    page->AimMenuAt(IDC_CAT_SECOND_HAND, page->MenuKey());
    page->PublishQuickCard();
    EXPECT_EQ(Member().handOver, "000123-11]二手市场100013]");
    EXPECT_FALSE(page->ButtonHoverArmed());
    // A second publisher before the first announced its card takes the next slot.
    page->PublishGuidedCard();
    EXPECT_EQ(Member().handOver, "000123-12]二手市场100013]");
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[0].program, "Quillomert.exe");
    EXPECT_EQ(desk.launches[1].program, "Dulcament.exe");
    // Publishers that ended without announcing a card gave their slots back.
    publisher.Kill();
    page->PublishQuickCard();
    EXPECT_EQ(Member().handOver, "000123-11]二手市场100013]");
    // One that did not start holds nothing: asking again gets the same slot.
    desk.launchPid = 0;
    page->PublishQuickCard();
    EXPECT_EQ(Member().handOver, "000123-11]二手市场100013]");
}

// After a failed read a slot only looks free: the file may hold a card there.
TEST_F(NewCardTest, NoSlotIsHandedOutAfterAFailedRead)
{
    dir.Write("ps_data.ini", FormatCardSlotLine(OwnCard(1, "一")).str() + std::string(20001, 'x'));
    desk.QueueAnswer(IDOK);
    page->ReadCardSlots();
    page->ArmButtonHover();
    EditMember([&](OwnUserRecord& u) { u.handOver = ""; });
    page->AimMenuAt(IDC_CAT_SECOND_HAND, page->MenuKey());
    desk.QueueAnswer(IDOK);
    page->PublishQuickCard();
    EXPECT_EQ(desk.messageBoxes.back().text, dir.Folder().str() + Utf8("ps_data.ini文件初始化文件error！"));
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_EQ(Member().handOver, "");
    EXPECT_TRUE(page->ButtonHoverArmed());
}

TEST_F(NewCardTest, GroupKeyAndRefusalsLeaveTheButtonsHovering)
{
    // The group button's caption matched whole against the member's groups.
    page->AimMenuAt(IDC_GROUP_1, "科技");
    page->PublishQuickCard();
    EXPECT_EQ(Member().handOver, "000123-1]科技000789]");

    struct Case {
        const char* caption;
        bool full;
        const char* box;
    } cases[] = {
        {"学", false, "提示：群组列表出错，请重新登入。"},
        {"学习", true, "提示：信息卡已满（16个），无法发布新信息！\r\n\r\n            请删除后再发布。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        page->ArmButtonHover();
        std::vector<CardSlot> cards;
        for (int n = 1; n <= 16; n++)
            cards.push_back(vtest::StoredCard(n, c.full ? "x" : ""));
        vtest::StoreOwnCards(*page, cards);
        page->AimMenuAt(page->MenuButtonId(), c.caption);
        desk.QueueAnswer(IDOK);
        page->PublishQuickCard();
        EXPECT_EQ(desk.messageBoxes.back().text, Utf8(c.box));
        EXPECT_TRUE(page->ButtonHoverArmed());
    }
    EXPECT_EQ(desk.launches.size(), 1u);
}

} // namespace
