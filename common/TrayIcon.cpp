// The tray icon.
#include "TrayIcon.h"

#include <cstring>

#include "CommandDatagram.h"
#include "afxmenu.h"

CTrayIcon::CTrayIcon()
{
    // Zeroing the whole record leaves every field that Create does not set at zero for the shell.
    std::memset(&m_nid, 0, sizeof m_nid);
}

CTrayIcon::~CTrayIcon()
{
    RemoveIcon();
}

BOOL CTrayIcon::Create(CWnd* pWnd, UINT uID, LPCTSTR lpszTip, HICON hIcon, UINT uCallbackMessage)
{
    if (!pWnd || !::IsWindow(pWnd->GetSafeHwnd()) || uCallbackMessage < WM_USER || !lpszTip)
        return FALSE;
    m_pNotificationWnd = pWnd;
    // The record is sized to the first shell layout, which is why the tip is held to 63 bytes plus
    // its terminator.
    m_nid.cbSize = NOTIFYICONDATA_V1_SIZE;
    m_nid.hWnd = pWnd->GetSafeHwnd();
    m_nid.uID = uID;
    m_nid.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
    m_nid.uCallbackMessage = uCallbackMessage;
    m_nid.hIcon = hIcon;
    // The record holds 63 bytes of tip: a longer one is cut on a character boundary.
    GbkCopy(m_nid.szTip, sizeof m_nid.szTip, lpszTip);
    // Only a successful add sets m_bCreated, so after a failed add RemoveIcon and SetIcon do
    // nothing.
    m_bCreated = Shell_NotifyIcon(NIM_ADD, &m_nid);
    return m_bCreated;
}

void CTrayIcon::RemoveIcon()
{
    if (!m_bCreated)
        return;
    // A delete needs only the window and id to find the icon, so no other field is flagged.
    m_nid.uFlags = 0;
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
    m_bCreated = FALSE;
}

BOOL CTrayIcon::SetIcon(HICON hIcon)
{
    if (!m_bCreated)
        return FALSE;
    // The shell shows this icon already: nothing to change (presence answers set the
    // online icon on every question).
    if (hIcon == m_nid.hIcon)
        return TRUE;
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = hIcon;
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

LRESULT CTrayIcon::OnTrayNotification(WPARAM wParam, LPARAM lParam)
{
    // The callback's wParam carries the id of the icon that was clicked.
    if (wParam != m_nid.uID)
        return 0;
    CMenu menu;
    if (!menu.LoadMenu(m_nid.uID))
        return 0;
    CMenu* pSubMenu = menu.GetSubMenu(0);
    if (!pSubMenu)
        return 0;
    if (lParam == WM_RBUTTONUP) {
        pSubMenu->SetDefaultItem(0, TRUE);
        CPoint pos;
        GetCursorPos(&pos);
        // The owner window comes to the foreground before the menu opens, so the menu closes when
        // the member clicks elsewhere.
        m_pNotificationWnd->SetForegroundWindow();
        pSubMenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pos.x, pos.y, m_pNotificationWnd);
    } else if (lParam == WM_LBUTTONDBLCLK) {
        // The double click acts as if the first item had been chosen from the menu.
        m_pNotificationWnd->SendMessage(WM_COMMAND, pSubMenu->GetMenuItemID(0), 0);
    }
    menu.DestroyMenu();
    return 1;
}
