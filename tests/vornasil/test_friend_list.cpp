// The friend list on the page: the naming rule as members are added, strangers and a full
// table, paging, the friend menus and their commands, and the compact form.
#include <gtest/gtest.h>

#include "HandOverMapping.h"
#include "friend_page.h"
#include "testdrive.h"
#include "afxprocscan.h"

namespace {

using vtest::Friend;
using vtest::FriendPageTest;
using RowList = std::vector<std::string>;

// Collects the command ids of a shown popup menu in their order, so that a whole menu is compared
// as one vector.
std::vector<UINT> Ids(const platform::PopupMenuView& menu)
{
    std::vector<UINT> ids;
    for (const platform::PopupMenuItemView& item : menu.items)
        ids.push_back(item.id);
    return ids;
}

// Traced cases: "Tom" is contained in the listed "Tommy", so it becomes Tom1. With Tom1 also
// listed it becomes Tom2. A blacklisted "Tom#" still contains "Tom", so the result is Tom1. An
// entry that already holds 000777 keeps its own name.
TEST_F(FriendPageTest, AddedNamesStayUniqueUnderTheNamingRule)
{
    struct Case {
        const char* what;
        std::vector<FriendEntry> listed;
        const char* name;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"no conflict", {Friend("000002", "Tommy")}, "Jo", "Jo"},
        {"a listed name contains it", {Friend("000002", "Tommy")}, "Tom", "Tom1"},
        {"the first number is taken", {Friend("000002", "Tommy"), Friend("000003", "Tom1")}, "Tom", "Tom2"},
        {"a blacklisted Tom#", {Friend("000002", "Tom#", 0, "朋友", "/22/")}, "Tom", "Tom1"},
        {"the updated entry keeps its name", {Friend("000777", "Tom"), Friend("000002", "Tommy")}, "Tom", "Tom"},
    };
    // Updates proceed without a question, so the last case, which updates an already listed
    // 000777, needs no queued answer.
    page->Friends().UpdateWithoutAsking();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the whole table, so no entry added by an earlier case takes part in
        // the next.
        List(c.listed);
        page->AddOrUpdateFriend("000777", c.name, "home.host", "朋友", "好友");
        EXPECT_EQ(Entry("000777").name, CString(c.shown));
    }
}

// Every one of the kFriendCount slots holds an ordinary friend with id 100000+i, so an incoming
// stranger has no slot to take.
TEST_F(FriendPageTest, AStrangerFindsNoRoomInATableFullOfFriends)
{
    std::vector<FriendEntry> full;
    for (int i = 0; i < kFriendCount; i++)
        full.push_back(Friend(std::to_string(100000 + i).c_str(), ("名" + std::to_string(i)).c_str()));
    List(full);
    friendHost.senderName = "陌生人";
    page->NoteIncomingMessage("000999");
    EXPECT_EQ(page->Friends().Find("000999"), -1);
    for (int i = 0; i < kFriendCount; i++)
        EXPECT_EQ(page->Friends().Entry(i).id, CString(std::to_string(100000 + i)));

    // With a stranger listed, he gives way to the next one.
    page->Friends().Put(7, Friend("000888", "路人", 0, "man", "flash"));
    page->NoteIncomingMessage("000999");
    // The new stranger takes slot 7 and blinks. The filter switches to "11", so the list shows the
    // sender's row alone.
    EXPECT_EQ(page->Friends().Entry(7).id, CString("000999"));
    EXPECT_EQ(page->Friends().Entry(7).blink, 1);
    EXPECT_EQ(page->Friends().Filter(), CString("11"));
    EXPECT_EQ(Rows(), RowList{"陌生人:4"});
}

// All slots are friends, so the question names the entry it would give up, [名65], and only an OK
// replaces that slot.
TEST_F(FriendPageTest, AFullTableGivesUpAFriendOnlyWhenTheMemberAgrees)
{
    std::vector<FriendEntry> full;
    for (int i = 0; i < kFriendCount; i++)
        full.push_back(Friend(std::to_string(100000 + i).c_str(), ("名" + std::to_string(i)).c_str()));
    List(full);
    const std::string question = vtest::Utf8("好友名单已满，\r\n\r\n是否删除[名65]，增加新好友？");

    // On Cancel the call returns false and slot 65 still holds 100065.
    desk.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(page->AddOrUpdateFriend("000999", "新人", "home.host", "朋友", "好友"));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, question);
    EXPECT_EQ(page->Friends().Find("000999"), -1);
    EXPECT_EQ(page->Friends().Entry(65).id, CString("100065"));

    desk.QueueAnswer(IDOK);
    page->AddOrUpdateFriend("000999", "新人", "home.host", "朋友", "好友");
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[1].text, question);
    EXPECT_EQ(page->Friends().Entry(65).id, CString("000999"));
    EXPECT_EQ(page->Friends().Find("100065"), -1);

    // A stranger listed gives way without a question.
    page->Friends().Put(7, Friend("000888", "路人", 0, "man", "flash"));
    page->AddOrUpdateFriend("000777", "又一人", "home.host", "朋友", "好友");
    EXPECT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(page->Friends().Entry(7).id, CString("000777"));
}

