// The day's account statement's resources: the about box, the window, the icon and the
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
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog =
    AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Osterbalk", "Osterbalk 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window. Its font makes one dialog unit 1.5 pixels each way, so the list is as wide
// as its five columns (506 pixels) and a scroll bar; under it what the selected payment
// bought, then each button with its total beside it, and "退出".
const DialogResource kOsterbalkDialog{
    IDD_OSTERBALK_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
    "帐务管理——当天收支情况", 0, 0, 360, 214, "宋体", 9,
    {
        {Ctl::ListView, IDC_STATEMENT_LIST, "", 7, 7, 346, 148,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Static, IDC_CONTENT_LABEL, "内容", 7, 163, 20, 10, kText},
        {Ctl::Edit, IDC_CONTENT, "", 30, 160, 323, 26,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_INCOME, "当天收入", 7, 193, 52, 15, kButton},
        {Ctl::Static, IDC_INCOME_TOTAL, "", 62, 196, 100, 10, kText},
        {Ctl::Button, IDC_EXPENSE, "当天支出", 165, 193, 52, 15, kButton},
        {Ctl::Static, IDC_EXPENSE_TOTAL, "", 220, 196, 90, 10, kText},
        {Ctl::Button, IDCANCEL, "退出", 313, 193, 40, 15, kButton},
    }};
AFX_RESOURCE(kOsterbalkDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x0f, 0x76, 0x6e), RGB(0xff, 0xff, 0xff), "帐"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Osterbalk(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
