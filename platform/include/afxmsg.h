// Window messages, control notifications and the message maps that bind them to
// handler methods.
#pragma once

#include "afxtypes.h"

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_QUERYDRAGICON 0x0037
#define WM_NOTIFY 0x004E
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_CAPTURECHANGED 0x0215
// The program's own messages are numbered from here up, as WM_USER + n, and are bound to handlers
// with ON_MESSAGE.
#define WM_USER 0x0400

// Size types.
#define SIZE_RESTORED 0
// The nType that ON_WM_SIZE passes to OnSize from the message's wParam.
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// Mouse key flags.
#define MK_LBUTTON 0x0001
// Bits of a mouse message's wParam, which the mouse entries below pass on as nFlags; the left
// button held with Shift gives 0x0005.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// Control notifications carried by WM_COMMAND.
#define BN_CLICKED 0
// The notification code is the high word of WM_COMMAND's wParam. Codes of different control kinds
// share values (BN_CLICKED and STN_CLICKED are both 0, CBN_SELCHANGE is 1), so an entry's code
// means something only together with its control id.
#define BN_DOUBLECLICKED 5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
#define STN_CLICKED 0

// Notifications carried by WM_NOTIFY.
#define NM_CLICK (0U - 2U)
#define NM_DBLCLK (0U - 3U)
#define NM_RCLICK (0U - 5U)
#define NM_RDBLCLK (0U - 6U)
#define LVN_ITEMCHANGED (0U - 101U)

// The header at the start of every record a WM_NOTIFY lParam points to; ON_NOTIFY hands it to the
// handler as NMHDR*.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// The record a list control hands with its click notifications.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

// What ON_WM_CREATE passes to OnCreate, taken from the message's lParam.
struct CREATESTRUCT {
    int x, y, cx, cy;
    DWORD style;
    const char* lpszName;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    POINT pt;
};
typedef MSG* LPMSG;

class CWnd;
class CDC;
class CMenu;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;

// A message-map entry: which message (and for WM_COMMAND/WM_NOTIFY, which code and
// control id range) it takes, and the thunk that calls the handler.
typedef LRESULT (*AFX_THUNK)(CWnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// nCode is 0 for plain window messages; nID to nLastID is an inclusive range of control ids, and
// the single-id macros set both to the same id.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AFX_THUNK thunk;
};
// pfnGetBaseMap is the base class's GetThisMessageMap, so each map leads on to the one of its
// base; lpEntries ends with the all-zero entry that END_MESSAGE_MAP adds.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

// The macro ends in protected access, so members declared right after it are protected unless
// another access specifier follows.
#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const AFX_MSGMAP* GetThisMessageMap();    \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array initializer that only END_MESSAGE_MAP closes, so entries have
// to sit between the two. The ThisClass and TheBaseClass typedefs are what AFX_THIS and
// END_MESSAGE_MAP rely on. The arrays are function-local statics, built on the first call.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                     \
    {                                                                                   \
        typedef theClass ThisClass;                                                     \
        typedef baseClass TheBaseClass;                                                 \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the terminating entry with a null thunk, then builds the map that links to the base class.
#define END_MESSAGE_MAP()                                                               \
    { 0, 0, 0, 0, nullptr } };                                                          \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                             \
    }

// An unchecked static_cast: the thunk is right only when w really is an object of the map's class.
#define AFX_THIS(w) static_cast<ThisClass*>(w)
// GET_X_LPARAM and GET_Y_LPARAM sign-extend the words, so a low word of 0xFFFF gives x = -1
// instead of 65535.
#define AFX_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))

// Window-message entries.
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { return AFX_THIS(w)->OnCreate((LPCREATESTRUCT)lp); }},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->OnDestroy(); return 0; }},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->OnClose(); return 0; }},
#define ON_WM_ENDSESSION() \
    {WM_ENDSESSION, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { AFX_THIS(w)->OnEndSession((BOOL)wp); return 0; }},
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { AFX_THIS(w)->OnTimer((UINT_PTR)wp); return 0; }},
// Width and height are unsigned words, unlike ON_WM_MOVE's signed coordinates.
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnSize((UINT)wp, LOWORD(lp), HIWORD(lp)); return 0; }},
#define ON_WM_MOVE() \
    {WM_MOVE, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0; }},
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnSysCommand((UINT)wp, lp); return 0; }},
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->OnPaint(); return 0; }},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { return (LRESULT)AFX_THIS(w)->OnQueryDragIcon(); }},
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnShowWindow((BOOL)wp, (UINT)lp); return 0; }},
#define ON_WM_MOUSEMOVE() \
    {WM_MOUSEMOVE, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnMouseMove((UINT)wp, AFX_PT(lp)); return 0; }},
