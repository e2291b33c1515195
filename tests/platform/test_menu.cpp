// Menus: resources loaded into menus, items built and changed, pop-ups tracked as real
// menus in a nested loop or answered from a script, and the system menu.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxmenu.h"
#include "afxres.h"
#include "testdrive.h"

namespace {

#define IDD_MENU_OWNER 9101
#define IDD_NO_SYSMENU 9102
#define IDR_CONTEXT 9201
#define ID_FIRST 32001
#define ID_SECOND 32002
#define ID_THIRD 32003
#define ID_INNER 32004
// All-ones is what lookups return when there is no item. GetMenuItemID also returns it for an item
// that opens a sub-menu.
#define NO_ITEM 0xFFFFFFFFu

// WS_SYSMENU gives this dialog a system menu, and IDD_NO_SYSMENU leaves it out so the null case
// can be tested.
AFX_RESOURCE(platform::DialogResource{IDD_MENU_OWNER, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "菜单",
                                      0, 0, 100, 60, "宋体", 9, {}});
AFX_RESOURCE(platform::DialogResource{IDD_NO_SYSMENU, WS_POPUP | WS_CAPTION, "无系统菜单", 0, 0, 100, 60, "宋体", 9, {}});
// One top-level pop-up with five items. The entry with id 0 and null text is a separator, and 更多
// opens a sub-menu.
AFX_RESOURCE(platform::MenuResource{
    IDR_CONTEXT,
    {{0, "弹出",
      {{ID_FIRST, "详细信息"},
       {0, nullptr},
       {ID_SECOND, "打开链接"},
       {0, "更多", {{ID_INNER, "收藏"}}},
       {ID_THIRD, "删除"}}}}});

// The literals are GBK, and views report their texts in UTF-8, so expected texts go through this
// conversion first.
std::string U(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

// A window that records the commands and system commands it receives, and runs a
// test's code on each tick of its timer.
class COwner : public CDialog {
public:
    explicit COwner(UINT id = IDD_MENU_OWNER) : CDialog(id) {}
    std::vector<UINT> commands;
    std::vector<UINT> sysCommands;
    int ticks = 0;
    // Timer messages are dispatched inside nested loops too, so onTick lets a test act while a
    // pop-up is being tracked.
    std::function<void(int)> onTick;

    // Records the command id from the low word and returns TRUE so the command counts as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnTimer(UINT_PTR)
    {
        ++ticks;
        if (onTick)
            onTick(ticks);
    }
    // Items chosen from the system menu arrive here, not in OnCommand.
    afx_msg void OnSysCommand(UINT nID, LPARAM) { sysCommands.push_back(nID); }
};

BEGIN_MESSAGE_MAP(COwner, CDialog)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnsureApplication();
        // Each test gets a fresh modeless owner to receive the pop-ups' commands.
        ASSERT_TRUE(owner.Create(IDD_MENU_OWNER));
    }
    COwner owner;
};

TEST_F(MenuTest, ResourceLoadsWithSeparatorsAndSubMenus)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT));
    // Loading into a CMenu that already holds a menu fails and leaves the loaded menu in place.
    EXPECT_FALSE(menu.LoadMenu(IDR_CONTEXT)); // already loaded
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // GetSubMenu hands back the same wrapper each time, so comparing the pointers holds.
    EXPECT_EQ(popup, menu.GetSubMenu(0));
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);
    ASSERT_EQ(popup->GetMenuItemCount(), 5);
    std::vector<UINT> ids;
    for (int i = 0; i < 5; i++)
        ids.push_back(popup->GetMenuItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{ID_FIRST, 0, ID_SECOND, NO_ITEM, ID_THIRD}));
    EXPECT_EQ(popup->GetMenuItemID(9), NO_ITEM);

    CString s;
    // The 8 is the length in bytes of the GBK text: four characters of two bytes each.
    EXPECT_EQ(popup->GetMenuString(ID_SECOND, s, MF_BYCOMMAND), 8);
    EXPECT_EQ(s, "打开链接");
    popup->GetMenuString(4, s, MF_BYPOSITION);
    EXPECT_EQ(s, "删除");
    // By command, items of sub-menus are found too.
    menu.GetMenuString(ID_INNER, s, MF_BYCOMMAND);
    EXPECT_EQ(s, "收藏");
    // An unknown id returns 0 and also empties s.
    EXPECT_EQ(popup->GetMenuString(12345, s, MF_BYCOMMAND), 0);
    EXPECT_TRUE(s.IsEmpty());

    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(4242));
    EXPECT_EQ(missing.GetSafeHmenu(), nullptr);
    // With no menu loaded, the count is -1 rather than 0.
    EXPECT_EQ(missing.GetMenuItemCount(), -1);

    HMENU sub = popup->GetSafeHmenu();
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
    // Destroying the top menu also destroys its sub-menu, so the old handle no longer maps to a
    // CMenu.
    EXPECT_EQ(CMenu::FromHandle(sub), nullptr);
}

