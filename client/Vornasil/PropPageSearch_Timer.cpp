// The page's 70 ms tick machine: the countdowns that other handlers arm (status
// clearing, list blinking, deferred list menus, the delayed button menu) and the Scroll
// Lock alert.
#include "PropPageSearch.h"

#include "CategoryTable.h"
#include "Globals.h"
#include "OwnUser.h"
#include "afxkbd.h"
#include "afxmenu.h"
#include "afxshell.h"

namespace {

constexpr int kStatusClearTicks = 30;
constexpr int kBlinkTicks = 8;
constexpr int kListMenuTicks = 4;
constexpr int kLedStepTicks = 3;
constexpr int kLedSteps = 30;

// Swaps the images of a list's rows pairwise; the rows that had one of the pair images.
int SwapRowImages(CListCtrl& list, int a, int b, int c = -1, int d = -1)
{
    int swapped = 0;
    for (int row = 0; row < list.GetItemCount(); row++) {
        LVITEM item;
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        if (!list.GetItem(&item))
            continue;
        int image = item.iImage;
        int next = image == a ? b : image == b ? a : image == c ? d : image == d ? c : image;
        if (next == image)
            continue;
        item.iImage = next;
        list.SetItem(&item);
        swapped++;
    }
    return swapped;
}

} // namespace

void CPropPageSearch::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bLedAlert == 1 && ++m_nLedTicks > kLedStepTicks) {
        if (++m_nLedBlinks > kLedSteps) {
            // The alert's last tick does nothing else.
            m_bLedAlert = 0;
            SetScrollLockLed(FALSE);
            return;
        }
        m_nLedTicks = 0;
        SetScrollLockLed(m_bLedPhase);
        m_bLedPhase = m_bLedPhase ? 0 : 1;
    }
    if (m_bStatusTimerOn == 1 && ++m_nStatusTicks == kStatusClearTicks) {
        m_bStatusTimerOn = 0;
        m_nStatusTicks = 0;
        if (m_bStatusClearPending) {
            m_bStatusClearPending = 0;
            // The keyword being typed survives the refresh.
            UpdateData(TRUE);
            m_strStatus = "";
            UpdateData(FALSE);
        }
    }
    if (m_bFriendBlink == 1 && ++m_nFriendBlinkTicks >= kBlinkTicks) {
        m_nFriendBlinkTicks = 0;
        SwapRowImages(m_lstFriends, 2, 3, 4, 5);
        // A refill draws the blinking rows in the phase shown now.
        m_bFriendBlinkPhase = m_bFriendBlinkPhase ? 0 : 1;
    }
    if (m_bCardBlink == 1 && ++m_nCardBlinkTicks >= kBlinkTicks) {
        m_nCardBlinkTicks = 0;
        // The tray's blink says a chat message waits, which no card settles: it
        // goes on when the cards stop.
        if (SwapRowImages(m_lstCards, 3, 4) == 0)
            m_bCardBlink = 0;
    }
    if (m_bFriendMenuPending == 1 && ++m_nFriendMenuTicks >= kListMenuTicks) {
        m_bFriendMenuPending = 0;
        m_nFriendMenuTicks = 0;
        ShowFriendMenu();
    }
    if (m_bCardMenuPending == 1 && ++m_nCardMenuTicks >= kListMenuTicks) {
        m_bCardMenuPending = 0;
        m_nCardMenuTicks = 0;
        ShowCardMenu();
    }
    if (m_bDelayedMenuArmed == 1 && ++m_nDelayedMenuTicks >= m_nDelayedMenuDelay) {
        m_bDelayedMenuArmed = 0;
        m_nDelayedMenuTicks = 0;
        ShowDelayedMenu();
    }
    CDialog::OnTimer(nIDEvent);
}

void CPropPageSearch::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDelayedMenuArmed == 1) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_ptLastMouse = screen;
        const CRect& r = m_rcDelayedMenuButton;
        bool inside = r.left < screen.x && screen.x < r.right && r.top < screen.y && screen.y < r.bottom;
        if (!inside) {
            m_bDelayedMenuArmed = 0;
            m_nDelayedMenuTicks = 0;
            m_rcDelayedMenuButton.SetRectEmpty();
        }
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CPropPageSearch::ArmStatusClearing()
{
    m_bStatusTimerOn = 1;
    m_bStatusClearPending = 1;
    m_nStatusTicks = 0;
}

void CPropPageSearch::ArmDelayedMenu(CFlatButton& button, int index)
{
    button.GetWindowRect(m_rcDelayedMenuButton);
    if (g_ownUser.starLevel < 5) {
        m_nDelayedMenuTicks = 0;
        m_bDelayedMenuArmed = 1;
        m_nDelayedMenuIndex = index;
    }
}

void CPropPageSearch::ShowDelayedMenu()
{
    UINT menuId = 0;
    int index = m_nDelayedMenuIndex;
    if (index >= kFirstCategoryNavIndex && index <= kLastCategoryNavIndex) {
        m_nMenuButtonId = (int)CategoryButtonOfIndex(index);
        bool right = g_ownUser.categoryRights[index - kFirstCategoryNavIndex] == '1';
        menuId = right ? IDR_MENU_CATEGORY : IDR_MENU_CATEGORY_APPLY;
    } else if (index == kNavFriendsCards) {
        menuId = IDR_MENU_FRIENDS_CARDS;
    } else if (index == kNavCollectedCards) {
        menuId = IDR_MENU_NOTES;
    }
    CMenu menu;
    if (!menuId || !menu.LoadMenu(menuId))
        return;
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, m_rcDelayedMenuButton.left,
                              m_rcDelayedMenuButton.bottom + 1, this);
}

void CPropPageSearch::SetLedAlert(BOOL on)
{
    if (on) {
        // The tick counter runs on, so the first step comes within one to four ticks.
        m_nLedBlinks = 0;
        m_bLedAlert = 1;
        m_bLedPhase = 1;
    } else {
        m_bLedAlert = 0;
        m_bLedPhase = 0;
        SetScrollLockLed(FALSE);
    }
}

void CPropPageSearch::SetScrollLockLed(BOOL on)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    bool lit = (keys[VK_SCROLL] & 1) != 0;
    if (lit == (on != 0))
        return;
    keybd_event(VK_SCROLL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_SCROLL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

void CPropPageSearch::PlaySendSound()
{
    ShellExecute(m_hWnd, "open", ProgramFolder() + "playzub.exe", nullptr, nullptr, SW_SHOWNORMAL);
}
