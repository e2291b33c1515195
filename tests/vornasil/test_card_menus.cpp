// The page's context menus that lead to publishing: which menu a card of the list gets,
// and the publishing, top-list and deletion items of the button and card menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "CardMenus.h"
#include "page_fixture.h"

namespace {

using vtest::PageInWindowTest;

TEST(CardMenuRule, EachKindOfCardGetsItsMenu)
{
    struct Case {
        const char* subject;
        const char* body;
        const char* psId;
        const char* classify;
        char topListHigh;
        UINT menu;
    } cases[] = {
        {"卖手机", "", "000123-3", "", 'b', kCardMenuOwnBeyond},
        {"卖手机", "", "000123-3", "", 'c', kCardMenuOwnTop},
        {"卖手机", "", "000123-3", "", '0', kCardMenuOwnBeyond},
        {"┈┈分隔", "", "000123-3", "", 'c', kCardMenuNone},
        {"留言", "(lw:1)你好", "a1", "E卡通000123", '0', kCardMenuLeaveWord},
        {"留言", "你好", "a1", "E卡通000123", '0', kCardMenuNone},
        {"记事", "", "a1", "E卡藏000123", '0', kCardMenuOwnNotes},
        {"申请", "(申请k:学习000456)", "a1", "Viz000123", '0', kCardMenuOwnApplication},
        {"组长应答----恭喜", "(申请k:学习000456)", "a1", "Viz000123", '0', kCardMenuApproved},
        {"（李四）申请", "(申请k:学习000123)", "a1", "Viz000123", '0', kCardMenuApplicationToMe},
        {"（李四）申请", "(申请k:学习000456)", "a1", "Viz000123", '0', kCardMenuNone},
        {"团队成员——我是李四", "", "000456-0", "", '0', kCardMenuTeamMember},
        {"群组", "(群组k:学习000456++)", "000456-1", "Viz000002", '0', kCardMenuPublicGroup},
        {"群组", "(群组k:学习000456--)", "000456-1", "Viz000002", '0', kCardMenuPrivateGroup},
        {"群组", "(群组k:学--)", "000456-1", "Viz000002", '0', kCardMenuNone},
        {"卖电脑", "", "000456-1", "二手市场100013", '0', kCardMenuOrdinary},
    };
    for (const Case& c : cases) {
        CardMenuFacts card;
        card.subject = c.subject;
        card.body = c.body;
        card.psId = c.psId;
        card.classify = c.classify;
        card.ownId = "000123";
        card.topListHigh = c.topListHigh;
        EXPECT_EQ(CardMenuFor(card), c.menu) << c.subject << " " << c.psId << " " << c.body;
    }
}

class PublishMenuTest : public PageInWindowTest {
protected:
    CFlatButton* GroupButtonCaptioned(const char* caption)
    {
        for (CFlatButton& b : Page().m_btnGroups) {
            CString text;
            b.GetWindowText(text);
            if (text == caption)
                return &b;
        }
        return nullptr;
    }
};

TEST_F(PublishMenuTest, ButtonMenusStartThePublishersAndTheCardMenuDeletes)
{
    // The dining category is the member's: the guided publisher from its menu.
    menus.QueueChoice(ID_MENU_PUBLISH_GUIDED);
    Page().OnButtonRightClick(&Page().m_btnCategories[3]);
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Dulcament.exe");
    EXPECT_EQ(g_ownUser.handOver, "000123-1]餐饮100003]");

    // A group in which he publishes (level 2): the quick publisher, keyed by the group.
    CFlatButton* group = GroupButtonCaptioned("学习");
    ASSERT_NE(group, nullptr);
    menus.QueueChoice(ID_MENU_PUBLISH_QUICK);
    Page().OnButtonRightClick(group);
    ASSERT_EQ(menus.shown.back().items.size(), 3u);
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[1].program, "Quillomert.exe");
    EXPECT_EQ(g_ownUser.handOver, "000123-10]学习000456]");

    // An own card's menu deletes it.
    Page().m_strSelPsId = "000123-3";
    Page().m_strSelSubject = "卖手机";
    menus.QueueChoice(ID_MENU_DELETE_RECORD);
    Page().ShowCardMenu();
    EXPECT_TRUE(platform::RunUntil([&] {
        std::vector<std::string> t = server80.Texts();
        return std::find(t.begin(), t.end(), "user_record_manage__000123-3~@2~@") != t.end();
    }, 2000));
}

} // namespace
