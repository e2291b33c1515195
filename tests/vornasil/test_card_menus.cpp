// The page's context menus that lead to publishing: which menu a card of the list gets,
// and the publishing, top-list and deletion items of the button and card menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CardMenus.h"
#include "afxprocscan.h"
#include "page_fixture.h"
#include "testdrive.h"

namespace {

using vtest::PageInWindowTest;

// Checks CardMenuFor on one card of each kind with the member's id fixed at "000123". Several rows
// are near-misses of a kind: a leave-word body without "(lw:", an application keyed to another
// group, a group key too short. Each such row shows which text decides the menu.
TEST(CardMenuRule, EachKindOfCardGetsItsMenu)
{
    struct Case {
        const char* subject;
        const char* body;
        const char* psId;
        const char* classify;
        // In the own-card rows only 'c' gives kCardMenuOwnTop, while 'b' and '0' both give
        // kCardMenuOwnBeyond. A subject starting with the divider gets kCardMenuNone even with
        // 'c'.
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
        // A fresh CardMenuFacts per row, so nothing carries over from the previous case.
        CardMenuFacts card;
        card.subject = c.subject;
        card.body = c.body;
        card.psId = c.psId;
        card.classify = c.classify;
        card.ownId = "000123";
        card.topListHigh = c.topListHigh;
        // The streamed subject, psId and body identify the failing row, since several rows share a
        // subject.
        EXPECT_EQ(CardMenuFor(card), c.menu) << c.subject << " " << c.psId << " " << c.body;
    }
}

// Compares CardMenuFor, the menu a click opens after its delay, with ListMenuFor, the list's own
// right-click menu. The cases sit at the edges of the accepted key length and use the
// administrator ids "200302" and "000002".
TEST(CardMenuRule, ApplicationsByKeyLengthAndTheAdministratorsMenus)
{
    struct Case {
        const char* ownId;
        const char* subject;
        // A CString, unlike the other fields, so bodies can be built by concatenation with
        // CString('a', n).
        CString body;
        const char* psId;
        const char* classify;
        UINT click;  // the menu a click opens after its delay
        UINT right;  // the card list's own right-click menu
    } cases[] = {
        // The key's ")" must stand at byte 14 to 36.
        {"000123", "（李四）申请", "(申请k:000123)w", "a1", "Viz000123", kCardMenuNone, kCardMenuNone},
        {"000123", "（李四）申请", "(申请k:a000123)w", "a1", "Viz000123", kCardMenuApplicationToMe,
         kCardMenuApplicationToMe},
        {"000123", "（李四）申请", "(申请k:" + CString('a', 23) + "000123)w", "a1", "Viz000123",
         kCardMenuApplicationToMe, kCardMenuApplicationToMe},
        {"000123", "（李四）申请", "(申请k:" + CString('a', 24) + "000123)w", "a1", "Viz000123", kCardMenuNone,
         kCardMenuNone},
        // Administrators answer every group's applications.
        {"200302", "（李四）申请", "(申请k:学习000456)w", "a1", "Viz200302", kCardMenuApplicationToMe,
         kCardMenuApplicationToMe},
        // Both markers after byte 13: a public group.
        {"000123", "群组", "(群组k:学习000456++)--)", "000456-1", "Viz000002", kCardMenuPublicGroup,
         kCardMenuPublicGroup},
        // An ordinary card: the administrators' delayed menu deletes too, the list's never.
        {"000002", "卖电脑", "", "000456-1", "二手市场100013", kCardMenuAdministrator, kCardMenuOrdinary},
        {"000003", "卖电脑", "", "000456-1", "二手市场100013", kCardMenuOrdinary, kCardMenuOrdinary},
    };
    // Each extra 'a' moves ")" one byte to the right. The rows with zero and one 'a' straddle the
    // lower bound of 14, and those with 23 and 24 straddle the upper bound of 36.
    for (const Case& c : cases) {
        CardMenuFacts card;
        card.subject = c.subject;
        card.body = c.body;
        card.psId = c.psId;
        card.classify = c.classify;
        // topListHigh is left at its default here, unlike the first test, so no row depends on it.
        card.ownId = c.ownId;
        EXPECT_EQ(CardMenuFor(card), c.click) << c.ownId << " " << c.body;
        EXPECT_EQ(ListMenuFor(card), c.right) << c.ownId << " " << c.body;
    }
}

// Runs the page without a host window; the button and list handlers are called directly.
class ContextMenuTest : public vtest::PageAloneTest {};

// The menu a right click on each kind of button opens, below the button, and the commands
// it offers; the member has the dining category's right and publishes in 学习 only.
TEST_F(ContextMenuTest, ButtonMenusByControlAndRights)
{
    struct Case {
        UINT control;
        std::vector<UINT> items; // empty: no menu
    } cases[] = {
        {IDC_CAT_DINING, {ID_MENU_PUBLISH_QUICK, ID_MENU_PUBLISH_GUIDED, ID_MENU_CATEGORY_INFO}},
        {IDC_CAT_COMPANY, {ID_MENU_APPLY_CATEGORY_PUBLISHER, ID_MENU_CATEGORY_INFO}},
        {IDC_CAT_SECOND_HAND, {ID_MENU_APPLY_CATEGORY_PUBLISHER, ID_MENU_CATEGORY_INFO}},
        {IDC_GROUP_1, {ID_MENU_PUBLISH_QUICK, ID_MENU_PUBLISH_GUIDED, ID_MENU_DELETE_GROUP}},
        {IDC_GROUP_2, {ID_MENU_DELETE_GROUP, ID_MENU_APPLY_GROUP_PUBLISHER}},
        {IDC_VIEW_COLLECTED, {ID_MENU_WRITE_NOTE, ID_MENU_COLLECT_SITE}},
        {IDC_VIEW_FRIENDS,
         {ID_MENU_FRIENDS_NAMECARDS, ID_MENU_FRIENDS_CONSULTING, ID_MENU_FRIENDS_JOBS, ID_MENU_FRIENDS_GAMES,
          ID_MENU_FRIENDS_SALES}},
        {IDC_VIEW_TEMP_GROUP, {ID_MENU_COLLECT_TEMP_GROUP}},
        {IDC_VIEW_MINE, {}},
        {IDC_SEARCH, {}},
    };
    // Collects every popup shown while it lives. Comparing menus.shown.size() before and after
    // each click tells whether a menu opened at all.
    platform::PopupMenuScript menus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        CFlatButton* button = page->ButtonOf(c.control);
        ASSERT_NE(button, nullptr);
        // Re-armed before every click, so the hover check below reflects only this button's menu
        // and not the previous row's.
        page->ArmButtonHover();
        size_t before = menus.shown.size();
        // A response is queued only for rows that expect a menu, so none is left over for a later
        // row.
        if (!c.items.empty())
            menus.QueueDismiss();
        page->OnButtonRightClick(button);
        if (c.items.empty()) {
            EXPECT_EQ(menus.shown.size(), before);
            continue;
        }
        ASSERT_EQ(menus.shown.size(), before + 1);
        const platform::PopupMenuView& menu = menus.shown.back();
        std::vector<UINT> ids;
        for (const platform::PopupMenuItemView& item : menu.items)
            ids.push_back(item.id);
        EXPECT_EQ(ids, c.items);
        CRect rc;
        button->GetWindowRect(rc);
        // The popup opens at the button's left edge and one pixel below its bottom, in screen
        // coordinates from GetWindowRect.
        EXPECT_EQ(menu.x, rc.left);
        EXPECT_EQ(menu.y, rc.bottom + 1);
        // The page remembers which button's menu is open, as the control id.
        EXPECT_EQ(page->MenuButtonId(), (int)c.control);
        // Only a group button's menu switches the buttons' hover tracking off.
        bool group = c.control == IDC_GROUP_1 || c.control == IDC_GROUP_2;
        EXPECT_EQ(page->ButtonHoverArmed(), !group);
    }
}

