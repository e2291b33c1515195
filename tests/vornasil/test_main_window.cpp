// The main window's start, tick machine and tray commands.
#include <gtest/gtest.h>

#include "afxkbd.h"
#include "afxtime.h"
#include "main_window_fixture.h"

namespace {

using MainWindowTest = vtest::CoreWindowTest;
using vtest::Utf8;

TEST_F(MainWindowTest, StartAnnouncesFromPort80ShowsOfflineTrayIconAndTitle)
{
    // Creating the window makes it announce the member's ID to the server's port 80. It starts in
    // login state 1 showing the offline text.
    dlg = NewWindow();
    ASSERT_TRUE(dlg->Create(CVornasilDlg::IDD, nullptr));
    ASSERT_TRUE(server80.WaitFor(1));
    EXPECT_EQ(server80.got[0].text, "Ipadd_Login_Change__000123");
    EXPECT_EQ(server80.got[0].port, 80u);
    EXPECT_EQ(dlg->LoginState(), 1);
    EXPECT_EQ(Member().onlineText, "离线");
    EXPECT_TRUE(dlg->HasInitialised());
    // my_data.ini was read, and with the public address equal to the own one no
    // keep-alive runs whatever the settings said.
    EXPECT_EQ(Member().name, "名字");
    EXPECT_EQ(Member().keepAliveOn, '0');

    // Exactly one tray icon is added, with the tray menu ID as its id and WM_TRAY_NOTIFY as its
    // callback. It starts with the offline icon.
    std::vector<platform::TrayIconView> icons = platform::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, (UINT)IDR_TRAY_MENU);
    EXPECT_EQ(icons[0].tip, "ZUB_ONLINE");
    EXPECT_EQ(icons[0].callbackMessage, (UINT)WM_TRAY_NOTIFY);
    EXPECT_EQ(TrayIconId(), (UINT)IDI_OFFLINE);

    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, "Plimb【群组甲】互动平台〖名字〗");
    EXPECT_TRUE(desk.webAddresses.empty());

    // The icon leaves the notification area with its window.
    dlg.reset();
    EXPECT_TRUE(platform::TrayIcons().empty());
}

TEST_F(MainWindowTest, ShortTitleTextAndStartPageAttribute)
{
    // A title text of only the leader ID leaves the group name empty in the brackets. Start-page
    // attribute '2' opens the "openwww1" page.
    EditMember([&](OwnUserRecord& u) {
        u.titleText = "000001";
        u.memberAttributes[kAttrStartPage] = '2';
    });
    OpenWindow();
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(title, "Plimb【】互动平台〖名字〗");
    ASSERT_EQ(desk.webAddresses.size(), 1u);
    EXPECT_EQ(desk.webAddresses[0], "http://www.vornasil.invalid/openwww1");
}

TEST_F(MainWindowTest, FirstLeaveWordPollAfterThirtyTicksKeepAliveEveryThreeHundred)
{
    // Behind an address translation: the keep-alive runs.
    dir.Write("my_data.ini", "n]]p]]a]]m]]w]]c]]000123]]f8]]h]]c]]自己]]203.0.113.7]]p]]f]]/1/]]");
    OpenWindow();
    dlg->KillTimer(1);
    EXPECT_EQ(Member().keepAliveOn, '1');

    // Twenty-nine ticks send nothing. The thirtieth sends the leave-word query to port 83, with
    // the classify values built from the member's ID.
    for (int tick = 1; tick <= 29; tick++)
        dlg->SendMessage(WM_TIMER, 1, 0);
    platform::PumpEvents(100);
    EXPECT_TRUE(server83.got.empty());
    dlg->SendMessage(WM_TIMER, 1, 0);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.got[0].text, "if_have_leave_word__[mail] = 'n' and  ([classify] = 'E卡通000123' or "
                                    "[classify] = 'Viz000123') and [tradeway] = '咨询' and [psattrib1] like '/%'");

    // By tick 300 the keep-alive has sent My_Ipadd_Change_____ with the ID to both port 80 and
    // port 83.
    for (int tick = 31; tick <= 300; tick++)
        dlg->SendMessage(WM_TIMER, 1, 0);
    ASSERT_TRUE(server80.WaitFor(1));
    ASSERT_TRUE(server83.WaitFor(2));
    EXPECT_EQ(server80.got[0].text, "My_Ipadd_Change_____000123");
    EXPECT_EQ(server83.got[1].text, "My_Ipadd_Change_____000123");
}