#define ON_WM_LBUTTONDOWN() \
    {WM_LBUTTONDOWN, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnLButtonDown((UINT)wp, AFX_PT(lp)); return 0; }},
#define ON_WM_LBUTTONUP() \
    {WM_LBUTTONUP, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnLButtonUp((UINT)wp, AFX_PT(lp)); return 0; }},
#define ON_WM_LBUTTONDBLCLK() \
    {WM_LBUTTONDBLCLK, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnLButtonDblClk((UINT)wp, AFX_PT(lp)); return 0; }},
#define ON_WM_RBUTTONDOWN() \
    {WM_RBUTTONDOWN, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnRButtonDown((UINT)wp, AFX_PT(lp)); return 0; }},
#define ON_WM_RBUTTONUP() \
    {WM_RBUTTONUP, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnRButtonUp((UINT)wp, AFX_PT(lp)); return 0; }},
// wParam is the window that gains the focus; FromHandle turns it into its object.
#define ON_WM_KILLFOCUS() \
    {WM_KILLFOCUS, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { AFX_THIS(w)->OnKillFocus(CWnd::FromHandle((HWND)wp)); return 0; }},
#define ON_WM_SETFOCUS() \
    {WM_SETFOCUS, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { AFX_THIS(w)->OnSetFocus(CWnd::FromHandle((HWND)wp)); return 0; }},
// Here the other window is in lParam, not wParam.
#define ON_WM_CAPTURECHANGED() \
    {WM_CAPTURECHANGED, 0, 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { AFX_THIS(w)->OnCaptureChanged(CWnd::FromHandle((HWND)lp)); return 0; }},
// The entry is registered under WM_CTLCOLORSTATIC. nCtlColor is 1 (CTLCOLOR_EDIT) when the message
// is WM_CTLCOLOREDIT and 6 (CTLCOLOR_STATIC) otherwise, and the brush OnCtlColor returns becomes
// the message's result.
#define ON_WM_CTLCOLOR() \
    {WM_CTLCOLORSTATIC, 0, 0, 0, [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return (LRESULT)AFX_THIS(w)->OnCtlColor((CDC*)wp, CWnd::FromHandle((HWND)lp), m == WM_CTLCOLOREDIT ? 1u : 6u); }},

// A message of the program's own (WM_USER + n): LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) \
    {(UINT)(msg), 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { return (LRESULT)AFX_THIS(w)->fn(wp, lp); }},

// Commands (menu items, buttons) and control notifications.
#define ON_COMMAND(id, fn) \
    {WM_COMMAND, 0u, (UINT)(id), (UINT)(id), [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->fn(); return 0; }},
// The handler gets the control id from LOWORD(wParam), so one method can serve the whole inclusive
// range; with 100 to 104, a click on 102 calls fn(102).
#define ON_COMMAND_RANGE(id, idLast, fn) \
    {WM_COMMAND, 0u, (UINT)(id), (UINT)(idLast), [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { AFX_THIS(w)->fn(LOWORD(wp)); return 0; }},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->fn(); return 0; }},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
// r starts at 0; the handler may set it through the pointer, and it becomes the message's result.
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; AFX_THIS(w)->fn((NMHDR*)lp, &r); return r; }},

// Notifications a control handles itself before its parent sees them. A reflected
// handler that returns TRUE (the _EX forms) or any plain reflected handler keeps the
// notification from the parent.
#define WM_REFLECT_BASE 0xBC00
// The result is TRUE whatever the handler does, so the parent never sees the notification.
#define ON_CONTROL_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM) -> LRESULT { AFX_THIS(w)->fn(); return TRUE; }},
// Whatever the handler writes to r is dropped; the result is always TRUE.
#define ON_NOTIFY_REFLECT(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; AFX_THIS(w)->fn((NMHDR*)lp, &r); return TRUE; }},
// The handler's own return value decides: TRUE keeps the notification from the parent, FALSE lets
// it through. r is dropped here too.
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0, [](CWnd* w, UINT, WPARAM, LPARAM lp) -> LRESULT { LRESULT r = 0; return AFX_THIS(w)->fn((NMHDR*)lp, &r); }},
// Reflected as message 0xBD38; CtlColor always receives 6, CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0, [](CWnd* w, UINT, WPARAM wp, LPARAM) -> LRESULT { return (LRESULT)AFX_THIS(w)->CtlColor((CDC*)wp, 6u); }},
