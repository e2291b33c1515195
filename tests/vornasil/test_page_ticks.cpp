// The page's tick machine: the status countdown, blinking, the deferred card menu, the
// delayed button menu and the Scroll Lock alert, ticked one by one.
#include <gtest/gtest.h>

#include "PageTicker.h"
#include "afxkbd.h"
#include "page_fixture.h"
#include "testdrive.h"
#include "testpointer.h"

namespace {

using vtest::PageAloneTest;

class TickTest : public PageAloneTest {
protected:
    void SetScrollLock(bool on)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SCROLL] = on ? 1 : 0;
        SetKeyboardState(keys);
    }
};

TEST_F(TickTest, StatusLineEmpties30TicksAfterTheLastArmingAndKeepsTheKeyword)
{
    page->SetStatusText("共：3个记录，查找完成！");
    page->ArmStatusClearing();
    Tick(20);
    page->ArmStatusClearing(); // a newer answer restarts the countdown
    page->GetDlgItem(IDC_KEYWORD)->SetWindowText("手机");
    Tick(29);
    EXPECT_FALSE(Status().IsEmpty());
    Tick(1);
    EXPECT_EQ(Status(), CString());
    CString keyword;
    page->GetDlgItem(IDC_KEYWORD)->GetWindowText(keyword);
    EXPECT_EQ(keyword, CString("手机"));
}

TEST_F(TickTest, PushedCardsBlinkEvery8TicksUntilNoneIsLeft)
{
    ShowAnswer("00", {"100001-1", "100002-1"});
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    item.iImage = 4;
    page->CardList().SetItem(&item);
    page->Ticker().StartCardBlink();
    Tick(7);
    EXPECT_EQ(RowImage(1), 4);
    Tick(1);
    EXPECT_EQ(RowImage(1), 3);
    EXPECT_EQ(RowImage(0), 2); // other rows keep theirs
    Tick(8);
    EXPECT_EQ(RowImage(1), 4);

    // Clicking the pushed card settles it; the next blink step finds none and stops, and
    // leaves the tray icon's blinking (a chat message waiting) to the main window.
    ListNotify(1, NM_CLICK);
    EXPECT_EQ(RowImage(1), 5);
    EXPECT_EQ(page->SelectedCardFields().kind, 4);
    Tick(7);
    EXPECT_TRUE(page->Ticker().IsCardBlinking());
    Tick(1);
    EXPECT_FALSE(page->Ticker().IsCardBlinking());
    EXPECT_EQ(host.trayBlinkStops, 0);
}

TEST_F(TickTest, CardMenuOpensFourTicksAfterAClickUnlessADoubleClickCameBetween)
{
    ShowAnswer("00", {"100001-1"});
    ListNotify(0, NM_CLICK);
    Tick(3);
    EXPECT_EQ(page->cardMenus, 0);
    Tick(1);
    EXPECT_EQ(page->cardMenus, 1);
    Tick(10);
    EXPECT_EQ(page->cardMenus, 1);

    ListNotify(0, NM_CLICK);
    Tick(2);
    ListNotify(0, NM_DBLCLK);
    Tick(10);
    EXPECT_EQ(page->cardMenus, 1);
}

TEST_F(TickTest, ScrollLockAlertMakes30StepsFromOnAndItsLastTickDoesNothingElse)
{
    SetScrollLock(false);
    page->SetLedAlert(TRUE);
    std::vector<bool> light;
    for (int tick = 1; tick <= 124; tick++) {
        if (tick == 95) {
            // Due at tick 124, the alert's last tick.
            page->SetStatusText("x");
            page->ArmStatusClearing();
        }
        if (tick == 124)
            SetScrollLock(true); // the end switches the light off whatever it shows
        Tick();
        if (tick % 4 == 0 && tick <= 120)
            light.push_back(platform::IsScrollLockOn());
    }
    ASSERT_EQ(light.size(), 30u);
    for (size_t i = 0; i < light.size(); i++)
        EXPECT_EQ(light[i], i % 2 == 0) << "step " << i + 1;
    EXPECT_FALSE(page->Ticker().IsLedAlertOn());
    EXPECT_FALSE(platform::IsScrollLockOn());
    EXPECT_EQ(Status(), CString("x"));
    Tick(1);
    EXPECT_EQ(Status(), CString());
}

