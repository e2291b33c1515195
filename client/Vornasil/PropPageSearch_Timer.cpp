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
    const PageTicker::Due due = m_ticker.Tick();
    if (due.ledEnd) {
        // The alert's last tick does nothing else.
        SetScrollLockLed(FALSE);
        return;
    }
    if (due.ledStep)
        SetScrollLockLed(due.ledOn);
    if (due.clearStatus) {
        // The keyword being typed survives the refresh.
        UpdateData(TRUE);
        m_strStatus = "";
        UpdateData(FALSE);
    }
    if (due.swapFriendRows)
        SwapRowImages(m_lstFriends, 2, 3, 4, 5);
    // The tray's blink says a chat message waits, which no card settles: it goes on
    // when the cards stop.
    if (due.swapCardRows && SwapRowImages(m_lstCards, 3, 4) == 0)
        m_ticker.StopCardBlink();
    if (m_ticker.FriendMenuDue())
        ShowFriendMenu();
    if (m_ticker.CardMenuDue())
        ShowCardMenu();
    if (m_ticker.DelayedMenuDue())
        ShowDelayedMenu();
    CDialog::OnTimer(nIDEvent);
}

void CPropPageSearch::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_ticker.IsDelayedMenuArmed()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_ticker.NotePointer(screen);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CPropPageSearch::ArmStatusClearing()
{
    m_ticker.ArmStatusClearing();
}

void CPropPageSearch::ArmDelayedMenu(CFlatButton& button, int index)
{
    CRect screen;
    button.GetWindowRect(screen);
    m_ticker.RecordMenuButton(screen);
    if (Member().starLevel < 5)
        m_ticker.ArmDelayedMenu(index);
}

void CPropPageSearch::ShowDelayedMenu()
{
    UINT menuId = 0;
    int index = m_ticker.DelayedMenuIndex();
    if (index >= kFirstCategoryNavIndex && index <= kLastCategoryNavIndex) {
        m_nMenuButtonId = (int)CategoryButtonOfIndex(index);
        bool right = Member().categoryRights[index - kFirstCategoryNavIndex] == '1';
        menuId = right ? IDR_MENU_CATEGORY : IDR_MENU_CATEGORY_APPLY;
    } else if (index == kNavFriendsCards) {
        menuId = IDR_MENU_FRIENDS_CARDS;
    } else if (index == kNavCollectedCards) {
        menuId = IDR_MENU_NOTES;
    }
    CMenu menu;
    if (!menuId || !menu.LoadMenu(menuId))
        return;
    const CRect& button = m_ticker.DelayedMenuButton();
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom + 1, this);
}

void CPropPageSearch::SetLedAlert(BOOL on)
{
    if (on) {
        m_ticker.StartLedAlert();
    } else {
        m_ticker.StopLedAlert();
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