TEST_F(MenuTest, ItemsAreBuiltAndChanged)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_FIRST, "一");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, ID_SECOND, "二");
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, ID_INNER, "里");
    EXPECT_TRUE(menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), "子"));
    // The sub-menu's handle already belongs to the first pop-up item, so attaching it a second
    // time is refused.
    EXPECT_FALSE(menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.GetSafeHmenu(), "再")); // has a menu already
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetSubMenu(3)->GetMenuItemID(0), (UINT)ID_INNER);

    EXPECT_EQ(menu.GetDefaultItem(0), NO_ITEM);
    EXPECT_TRUE(menu.SetDefaultItem(0, TRUE));
    EXPECT_EQ(menu.GetDefaultItem(0), (UINT)ID_FIRST);
    // With the by-position flag, the same default is reported as position 0.
    EXPECT_EQ(menu.GetDefaultItem(0, TRUE), 0u);
    // Position 7 lies past the four items, so the call fails.
    EXPECT_FALSE(menu.SetDefaultItem(7, TRUE));
    // Without the flag, the item is chosen by command id, and the new default replaces the first
    // one.
    EXPECT_TRUE(menu.SetDefaultItem(ID_SECOND));
    EXPECT_EQ(menu.GetDefaultItem(0), NO_ITEM); // a grayed default counts only on request
    EXPECT_EQ(menu.GetDefaultItem(GMDI_USEDISABLED), (UINT)ID_SECOND);

    // EnableMenuItem returns the item's previous state. It finds ID_INNER inside the sub-menu, and
    // an unknown id returns all-ones.
    EXPECT_EQ(menu.EnableMenuItem(ID_SECOND, MF_ENABLED), (UINT)MF_GRAYED);
    EXPECT_EQ(menu.EnableMenuItem(ID_SECOND, MF_GRAYED), (UINT)MF_ENABLED);
    EXPECT_EQ(menu.EnableMenuItem(ID_INNER, MF_GRAYED), (UINT)MF_ENABLED);
    EXPECT_EQ(menu.EnableMenuItem(12345, MF_GRAYED), NO_ITEM);
    EXPECT_EQ(menu.CheckMenuItem(ID_FIRST, MF_CHECKED), (UINT)MF_UNCHECKED);
    // Position 0 is ID_FIRST, which was checked one line earlier.
    EXPECT_EQ(menu.CheckMenuItem(0, MF_BYPOSITION | MF_UNCHECKED), (UINT)MF_CHECKED);
}

TEST_F(MenuTest, PopupIsARealMenuAndTimersRunWhileItIsOpen)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT));
    CMenu* popup = menu.GetSubMenu(0);
    popup->SetDefaultItem(0, TRUE);
    popup->EnableMenuItem(ID_THIRD, MF_GRAYED);
    platform::PopupMenuView seen;
    bool disabledRefused = false;
    // On tick 3 the pop-up is open in its own loop. Choosing the grayed item is refused, while
    // choosing ID_INNER from the sub-menu ends the tracking.
    owner.onTick = [&](int tick) {
        if (tick == 3 && platform::CurrentPopupMenu()) {
            seen = *platform::CurrentPopupMenu();
            disabledRefused = !platform::ChoosePopupMenuItem(ID_THIRD);
            platform::ChoosePopupMenuItem(ID_INNER);
        }
    };
    owner.SetTimer(1, 10);
    // Without TPM_RETURNCMD the call returns TRUE, and the choice reaches the owner as a command.
    EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 40, 50, &owner));
    EXPECT_GE(owner.ticks, 3);
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_INNER});
    EXPECT_EQ(platform::CurrentPopupMenu(), nullptr);
    EXPECT_TRUE(disabledRefused);

    // Four entries come from five items: the separator does not appear, and entry 2 is the
    // sub-menu's only item.
    ASSERT_EQ(seen.items.size(), 4u);
    EXPECT_EQ(seen.items[0].text, U("详细信息"));
    EXPECT_TRUE(seen.items[0].isDefault);
    EXPECT_EQ(seen.items[2].id, (UINT)ID_INNER);
    EXPECT_FALSE(seen.items[3].enabled);
    EXPECT_EQ(seen.x, 40);
    EXPECT_EQ(seen.y, 50);
    EXPECT_EQ(seen.owner, owner.m_hWnd);
}

