// CMenu: menus loaded from the program's menu resources or built item by item, shown as
// pop-up menus at a screen point. The chosen command reaches the owner window as
// WM_COMMAND, as on Windows.
#pragma once

#include "afxstr.h"
#include "afxwnd.h"

#define MF_UNCHECKED 0x0000
#define GMDI_USEDISABLED 0x0001

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The menu this object stands for; null before LoadMenu or Create.
    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return GetSafeHmenu(); }
    // The object standing for a menu handle (a sub-menu gets one owned by its menu).
    static CMenu* FromHandle(HMENU hMenu);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // Loads the program's menu resource nIDResource; FALSE when there is none.
    BOOL LoadMenu(UINT nIDResource);
    // Makes an empty pop-up menu to fill with AppendMenu.
    BOOL CreatePopupMenu();
    // Destroys the menu and its sub-menus.
    BOOL DestroyMenu();

    // Adds an item at the end: MF_STRING with a command id and text, MF_SEPARATOR, or
    // MF_POPUP with a sub-menu handle as the id (the menu then owns the sub-menu).
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    // The sub-menu at position nPos, or null when that item has none.
    CMenu* GetSubMenu(int nPos) const;
    // Number of items, separators included; -1 for no menu.
    int GetMenuItemCount() const;
    // The command id at nPos: 0 for a separator, -1 for a sub-menu or no such item.
    UINT GetMenuItemID(int nPos) const;
    // The item's text into rString; its length in bytes, 0 when there is no such item.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;

    // Makes one item the default item, shown in bold (uItem -1 clears it).
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // The default item's id (or position with fByPos); -1 when there is none.
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;
    // Enables or grays an item; the previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED) or -1.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Checks or unchecks an item; the previous state (MF_CHECKED/MF_UNCHECKED) or -1.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    // Shows the menu as a pop-up at the screen point (x, y), aligned by the TPM_ flags,
    // and waits until the member chooses or dismisses it; timers and sockets run on
    // meanwhile. The chosen command is sent to pWnd as WM_COMMAND after the menu closes;
    // with TPM_RETURNCMD it is returned instead (0 for none). Without TPM_RETURNCMD the
    // result is TRUE when the menu was shown.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    bool m_bWrapper = false; // made by FromHandle for a sub-menu; its menu owns it
    friend struct MenuAccess;
};