// Nineteen entries at 18 rows a page: the first page is full and the button is enabled. The second
// page holds only 名18. The next click wraps back to start 0.
TEST_F(FriendPageTest, APageShowsAtMostTheRowsAskedAndTheButtonPages)
{
    std::vector<FriendEntry> many;
    for (int i = 0; i < 19; i++)
        many.push_back(Friend(std::to_string(100000 + i).c_str(), ("名" + std::to_string(i)).c_str()));
    List(many);
    EXPECT_EQ(page->FriendList().GetItemCount(), 18);
    EXPECT_TRUE(page->ButtonOf(IDC_FRIEND_PAGE)->IsWindowEnabled());
    Click(IDC_FRIEND_PAGE);
    EXPECT_EQ(Rows(), RowList{"名18:0"});
    EXPECT_TRUE(page->ButtonOf(IDC_FRIEND_PAGE)->IsWindowEnabled());
    Click(IDC_FRIEND_PAGE);
    EXPECT_EQ(page->FriendList().GetItemCount(), 18);
    EXPECT_EQ(page->Friends().PageStart(), 0);

    // With exactly 18 entries everything fits on one page, so the button is disabled.
    many.pop_back();
    List(many);
    EXPECT_EQ(page->FriendList().GetItemCount(), 18);
    EXPECT_FALSE(page->ButtonOf(IDC_FRIEND_PAGE)->IsWindowEnabled());
}

TEST_F(FriendPageTest, MenusFollowTheClickedRowAndTheSelectedMember)
{
    List({Friend("000123", "王五", 1), Friend("000002", "在线", 1), Friend("000003", "离线", 0)});
    platform::PopupMenuScript menus;
    // Every shown menu closes without a choice, so no command runs and each menu is only recorded.
    menus.dismissUnchosen = true;

    // This click raises friendMenus but adds nothing to menus.shown. Of the five menus recorded,
    // the two direct base calls show one each and the three right-clicks show the rest.
    FriendNotify(2, NM_CLICK); // offline: the menu at once
    EXPECT_EQ(page->friendMenus, 1);
    EXPECT_EQ(page->Friends().SelectedId(), CString("000003"));
    page->CPropPageSearch::ShowFriendMenu();
    // With the clicked image set to 1, the second friend menu carries two more items, 32839 and
    // 32825.
    page->Friends().SetClickedImage(1);
    page->CPropPageSearch::ShowFriendMenu();

    FriendNotify(0, NM_RCLICK);  // the member himself
    FriendNotify(1, NM_RCLICK);  // another member
    FriendNotify(-1, NM_RCLICK); // the empty list: the member selected before
    ASSERT_EQ(menus.shown.size(), 5u);
    EXPECT_EQ(Ids(menus.shown[0]), (std::vector<UINT>{32829, 32867, 32830, 32828, 32827}));
    EXPECT_EQ(Ids(menus.shown[1]), (std::vector<UINT>{32829, 32839, 32867, 32825, 32830, 32828, 32827}));
    EXPECT_EQ(Ids(menus.shown[2]), (std::vector<UINT>{32842, 32834, 32833, 32837, 32831}));
    EXPECT_EQ(Ids(menus.shown[3]), (std::vector<UINT>{32834, 32833, 32846, 32837, 32831}));
    // A right-click on no row reuses the member selected before, so it gets the same menu as the
    // other member.
    EXPECT_EQ(Ids(menus.shown[4]), Ids(menus.shown[3]));

    // The own entry lists his cards and opens no menu.
    FriendNotify(0, NM_CLICK);
    EXPECT_EQ(page->friendMenus, 1);
}

