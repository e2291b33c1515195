// The local settings window's resources: the about box, the window, the icon and the
// strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPageEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Hoskandel", "Hoskandel 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window. Its font makes one dialog unit 1.5 pixels each way, so the template fills
// the 420 x 375 pixel client area the window is given at start: the options, one a line
// with its box on the right, the home pages under them, and the two buttons at the foot.
const DialogResource kHoskandelDialog{
    IDD_HOSKANDEL_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "系统设置", 0, 0, 280, 250,
    "宋体", 9,
    {
        {Ctl::Button, IDC_STATIC, "系统设置", 7, 5, 266, 140, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "1、自动刷新在线状态。", 16, 20, 180, 10, kText},
        {Ctl::Button, IDC_AUTO_REFRESH, "是", 205, 18, 55, 12, kCheck | WS_GROUP},
        {Ctl::Static, IDC_STATIC, "2、打开灯光提示。", 16, 36, 180, 10, kText},
        {Ctl::Button, IDC_KEYBOARD_LIGHT, "打开", 205, 34, 55, 12, kCheck},
        {Ctl::Static, IDC_STATIC, "3、打开声音提示。", 16, 52, 180, 10, kText},
        {Ctl::Button, IDC_SOUND, "打开", 205, 50, 55, 12, kCheck},
        {Ctl::Static, IDC_STATIC, "4、打开闪动标签提示。", 16, 68, 180, 10, kText},
        {Ctl::Button, IDC_TRAY_FLASH, "打开", 205, 66, 55, 12, kCheck},
        {Ctl::Static, IDC_STATIC, "5、在线隐身。", 16, 84, 180, 10, kText},
        {Ctl::Button, IDC_INVISIBLE, "是", 205, 82, 55, 12, kCheck},
        {Ctl::Static, IDC_STATIC, "6、启动后直接进入小图标状态。", 16, 100, 180, 10, kText},
        {Ctl::Button, IDC_START_IN_TRAY, "采用", 205, 98, 55, 12, kCheck},
        {Ctl::Static, IDC_STATIC, "7、取消“记住密码”自动进入系统（更换其它", 16, 116, 185, 10, kText},
        {Ctl::Static, IDC_STATIC, "ID登入时必须取消）", 28, 128, 170, 10, kText},
        {Ctl::Button, IDC_FORGET_SIGN_IN, "取消", 205, 120, 55, 12, kCheck},

        {Ctl::Button, IDC_STATIC, "主页设置", 7, 150, 266, 70, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Button, IDC_EDIT_HOME_PAGES, "设置", 16, 163, 60, 12, kCheck | WS_GROUP},
        {Ctl::Button, IDC_SAVE_HOME_PAGES, "完成", 205, 162, 55, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "我的主页", 16, 183, 40, 10, kText},
        {Ctl::Edit, IDC_OWN_HOME_PAGE, "", 60, 181, 200, 13, kPageEdit},
        {Ctl::Static, IDC_STATIC, "公司主页", 16, 201, 40, 10, kText},
        {Ctl::Edit, IDC_COMPANY_HOME_PAGE, "", 60, 199, 200, 13, kPageEdit},

        {Ctl::Button, IDOK, "设置完成", 150, 228, 60, 15, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDCANCEL, "取消", 215, 228, 58, 15, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kHoskandelDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x0f, 0x76, 0x6e), RGB(0xff, 0xff, 0xff), "设"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Hoskandel(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