TEST_F(TickTest, StoppingTheAlertSwitchesTheLightOff)
{
    SetScrollLock(true);
    page->SetLedAlert(FALSE);
    EXPECT_FALSE(platform::IsScrollLockOn());
    page->SetLedAlert(FALSE);
    EXPECT_FALSE(platform::IsScrollLockOn());
}

TEST_F(TickTest, DelayedCategoryMenuAtStarFourAfter16RestingTicks)
{
    platform::PopupMenuScript menus;
    menus.QueueDismiss();
    Click(IDC_CAT_DINING);
    EXPECT_TRUE(page->Ticker().IsDelayedMenuArmed());
    Tick(15);
    EXPECT_TRUE(menus.shown.empty());
    Tick(1);
    ASSERT_EQ(menus.shown.size(), 1u);
    // The dining category is the member's: publish (quick or guided) and description.
    ASSERT_EQ(menus.shown[0].items.size(), 3u);
    EXPECT_EQ(menus.shown[0].items[0].id, (UINT)ID_MENU_PUBLISH_QUICK);
    EXPECT_EQ(menus.shown[0].items[1].id, (UINT)ID_MENU_PUBLISH_GUIDED);
    CRect rc;
    page->GetDlgItem(IDC_CAT_DINING)->GetWindowRect(rc);
    EXPECT_EQ(menus.shown[0].x, rc.left);
    EXPECT_EQ(menus.shown[0].y, rc.bottom + 1);
    EXPECT_EQ(page->MenuButtonId(), IDC_CAT_DINING);

    // Moving onto the page's background before the delay ends cancels it.
    Click(IDC_CAT_TRAVEL);
    Tick(5);
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    Tick(20);
    EXPECT_EQ(menus.shown.size(), 1u);
}

TEST_F(TickTest, ThePointerLeavingTheClickedButtonDisarmsTheDelayedMenu)
{
    platform::PopupMenuScript menus;
    page->ShowWindow(SW_SHOW);
    page->SetForegroundWindow();
    ASSERT_TRUE(platform::RunUntil([&] { return CWnd::GetActiveWindow() == page.get(); }));
    CWnd* button = page->GetDlgItem(IDC_CAT_TRAVEL);
    ASSERT_TRUE(platform::MovePointerTo(button));
    ASSERT_TRUE(platform::ClickControl(button));
    ASSERT_TRUE(page->Ticker().IsDelayedMenuArmed());
    Tick(5);
    // Moving about on the button keeps it armed; leaving it for the page ends it.
    ASSERT_TRUE(platform::MovePointer(button, 3, 3));
    EXPECT_TRUE(page->Ticker().IsDelayedMenuArmed());
    ASSERT_TRUE(platform::MovePointerAway(button));
    EXPECT_FALSE(page->Ticker().IsDelayedMenuArmed());
    Tick(20);
    EXPECT_TRUE(menus.shown.empty());
}

class TickStarThreeTest : public TickTest {
protected:
    int StarLevel() const override { return 3; }
};

TEST_F(TickStarThreeTest, DelayedMenuOpensOnTheNextTickWithTheApplyMenuWithoutTheRight)
{
    platform::PopupMenuScript menus;
    menus.QueueDismiss();
    Click(IDC_CAT_TRAVEL);
    Tick(1);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].items[0].id, (UINT)ID_MENU_APPLY_CATEGORY_PUBLISHER);
    EXPECT_EQ(menus.shown[0].items[1].id, (UINT)ID_MENU_CATEGORY_INFO);
}

class TickStarFiveTest : public TickTest {
protected:
    int StarLevel() const override { return 5; }
};

TEST_F(TickStarFiveTest, NoDelayedMenuButTheButtonRectangleIsKept)
{
    Click(IDC_VIEW_FRIENDS);
    EXPECT_FALSE(page->Ticker().IsDelayedMenuArmed());
    EXPECT_FALSE(page->Ticker().DelayedMenuButton().IsRectNull());
}