TEST_F(FriendPageTest, BlacklistRestoreAndDeleteActOnTheClickedFriend)
{
    List({Friend("000002", "小明", 1, "朋友", "好友"), Friend("000003", "小红", 0)});
    // The click selects 小明, and every command below acts on him until he is deleted.
    FriendNotify(0, NM_CLICK);
    Command(ID_MENU_BLACKLIST);
    // A blacklisted friend leaves the default list, and only the blacklist view shows him, with a
    // '#' appended.
    EXPECT_EQ(Rows(), RowList{"小红:0"});
    Command(ID_MENU_SHOW_BLACKLIST);
    EXPECT_EQ(Rows(), RowList{"小明#:1"});
    // Blacklisting an entry already blacklisted does not append a second '#'.
    Command(ID_MENU_BLACKLIST);
    EXPECT_EQ(Entry("000002").name, CString("小明#"));
    EXPECT_TRUE(page->IsBlacklisted("000002"));

    // Restoring strips the '#' and gives back his marks, "好友".
    Command(ID_MENU_UNBLACKLIST);
    EXPECT_EQ(Entry("000002").name, CString("小明"));
    EXPECT_EQ(Entry("000002").marks, CString("好友"));
    EXPECT_FALSE(page->IsBlacklisted("000002"));

    desk.QueueAnswer(IDOK);
    Command(ID_MENU_DELETE_FRIEND);
    // After the deletion slot 0 holds 小红 with the fixture's home server.
    EXPECT_EQ(page->Friends().Find("000002"), -1);
    EXPECT_EQ(page->Friends().Entry(0).homeServer, CString("home.host"));
    desk.QueueAnswer(IDOK);
    // The deleted friend is still the clicked one, so the blacklist command reports "friend record
    // error!66", answered by the queued OK.
    Command(ID_MENU_BLACKLIST);
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("确认要删除该好友？"));
    EXPECT_EQ(desk.messageBoxes[1].text, "friend record error!66");
}

TEST_F(FriendPageTest, TheAdministratorsEntryIsNeitherDeletedNorRenamed)
{
    // Every sign-in looks for "000002]管理员": without it the member's lists give way to the
    // built-in ones.
    List({Friend("000002", "管理员", 1), Friend("000003", "小红", 0)});
    FriendNotify(0, NM_CLICK);
    desk.QueueAnswer(IDOK);
    Command(ID_MENU_DELETE_FRIEND);
    // Even with updates that ask nothing and an OK queued, the administrator's entry is refused
    // with a box of its own.
    page->Friends().UpdateWithoutAsking();
    desk.QueueAnswer(IDOK);
    page->AddOrUpdateFriend("000002", "别名", "h", "朋友", "好友");
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("提示：系统记录，无法删除！"));
    EXPECT_EQ(desk.messageBoxes[1].text, vtest::Utf8("提示：系统记录，无法更改！"));
    EXPECT_EQ(Entry("000002").name, CString("管理员"));

    // Blacklisting keeps the name the sign-in looks for; the entry still cannot go.
    Command(ID_MENU_BLACKLIST);
    EXPECT_EQ(Entry("000002").name, CString("管理员#"));
    desk.QueueAnswer(IDOK);
    Command(ID_MENU_DELETE_FRIEND);
    EXPECT_EQ(desk.messageBoxes.back().text, vtest::Utf8("提示：系统记录，无法删除！"));
    EXPECT_EQ(Entry("000002").name, CString("管理员#"));
}

TEST_F(FriendPageTest, AClickOnAnUnreadMessageOpensTheChatUnlessItIsRefused)
{
    List({Friend("000002", "小明", 1)});
    friendHost.senderId = "000002";
    page->NoteIncomingMessage("000002");
    // The refresh and refill come between the message and the click, so the click must still find
    // the blink after a refill.
    page->QueryFriendsOnline(); // a refresh between the message and the click
    page->FillFriendList(page->Friends().Filter(), 0, 18);

    // While talks are refused, the click leaves the blink on and opens no menu, not even after
    // five ticks.
    friendHost.refuseTalks = true;
    FriendNotify(0, NM_CLICK);
    EXPECT_EQ(Entry("000002").blink, 1);
    EXPECT_EQ(page->friendMenus, 0);
    Tick(5);
    EXPECT_EQ(page->friendMenus, 0);

    friendHost.refuseTalks = false;
    // An accepted click opens the talk, clears the entry's blink, stops the tray blink once and
    // stops the ticker's friend blink.
    FriendNotify(0, NM_CLICK);
    EXPECT_EQ(friendHost.talks, (std::vector<std::string>{"talk 000002 4"}));
    EXPECT_EQ(Entry("000002").blink, 0);
    EXPECT_EQ(friendHost.trayBlinkStops, 1);
    EXPECT_FALSE(page->Ticker().IsFriendBlinking());
}