// The card list's own right-click menu reads the clicked row; the friend list has none.
TEST_F(ContextMenuTest, ListRightClickMenuFollowsTheRowsTexts)
{
    // The member becomes "000002", the id the Viz classify of the group, application and note rows
    // ends in.
    EditMember([&](OwnUserRecord& u) { u.id = "000002"; });
    struct Row {
        const char* subject;
        const char* body;
        const char* psId;
        const char* classify;
        UINT first; // the menu's first command, 0 for no menu
    } rows[] = {
        {"群组", "(群组k:学习000456++)说明", "000456-2", "Viz000002", ID_MENU_COLLECT_GROUP},
        {"群组", "(群组k:学习000456--)说明", "000456-2", "Viz000002", ID_MENU_APPLY_PRIVATE_READER},
        {"（李四）申请发布会员", "(申请k:学习000456)w(lw:000555]李四]h]", "a7", "Viz000002", ID_MENU_APPROVE_APPLICATION},
        {"留言", "你好(lw:000555]李四]h]", "a8", "E卡通000002", ID_MENU_REPLY_LEAVE_WORD},
        {"记事卡---", "记事", "a9", "E卡藏000002", ID_MENU_CARD_DETAILS},
        {"团队成员——我是李四", "", "000555-0", "", ID_MENU_ADD_FRIEND},
        {"卖电脑", "", "000456-1", "二手市场100013", ID_MENU_CARD_DETAILS},
        {"┈┈┈┈", "", "000456-1", "", 0},
    };
    platform::PopupMenuScript menus;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.body);
        // The list is emptied and rebuilt with a single row for each case. Only columns 1, 3, 8
        // and 9 are filled: subject, body, psId and classify, which are the texts the menu is
        // chosen from.
        page->CardList().DeleteAllItems();
        page->CardList().InsertItem(0, "", 0);
        page->CardList().SetItemText(0, 1, r.subject);
        page->CardList().SetItemText(0, 3, r.body);
        page->CardList().SetItemText(0, 8, r.psId);
        page->CardList().SetItemText(0, 9, r.classify);
        size_t before = menus.shown.size();
        // A right click with no selected row must open nothing, whatever the row holds.
        page->OnListRightClick(&page->CardList());
        EXPECT_EQ(menus.shown.size(), before) << "no row selected";
        // Selects the row so that the second click reads it.
        page->CardList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        if (r.first)
            menus.QueueDismiss();
        page->OnListRightClick(&page->CardList());
        if (!r.first) {
            EXPECT_EQ(menus.shown.size(), before);
            continue;
        }
        ASSERT_EQ(menus.shown.size(), before + 1);
        // Only the first command is checked, enough to tell which menu opened.
        EXPECT_EQ(menus.shown.back().items.front().id, r.first);
    }
    // The friend list never gets a menu, even with a selected row.
    page->FriendList().InsertItem(0, "李四", 0);
    page->FriendList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    size_t before = menus.shown.size();
    page->OnListRightClick(&page->FriendList());
    EXPECT_EQ(menus.shown.size(), before);
}

