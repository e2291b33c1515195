// The main client's own resources: the about box, the main window, the sign-in window,
// the tray menu, the three icons and the about string.
#include "DialogProgram.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;
using platform::MenuItemRes;
using platform::MenuResource;

namespace {

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Vornasil", "Vornasil 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The resident main window: no controls of its own; the workspace page fills it, so its
// client area is the page's frame (416 x 327 units: the page's pictures from its top right
// to its bottom band), whatever frame the desktop draws around it.
const DialogResource kMainDialog{
    IDD_VORNASIL_DIALOG, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER, "Vornasil", 0, 0, 416,
    327, "宋体", 9, {}};
AFX_RESOURCE(kMainDialog);

const DialogResource kLoginDialog{
    IDD_LOGIN_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_CENTER, "Dastra产品", 0, 0, 186, 62, "宋体", 9,
    {
        {Ctl::Edit, IDC_LOGIN_PROGRESS, "", 14, 12, 158, 14, ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {Ctl::Button, IDOK, "退出", 68, 38, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    }};
AFX_RESOURCE(kLoginDialog);

const MenuResource kTrayMenu{
    IDR_TRAY_MENU,
    {
        {0, "托盘",
         {
             {ID_MENU_SHOW_WINDOW, "显示窗口"},
             {0, nullptr},
             {ID_MENU_DO_NOT_DISTURB, "工作中，请勿打扰"},
             {ID_MENU_BACK_IN_FIVE, "对不起，请五分钟后再联系"},
             {ID_MENU_NO_REPLY, "无回复消息"},
             {ID_MENU_BACK_IN_HOURS, "对不起，请？小时后在联系......"},
             {ID_MENU_RESUME_TALK, "恢复正常对话"},
             {0, nullptr},
             {ID_MENU_HIDE_WINDOW, "隐藏窗口"},
             {IDCANCEL, "关闭"},
         }},
    }};
AFX_RESOURCE(kTrayMenu);

// Our own artwork: the program tile (online), the blink tile and the grey offline tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1f, 0x7a, 0x3c), RGB(0xff, 0xff, 0xff), "V"};
AFX_RESOURCE(kProgramIcon);
const IconResource kBlinkIcon{IDI_TRAY_BLINK, 32, RGB(0xe8, 0x8a, 0x12), RGB(0xff, 0xff, 0xff), "信"};
AFX_RESOURCE(kBlinkIcon);
const IconResource kOfflineIcon{IDI_OFFLINE, 32, RGB(0x8c, 0x8c, 0x8c), RGB(0xf0, 0xf0, 0xf0), "V"};
AFX_RESOURCE(kOfflineIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Vornasil(&A)..."}});

} // namespace
