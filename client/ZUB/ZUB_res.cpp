// The update shell's resources: the about box, the window, its picture, the icon and the
// strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::BitmapCell;
using platform::BitmapResource;
using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

const DialogResource kAboutDialog =
    AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 ZUB", "ZUB 1.0 版");
AFX_RESOURCE(kAboutDialog);

constexpr DWORD kReadOnlyCounter = ES_CENTER | ES_READONLY | WS_VISIBLE | WS_BORDER;

// The window: the picture in a group box, under it the network test's countdown, the
// download's percent and the exit button.
const DialogResource kZubDialog{
    IDD_ZUB_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "ZUB升级窗口", 0, 0, 205, 147,
    "楷体_GB2312", 9,
    {
        {Ctl::Button, IDC_STATIC, "[网络测试/系统升级]", 0, 4, 205, 143, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Static, IDC_PICTURE, "", 18, 15, 166, 107, SS_BITMAP | WS_VISIBLE, IDB_ZUB_PICTURE},
        {Ctl::Static, IDC_STATIC, "网络测试：", 9, 129, 42, 10, SS_LEFT | WS_VISIBLE},
        {Ctl::Edit, IDC_SECONDS, "", 52, 131, 12, 12, kReadOnlyCounter},
        {Ctl::Static, IDC_STATIC, "秒", 70, 129, 10, 10, SS_LEFT | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "升级进度：", 101, 129, 42, 10, SS_LEFT | WS_VISIBLE},
        {Ctl::Edit, IDC_PERCENT, "", 143, 131, 14, 12, kReadOnlyCounter},
        {Ctl::Static, IDC_STATIC, "%", 159, 128, 8, 10, SS_LEFT | WS_VISIBLE},
        {Ctl::Button, IDCANCEL, "退出", 170, 128, 28, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kZubDialog);

// Our own artwork: a sky gradient carrying the words for a system update.
const BitmapResource kPicture{IDB_ZUB_PICTURE, 248, 160, RGB(0x3b, 0x7d, 0xd8), RGB(0xe8, 0xf2, 0xff), 62,
                              {{RGB(0xff, 0xff, 0xff), "系"},
                               {RGB(0xff, 0xff, 0xff), "统"},
                               {RGB(0xff, 0xf0, 0x9a), "升"},
                               {RGB(0xff, 0xf0, 0x9a), "级"}}};
AFX_RESOURCE(kPicture);

const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x2f, 0x6d, 0xb5), RGB(0xff, 0xff, 0xff), "升"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 ZUB(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