TEST_F(MenuTest, ReturnCmdAndDismissSendNoCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT));
    CMenu* popup = menu.GetSubMenu(0);
    platform::PostCall([] { platform::ChoosePopupMenuItem(ID_SECOND); });
    // The posted call runs inside the pop-up's loop. With TPM_RETURNCMD the chosen id is returned
    // and no command is sent.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), ID_SECOND);
    platform::PostCall([] { platform::DismissPopupMenu(); });
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 0);
    platform::PostCall([] { platform::DismissPopupMenu(); });
    // Dismissing without TPM_RETURNCMD still returns TRUE, and none of the three tracks sent a
    // command.
    EXPECT_TRUE(popup->TrackPopupMenu(0, 10, 10, &owner));
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_FALSE(platform::ChoosePopupMenuItem(ID_FIRST)); // nothing open
    EXPECT_FALSE(popup->TrackPopupMenu(0, 10, 10, nullptr));
}

TEST_F(MenuTest, ScriptAnswersPopupsWithoutShowingThem)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CONTEXT));
    CMenu* popup = menu.GetSubMenu(0);
    popup->EnableMenuItem(ID_THIRD, MF_GRAYED);
    // The queued choices answer the tracks in order: the grayed one and the unknown one act as
    // dismissals, and the fourth track finds the queue empty. Every track is recorded in shown.
    platform::PopupMenuScript script;
    script.QueueChoice(ID_SECOND);
    script.QueueChoice(ID_THIRD); // grayed: as if dismissed
    script.QueueChoice(4711);     // not in the menu
    for (int i = 0; i < 4; i++)
        popup->TrackPopupMenu(TPM_LEFTALIGN, 5, 6, &owner);
    EXPECT_EQ(owner.commands, std::vector<UINT>{ID_SECOND});
    ASSERT_EQ(script.shown.size(), 4u);
    EXPECT_EQ(script.shown[0].items.size(), 4u);

    // With no queued choice left, onPopup picks the answer from the view.
    script.onPopup = [](const platform::PopupMenuView& v) { return v.items[0].id; };
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), ID_FIRST);
}

TEST_F(MenuTest, SystemMenuItemsReachTheWindowAsSysCommands)
{
    CMenu* sys = owner.GetSystemMenu(FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys, owner.GetSystemMenu(FALSE));
    CString s;
    EXPECT_GT(sys->GetMenuString(SC_CLOSE, s, MF_BYCOMMAND), 0);
    sys->AppendMenu(MF_SEPARATOR);
    sys->AppendMenu(MF_STRING, IDM_ABOUTBOX, "关于(&A)...");

    // Only items present in the system menu can be chosen, and each choice reaches OnSysCommand.
    EXPECT_TRUE(platform::ChooseSystemMenuItem(&owner, IDM_ABOUTBOX));
    EXPECT_FALSE(platform::ChooseSystemMenuItem(&owner, 4711));
    EXPECT_EQ(owner.sysCommands, std::vector<UINT>{IDM_ABOUTBOX});

    // Reverting drops the program's items.
    EXPECT_EQ(owner.GetSystemMenu(TRUE), nullptr);
    EXPECT_FALSE(platform::ChooseSystemMenuItem(&owner, IDM_ABOUTBOX));

    COwner plain(IDD_NO_SYSMENU);
    ASSERT_TRUE(plain.Create(IDD_NO_SYSMENU));
    // Without WS_SYSMENU the window has no system menu, so not even SC_CLOSE can be chosen.
    EXPECT_EQ(plain.GetSystemMenu(FALSE), nullptr);
    EXPECT_FALSE(platform::ChooseSystemMenuItem(&plain, SC_CLOSE));
}

} // namespace