// The alert's tick counter runs on across a stop and a restart: the first step of a
// restarted alert comes within one to four ticks, never later.
TEST(PageTickerTest, ARestartedAlertStepsWhenItsRunningCountReachesFour)
{
    auto ticksToStep = [](PageTicker& ticker) {
        for (int n = 1; n <= 8; n++) {
            if (ticker.Tick().ledStep)
                return n;
        }
        return -1;
    };
    struct Case {
        int ticksBeforeStop;
        int ticksToFirstStep;
    } cases[] = {{0, 4}, {2, 2}, {3, 1}, {4, 4}, {7, 1}};
    for (const Case& c : cases) {
        PageTicker ticker;
        ticker.StartLedAlert();
        for (int i = 0; i < c.ticksBeforeStop; i++)
            ticker.Tick();
        ticker.StopLedAlert();
        ticker.Tick(); // a stopped alert counts nothing
        ticker.StartLedAlert();
        EXPECT_EQ(ticksToStep(ticker), c.ticksToFirstStep) << "stopped after " << c.ticksBeforeStop;
    }

    // An alert that ran out left its count at four: a new one steps on the next tick.
    PageTicker ticker;
    ticker.StartLedAlert();
    int ticks = 0;
    while (!ticker.Tick().ledEnd && ++ticks < 200) {
    }
    ASSERT_FALSE(ticker.IsLedAlertOn());
    ticker.StartLedAlert();
    PageTicker::Due due = ticker.Tick();
    EXPECT_TRUE(due.ledStep);
    EXPECT_TRUE(due.ledOn);
}

// The menus fall due one after the other, each once the one before has closed: a double
// click while the friend list's menu is open still cancels the card menu due on that tick.
TEST(PageTickerTest, AMenuCancelledWhileTheMenuBeforeItIsOpenStaysShut)
{
    PageTicker ticker;
    ticker.ArmFriendMenu();
    ticker.ArmCardMenu();
    for (int i = 0; i < 3; i++) {
        ticker.Tick();
        EXPECT_FALSE(ticker.FriendMenuDue());
        EXPECT_FALSE(ticker.CardMenuDue());
    }
    ticker.Tick();
    ASSERT_TRUE(ticker.FriendMenuDue());
    ticker.CancelCardMenu();
    EXPECT_FALSE(ticker.CardMenuDue());
    for (int i = 0; i < 8; i++) {
        ticker.Tick();
        EXPECT_FALSE(ticker.FriendMenuDue());
        EXPECT_FALSE(ticker.CardMenuDue());
    }
}

// The armed delayed menu holds while the pointer is strictly inside the button; its
// border counts as outside. An unarmed menu keeps the button wherever the pointer goes.
TEST(PageTickerTest, ThePointerOnTheButtonsBorderDisarmsTheDelayedMenu)
{
    const CRect button(10, 20, 50, 40);
    struct Case {
        CPoint at;
        bool armed;
    } cases[] = {
        {{30, 30}, true},  {{11, 21}, true},  {{49, 39}, true},  {{10, 30}, false},
        {{50, 30}, false}, {{30, 20}, false}, {{30, 40}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases) {
        PageTicker ticker;
        ticker.SetUpDelayedMenu(16);
        ticker.RecordMenuButton(button);
        ticker.ArmDelayedMenu(9);
        ticker.NotePointer(c.at);
        EXPECT_EQ(ticker.IsDelayedMenuArmed(), c.armed) << c.at.x << "," << c.at.y;
        EXPECT_EQ(ticker.DelayedMenuButton() == button, c.armed) << c.at.x << "," << c.at.y;
        bool opened = false;
        for (int i = 0; i < 16; i++) {
            ticker.Tick();
            opened = opened || ticker.DelayedMenuDue();
        }
        EXPECT_EQ(opened, c.armed) << c.at.x << "," << c.at.y;
    }

    PageTicker ticker;
    ticker.SetUpDelayedMenu(16);
    ticker.RecordMenuButton(button);
    ticker.NotePointer(CPoint(0, 0));
    EXPECT_EQ(ticker.DelayedMenuButton(), button);
}

} // namespace
