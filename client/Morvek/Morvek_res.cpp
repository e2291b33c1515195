// The flash player's resources: the about box, the player window, the full-screen
// window, the zoom menu, the icon and the strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxflash.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;
using platform::MenuResource;

namespace {

const DialogResource kAboutDialog =
    AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Morvek", "Morvek 1.0 版");
AFX_RESOURCE(kAboutDialog);

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

// The player: the movie on top, its two buttons under it, then the comment log and the
// two buttons of the full layout, which the "start" layout's height leaves out of view.
const DialogResource kMorvekDialog{
    IDD_MORVEK_DIALOG,
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
    "Dastra——flash简易播放器",
    0,
    0,
    270,
    333,
    "宋体",
    9,
    {
        {Ctl::Flash, IDC_FLASH, CLSID_SHOCKWAVE_FLASH, 0, 0, 269, 162, WS_VISIBLE},
        {Ctl::Button, IDC_NEWS, "新   闻", 42, 163, 70, 14, kButton | WS_DISABLED},
        {Ctl::Button, IDC_BROADBAND, "宽 带 娱 乐", 155, 163, 70, 14, kButton | WS_DISABLED},
        {Ctl::Edit, IDC_COMMENT_LOG, "", 0, 178, 269, 79,
         ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_RECORD, "记录", 206, 265, 28, 14, kButton},
        {Ctl::Button, IDC_TALK, "对话", 236, 265, 28, 14, kButton},
    }};
AFX_RESOURCE(kMorvekDialog);

// The full-screen window: a caption bar without a system menu over the movie, which its
// size handling stretches over the whole client area.
const DialogResource kMaxDialog{IDD_MAX_DIALOG,
                                DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                "",
                                0,
                                0,
                                187,
                                108,
                                "System",
                                10,
                                {
                                    {Ctl::Flash, IDC_FLASH, CLSID_SHOCKWAVE_FLASH, 0, 0, 187, 107, WS_VISIBLE},
                                }};
AFX_RESOURCE(kMaxDialog);

const MenuResource kZoomMenu{IDR_ZOOM_MENU, {{0, "zoom", {{ID_ZOOM_ENLARGE, "放大"}, {ID_ZOOM_SHRINK, "缩小"}}}}};
AFX_RESOURCE(kZoomMenu);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x6b, 0x21, 0xa8), RGB(0xff, 0xff, 0xff), "播"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Morvek(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
