// The notification area (tray) of the desktop: icons added, changed and removed with
// Shell_NotifyIcon. The layer keeps every icon's state itself; where the desktop has a
// tray, the icon is also shown there, and its right-button release and double click
// reach the icon's window as the callback message.
#pragma once

#include "afxtypes.h"

// Shell_NotifyIcon messages.
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

// Which fields of the record are valid.
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

// The first version of the shell's icon record. Its size on the 32-bit original is
// NOTIFYICONDATA_V1_SIZE; either that or sizeof(NOTIFYICONDATA) is taken as cbSize.
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    char szTip[64];
};
typedef NOTIFYICONDATA* PNOTIFYICONDATA;
#define NOTIFYICONDATA_V1_SIZE 88

// Adds, changes or removes the icon (hWnd, uID). FALSE when the record's size is not
// known, the window does not exist (adding), the icon exists already (adding) or does
// not exist (changing, removing). A tip is cut to 63 bytes.
BOOL Shell_NotifyIcon(DWORD dwMessage, NOTIFYICONDATA* lpData);