TEST_F(MainWindowTest, TrayBlinkShowsIcon178ForFiveTicksInFifteen)
{
    EditMember([&](OwnUserRecord& u) { u.trayBlinkOn = '1'; });
    OpenWindow();
    dlg->KillTimer(1);
    // A peer's message for which no chat window is open waits to be seen.
    server83.Send("jxx_data_out_all____4~@000123~@000777~@李四~@peer.host~@[1]你好", own, 80);
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->TrayBlinking(); }));
    // Over thirty ticks the blink icon shows on ticks 10–14 and 25–29, a fifteen-tick cycle.
    std::string seen;
    for (int tick = 1; tick <= 30; tick++) {
        dlg->SendMessage(WM_TIMER, 1, 0);
        seen += TrayIconId() == IDI_TRAY_BLINK ? 'b' : '.';
    }
    EXPECT_EQ(seen, ".........bbbbb..........bbbbb.");

    // Blinking stops in the blink phase: the count runs on and restores icon 128.
    for (int tick = 1; tick <= 11; tick++)
        dlg->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(TrayIconId(), (UINT)IDI_TRAY_BLINK);
    // The member opens the window from the tray: the waiting message's chat opens.
    dlg->SendMessage(WM_COMMAND, ID_MENU_SHOW_WINDOW, 0);
    ASSERT_FALSE(dlg->TrayBlinking());
    seen.clear();
    for (int tick = 1; tick <= 6; tick++) {
        dlg->SendMessage(WM_TIMER, 1, 0);
        seen += TrayIconId() == IDI_TRAY_BLINK ? 'b' : '.';
    }
    EXPECT_EQ(seen, "bbb...");
}

TEST_F(MainWindowTest, TrayDoubleClickShowsTheHiddenWindowAndMenuSetsDoNotDisturb)
{
    OpenWindow();
    dlg->SendMessage(WM_COMMAND, ID_MENU_HIDE_WINDOW, 0);
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_TRUE(dlg->Hidden());

    // A double click on the tray icon makes the hidden window visible and not minimised.
    ASSERT_TRUE(platform::TrayClick(IDR_TRAY_MENU, "dblclick"));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_FALSE(dlg->IsIconic());

    platform::PopupMenuScript menus;
    // The choice is queued before the right click so the popup returns it. The first menu item
    // must be Show window, marked default. Do-not-disturb then sets dndUntil four hours ahead,
    // with 5 s of slack.
    menus.QueueChoice(ID_MENU_DO_NOT_DISTURB);
    CTime before = CTime::GetCurrentTime();
    ASSERT_TRUE(platform::TrayClick(IDR_TRAY_MENU, "rclick"));
    ASSERT_TRUE(platform::RunUntil([&] { return !menus.shown.empty(); }));
    ASSERT_FALSE(menus.shown[0].items.empty());
    EXPECT_EQ(menus.shown[0].items[0].id, (UINT)ID_MENU_SHOW_WINDOW);
    EXPECT_TRUE(menus.shown[0].items[0].isDefault);
    platform::PumpEvents(50);
    CTimeSpan ahead = Member().dndUntil - before;
    EXPECT_GE(ahead.GetTotalSeconds(), 4 * 3600);
    EXPECT_LE(ahead.GetTotalSeconds(), 4 * 3600 + 5);

    // No-reply and back-in-hours keep dndUntil at least four hours ahead. Resume-talk sets it back
    // to DndOff().
    dlg->SendMessage(WM_COMMAND, ID_MENU_NO_REPLY, 0);
    dlg->SendMessage(WM_COMMAND, ID_MENU_BACK_IN_HOURS, 0);
    EXPECT_GE((Member().dndUntil - before).GetTotalSeconds(), 4 * 3600);
    dlg->SendMessage(WM_COMMAND, ID_MENU_RESUME_TALK, 0);
    EXPECT_EQ(Member().dndUntil, DndOff());

    // A callback for another icon id is not the tray icon's.
    EXPECT_EQ(dlg->SendMessage(WM_TRAY_NOTIFY, 999, WM_LBUTTONDBLCLK), 0);
}

