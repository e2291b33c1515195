// One icon in the notification area for a window: added with a tip and a callback
// message, changed, removed, and its mouse events turned into the pop-up menu of the
// menu resource with the icon's id or into that menu's first command.
#pragma once

#include "afxtray.h"
#include "afxwnd.h"

class CTrayIcon : public CObject {
public:
    // An icon not yet in the notification area.
    CTrayIcon();
    // Removes the icon.
    ~CTrayIcon() override;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    // Adds the icon for pWnd: uID is also the id of its pop-up menu resource, the tip is
    // cut to 63 bytes on a character boundary, the callback message is at least WM_USER.
    BOOL Create(CWnd* pWnd, UINT uID, LPCTSTR lpszTip, HICON hIcon, UINT uCallbackMessage);
    // Takes the icon out of the notification area.
    void RemoveIcon();
    // Shows another icon; FALSE when the icon is not in the notification area.
    BOOL SetIcon(HICON hIcon);
    // Handles the callback message: a right-button release opens the pop-up menu with
    // its first item as the default, a double click runs the first item's command.
    // 0 when the message is not this icon's or its menu cannot be loaded, else 1.
    virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

protected:
    NOTIFYICONDATA m_nid;
    BOOL m_bCreated = FALSE;
    CWnd* m_pNotificationWnd = nullptr;
};
