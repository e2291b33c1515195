// Resources as data: dialog templates, menus, strings, icons and bitmaps. Each program
// keeps its resources in one source file and registers them with AFX_RESOURCE, the way a
// resource script is compiled into the program.
#pragma once

#include <initializer_list>
#include <vector>

#include "afxtypes.h"

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TOOLWINDOW 0x00000080L
#define DS_MODALFRAME 0x80L
#define DS_SETFONT 0x40L
#define DS_CENTER 0x0800L

// Button styles.
#define BS_PUSHBUTTON 0x0L
#define BS_DEFPUSHBUTTON 0x1L
#define BS_CHECKBOX 0x2L
#define BS_AUTOCHECKBOX 0x3L
#define BS_RADIOBUTTON 0x4L
#define BS_GROUPBOX 0x7L
#define BS_AUTORADIOBUTTON 0x9L
#define BS_OWNERDRAW 0xBL
#define BS_TYPEMASK 0xFL
#define BS_LEFT 0x100L
#define BS_RIGHT 0x200L
#define BS_CENTER 0x300L
#define BS_MULTILINE 0x2000L
#define BS_FLAT 0x8000L

// Edit styles.
#define ES_LEFT 0x0L
#define ES_CENTER 0x1L
#define ES_RIGHT 0x2L
#define ES_MULTILINE 0x4L
#define ES_PASSWORD 0x20L
#define ES_AUTOVSCROLL 0x40L
#define ES_AUTOHSCROLL 0x80L
#define ES_READONLY 0x800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// Static styles.
#define SS_LEFT 0x0L
#define SS_CENTER 0x1L
#define SS_RIGHT 0x2L
#define SS_ICON 0x3L
#define SS_BITMAP 0xEL
#define SS_TYPEMASK 0x1FL
#define SS_NOTIFY 0x100L
#define SS_CENTERIMAGE 0x200L
#define SS_SUNKEN 0x1000L

// Combo box styles.
#define CBS_SIMPLE 0x1L
#define CBS_DROPDOWN 0x2L
#define CBS_DROPDOWNLIST 0x3L
#define CBS_AUTOHSCROLL 0x40L
#define CBS_SORT 0x100L

// List-view styles.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_NOSCROLL 0x2000
#define LVS_EDITLABELS 0x0200
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

namespace platform {

// The kinds of control a dialog template can hold. A Flash item names the hosted
// control's class identifier as its text (afxflash.h).
enum class Ctl { Button, Edit, Static, ComboBox, ListView, Flash };

// One control of a dialog template; position and size in dialog units.
struct DlgItem {
    Ctl kind;
    int id;
    const char* text;
    int x, y, cx, cy;
    DWORD style;
    // For a picture static: the bitmap or icon resource id it shows.
    UINT image = 0;
};

// A dialog template: the window's style, caption, size in dialog units, font and controls.
struct DialogResource {
    UINT id;
    DWORD style;
    const char* caption;
    int x, y, cx, cy;
    const char* font;
    int pointSize;
    std::vector<DlgItem> items;
};

// One menu item; a non-empty sub list makes it a pop-up, a null text a separator.
struct MenuItemRes {
    UINT id;
    const char* text;
    std::vector<MenuItemRes> sub = {};
};

// A menu resource: its top-level items (the pop-ups, for context menus).
struct MenuResource {
    UINT id;
    std::vector<MenuItemRes> items;
};

struct StringResource {
    UINT id;
    const char* text;
};

// Our own artwork: an icon is a rounded tile of one colour with a short glyph on it.
struct IconResource {
    UINT id;
    int size;
    COLORREF back;
    COLORREF fore;
    const char* glyph;
};

// A bitmap: a vertical gradient, optionally cut into cells of cellWidth pixels each
// carrying a coloured glyph (image lists are made from such strips).
struct BitmapCell {
    COLORREF color;
    const char* glyph;
};
struct BitmapResource {
    UINT id;
    int cx, cy;
    COLORREF top;
    COLORREF bottom;
    int cellWidth = 0;
    std::vector<BitmapCell> cells = {};
};

// Registration, done by static objects in the program's resource source.
struct ResourceRegistrar {
    ResourceRegistrar(const DialogResource& r);
    ResourceRegistrar(const MenuResource& r);
    ResourceRegistrar(std::initializer_list<StringResource> strings);
    ResourceRegistrar(const IconResource& r);
    ResourceRegistrar(const BitmapResource& r);
};

const DialogResource* FindDialogResource(UINT id);
const MenuResource* FindMenuResource(UINT id);
const char* FindStringResource(UINT id);
const IconResource* FindIconResource(UINT id);
const BitmapResource* FindBitmapResource(UINT id);

} // namespace platform

#define AFX_RES_CAT2(a, b) a##b
#define AFX_RES_CAT(a, b) AFX_RES_CAT2(a, b)
// Registers one resource (or a list of strings) with the running program.
#define AFX_RESOURCE(...) static const platform::ResourceRegistrar AFX_RES_CAT(afxRes_, __LINE__)(__VA_ARGS__)