TEST_F(MainWindowTest, TheWholePageLiesInTheClientArea)
{
    OpenWindow();
    CRect client;
    dlg->GetClientRect(&client);
    dlg->ClientToScreen(&client);
    // The bottom row and the lists, down to the bottom band of the page's frame.
    for (UINT id : {(UINT)IDC_STATUS, (UINT)IDC_BALANCE, (UINT)IDC_ONLINE_ONLY, (UINT)IDC_NEXT_PAGE,
                    (UINT)IDC_FRIEND_PAGE, (UINT)IDC_CARD_LIST, (UINT)IDC_FRIEND_LIST, 1310u}) {
        CRect rc;
        dlg->Page().GetDlgItem((int)id)->GetWindowRect(&rc);
        EXPECT_TRUE(client.left <= rc.left && rc.right <= client.right && client.top <= rc.top
                    && rc.bottom <= client.bottom)
            << "control " << id << " at " << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom
            << " outside " << client.left << "," << client.top << "-" << client.right << "," << client.bottom;
    }
}

TEST_F(MainWindowTest, ShowingTheWindowStopsOnlyARunningAlert)
{
    // Sets or clears the Scroll Lock byte of the keyboard state, which is how the test controls
    // the light.
    auto setScrollLock = [](bool on) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SCROLL] = on ? 1 : 0;
        SetKeyboardState(keys);
    };
    OpenWindow();
    // No alert runs: the light the member switched on stays on.
    dlg->SendMessage(WM_COMMAND, ID_MENU_HIDE_WINDOW, 0);
    setScrollLock(true);
    dlg->SendMessage(WM_COMMAND, ID_MENU_SHOW_WINDOW, 0);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(platform::IsScrollLockOn());

    // A running business-talk alert ends with the light off.
    dlg->SendMessage(WM_COMMAND, ID_MENU_HIDE_WINDOW, 0);
    // Starts an alert while the window is hidden. Showing the window must stop it and leave the
    // light off. The final call clears Scroll Lock for later tests.
    dlg->Page().SetLedAlert(TRUE);
    dlg->SendMessage(WM_COMMAND, ID_MENU_SHOW_WINDOW, 0);
    EXPECT_FALSE(dlg->Page().Ticker().IsLedAlertOn());
    EXPECT_FALSE(platform::IsScrollLockOn());
    setScrollLock(false);
}

TEST_F(MainWindowTest, StartHiddenNeverShowsAndMinimisingHidesAgain)
{
    // Run modally, as start-up runs it: the window would show itself after its start.
    EditMember([&](OwnUserRecord& u) { u.startHidden = '1'; });
    dlg = NewWindow();
    bool shownAtStart = true, shownOnCommand = false, shownAfterMinimising = true;
    // The posted call runs inside DoModal's loop after the start. It checks that the window stayed
    // hidden, shows it by command, minimises it (which hides it again) and ends the dialog with
    // IDCANCEL.
    platform::PostCall([&] {
        platform::PumpEvents(300);
        shownAtStart = dlg->IsWindowVisible();
        dlg->SendMessage(WM_COMMAND, ID_MENU_SHOW_WINDOW, 0);
        platform::PumpEvents(200);
        shownOnCommand = dlg->IsWindowVisible();
        dlg->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        platform::PumpEvents(200);
        shownAfterMinimising = dlg->IsWindowVisible();
        dlg->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_FALSE(shownAtStart);
    EXPECT_TRUE(shownOnCommand);
    EXPECT_FALSE(shownAfterMinimising);
    EXPECT_TRUE(dlg->Hidden());
}

} // namespace
