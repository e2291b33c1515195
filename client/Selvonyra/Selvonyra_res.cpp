// The profile update window's resources: the about box, the window, the icon and the
// strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kLabel = SS_RIGHT | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog =
    AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Selvonyra", "Selvonyra 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window. Its font makes one dialog unit 1.5 pixels each way, so the template fills
// the 500 x 390 pixel client area the window is given at start: the profile in a frame
// (ID and city shown, not edited), the privacy choice, the password frame with both
// boxes masked and closed until "更新" is ticked, the status line and the three buttons.
// "更新/退出" opens only once the hub has confirmed a save.
const DialogResource kSelvonyraDialog{
    IDD_SELVONYRA_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "资料更新", 0, 0, 333,
    260, "宋体", 9,
    {
        {Ctl::Button, IDC_STATIC, "注册资料", 7, 4, 319, 140, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "ID", 13, 18, 30, 10, kLabel},
        {Ctl::Edit, IDC_MEMBER_ID, "", 47, 16, 105, 13, kEdit | WS_DISABLED},
        {Ctl::Static, IDC_STATIC, "城市", 170, 18, 30, 10, kLabel},
        {Ctl::Edit, IDC_CITY, "", 204, 16, 112, 13, kEdit | WS_DISABLED},
        {Ctl::Static, IDC_STATIC, "姓名", 13, 36, 30, 10, kLabel},
        {Ctl::Edit, IDC_NAME, "", 47, 34, 105, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "电话", 170, 36, 30, 10, kLabel},
        {Ctl::Edit, IDC_PHONE, "", 204, 34, 112, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "公司", 13, 54, 30, 10, kLabel},
        {Ctl::Edit, IDC_COMPANY, "", 47, 52, 269, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "地址", 13, 72, 30, 10, kLabel},
        {Ctl::Edit, IDC_ADDRESS, "", 47, 70, 269, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "MAIL", 13, 90, 30, 10, kLabel},
        {Ctl::Edit, IDC_MAIL, "", 47, 88, 105, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "网址", 170, 90, 30, 10, kLabel},
        {Ctl::Edit, IDC_WEB, "", 204, 88, 112, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "备注", 13, 108, 30, 10, kLabel},
        {Ctl::Edit, IDC_REMARK, "", 47, 106, 269, 13, kEdit},
        {Ctl::Static, IDC_STATIC, "资料", 13, 127, 30, 10, kLabel},
        {Ctl::Button, IDC_PRIVATE, "私人", 47, 125, 50, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_PUBLIC, "公开", 104, 125, 50, 12, BS_AUTORADIOBUTTON | WS_VISIBLE},
        {Ctl::Button, IDC_STATIC, "更新安全设置", 7, 150, 319, 52, BS_GROUPBOX | WS_VISIBLE | WS_GROUP},
        {Ctl::Button, IDC_CHANGE_PASSWORD, "更新", 15, 164, 40, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "用户密码：", 60, 166, 45, 10, kLabel},
        {Ctl::Edit, IDC_PASSWORD, "", 109, 164, 70, 13, kEdit | ES_PASSWORD | WS_DISABLED},
        {Ctl::Static, IDC_STATIC, "密码确认：", 60, 184, 45, 10, kLabel},
        {Ctl::Edit, IDC_PASSWORD_AGAIN, "", 109, 182, 70, 13, kEdit | ES_PASSWORD | WS_DISABLED},
        {Ctl::Static, IDC_STATIC, "（重复“用户密码”）", 185, 184, 100, 10, kText},
        {Ctl::Edit, IDC_STATUS, "", 7, 210, 319, 13, kEdit},
        {Ctl::Button, IDC_SAVE, "保存", 135, 234, 58, 16, kButton},
        {Ctl::Button, IDOK, "更新/退出", 201, 234, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDCANCEL, "退出", 267, 234, 58, 16, kButton},
    }};
AFX_RESOURCE(kSelvonyraDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1d, 0x6f, 0x42), RGB(0xff, 0xff, 0xff), "资"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Selvonyra(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