TEST_F(FriendPageTest, FriendMenuCommandsHandTheClickedFriendOver)
{
    // The scope variable holds a value made with this process's id, and the hand-over blocks read
    // below are looked up under it.
    vtest::ScopedEnv scope("VORNASIL_SCOPE", "friendmenus" + std::to_string(platform::CurrentProcessId()));
    EditMember([&](OwnUserRecord& u) {
        u.ownIp = "127.0.0.9";
        u.publicAddress = "pub";
        u.memberAttributes[kAttrFileSizeLevel] = '3';
    });
    List({Friend("000002", "小明", 1), Friend("000003", "小红", 0)});
    FriendNotify(0, NM_CLICK);
    struct Case {
        UINT command;
        const char* block;
        const char* handedOver;
        const char* program;
    };
    const std::vector<Case> cases = {
        {ID_MENU_SEND_FILE, "kavrinot", "王五]000123]000002]小明]home.host]127.0.0.9]pub]3]", "Kavrinot.exe"},
        {ID_MENU_LEAVE_MESSAGE_TO_FRIEND, "glemwik", "]000002]127.0.0.9]小明]", "Glemwik.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        desk.launches.clear();
        Command(c.command);
        CString text;
        HANDLE keep = nullptr;
        // Reading the block hands back a handle that stays open and is closed here. The text must
        // match exactly, and only one program may be launched per command.
        ASSERT_EQ(ReadHandOverMapping(c.block, text, keep), HandOverResult::Done);
        CloseHandle(keep);
        EXPECT_EQ(text, CString(c.handedOver));
        ASSERT_EQ(desk.launches.size(), 1u);
        EXPECT_NE(desk.launches[0].program.find(c.program), std::string::npos);
    }

    Command(ID_MENU_CHAT);
    EXPECT_EQ(friendHost.talks, (std::vector<std::string>{"talk 000002 4"}));
    // Showing online friends sets the filter "83**" and leaves only the online 小明.
    Command(ID_MENU_SHOW_ONLINE_FRIENDS);
    EXPECT_EQ(page->Friends().Filter(), CString("83**"));
    EXPECT_EQ(Rows(), RowList{"小明:1"});
    // The refresh sends one announcement and marks the entry offline, but the shown rows wait for
    // the server's answer.
    Command(ID_MENU_REFRESH_STATES);
    EXPECT_EQ(friendHost.announcements, 1);
    EXPECT_EQ(Entry("000002").state, 0); // offline until the server answers
    EXPECT_EQ(Rows(), RowList{"小明:1"}); // the list stays until then
    // The refill left no row selected, so this chat command opens no second talk.
    Command(ID_MENU_CHAT); // the refill left no row selected
    EXPECT_EQ(friendHost.talks.size(), 1u);
}

TEST_F(FriendPageTest, ADoubleClickOnTheEmptyListSwitchesToTheCompactFormAndBack)
{
    List({Friend("000002", "小明", 1)});
    page->ShowWindow(SW_SHOW);
    CRect full;
    page->FriendList().GetWindowRect(full);
    page->ScreenToClient(full);

    // A double-click on no row switches to the compact form. The card list is hidden and the
    // friend list moves to the left edge with its width unchanged.
    FriendNotify(-1, NM_DBLCLK);
    EXPECT_EQ(page->HasFullLayout(), 0);
    EXPECT_FALSE(page->CardList().IsWindowVisible());
    CRect compact;
    page->FriendList().GetWindowRect(compact);
    page->ScreenToClient(compact);
    EXPECT_LT(compact.left, 10);
    EXPECT_EQ(compact.Width(), full.Width());

    // A second double-click restores the exact earlier rectangle. The host receives the widths "1"
    // then "0" for the two switches.
    FriendNotify(-1, NM_DBLCLK);
    EXPECT_EQ(page->HasFullLayout(), 1);
    EXPECT_TRUE(page->CardList().IsWindowVisible());
    CRect back;
    page->FriendList().GetWindowRect(back);
    page->ScreenToClient(back);
    EXPECT_EQ(back, full);
    EXPECT_EQ(friendHost.widths, (std::vector<std::string>{"1", "0"}));
}

} // namespace