// Runs the page inside a window with the fixture's desk, menus and server80 doubles. The doubles
// record launched programs, queue menu choices and capture the requests the server receives.
class PublishMenuTest : public PageInWindowTest {
protected:
    // Scans the seven group buttons for exact caption text and returns nullptr when none matches.
    // Callers assert on that null before clicking.
    CFlatButton* GroupButtonCaptioned(const char* caption)
    {
        for (UINT id : {IDC_GROUP_1, IDC_GROUP_2, IDC_GROUP_3, IDC_GROUP_4, IDC_GROUP_5, IDC_GROUP_6, IDC_GROUP_7}) {
            CFlatButton* b = Page().ButtonOf(id);
            CString text;
            b->GetWindowText(text);
            if (text == caption)
                return b;
        }
        return nullptr;
    }
};

TEST_F(PublishMenuTest, ButtonMenusStartThePublishersAndTheCardMenuDeletes)
{
    // The publishers started run as long as this test does, each holding its slot.
    desk.launchPid = platform::CurrentProcessId();
    // The dining category is the member's: the guided publisher from its menu.
    menus.QueueChoice(ID_MENU_PUBLISH_GUIDED);
    // The queued choice picks the guided command, which launches Dulcament.exe and writes the
    // category's key into the member's handOver.
    Page().OnButtonRightClick(Page().ButtonOf(IDC_CAT_DINING));
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Dulcament.exe");
    EXPECT_EQ(Member().handOver, "000123-1]餐饮100003]");

    // A group in which he publishes (level 2): the quick publisher, keyed by the group.
    CFlatButton* group = GroupButtonCaptioned("学习");
    ASSERT_NE(group, nullptr);
    menus.QueueChoice(ID_MENU_PUBLISH_QUICK);
    Page().OnButtonRightClick(group);
    // Three items, the same quick, guided and delete menu a publishing group showed in
    // ButtonMenusByControlAndRights.
    ASSERT_EQ(menus.shown.back().items.size(), 3u);
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[1].program, "Quillomert.exe");
    // handOver is overwritten by each publish, so it now holds the group's key and not the
    // category's.
    EXPECT_EQ(Member().handOver, "000123-10]学习000456]");

    // An own card's menu deletes it.
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) {
        // The selected card is the member's own, with a psId starting "000123", so its menu offers
        // deletion.
        sel.psId = "000123-3";
        sel.subject = "卖手机";
    });
    menus.QueueChoice(ID_MENU_DELETE_RECORD);
    Page().ShowCardMenu();
    // Deletion reaches the server asynchronously. RunUntil polls up to its 2000 limit for the
    // record-manage request naming "000123-3".
    EXPECT_TRUE(platform::RunUntil([&] {
        std::vector<std::string> t = server80.Texts();
        return std::find(t.begin(), t.end(), "user_record_manage__000123-3~@2~@") != t.end();
    }, 2000));
}

} // namespace
