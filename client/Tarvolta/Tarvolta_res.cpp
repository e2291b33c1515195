// The favourites card editor's resources: the about box, the editor, the icon and the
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

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Tarvolta", "Tarvolta 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The editor: the two edits with their labels inside a frame on the left, the buttons
// stacked on the right with help at the top, save below it and close at the bottom.
const DialogResource kTarvoltaDialog{
    IDD_TARVOLTA_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "收藏卡", 0, 0, 272,
    157, "宋体", 9,
    {
        {Ctl::Button, IDC_STATIC, "", 7, 4, 200, 146, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "请输入网站介绍（如新闻网站）", 15, 15, 184, 9, kText},
        {Ctl::Edit, IDC_DESCRIPTION, "", 15, 27, 184, 82,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "请输入网址（如www.xinwen.example）", 15, 117, 184, 9, kText},
        {Ctl::Edit, IDC_WEB_ADDRESS, "", 15, 129, 184, 13,
         ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_SITE_HELP, "&H 帮 助", 215, 10, 50, 16, kButton},
        {Ctl::Button, IDC_SAVE, "&S 保 存", 215, 32, 50, 16, kButton},
        {Ctl::Button, IDCANCEL, "&C 退 出", 215, 134, 50, 16, kButton},
    }};
AFX_RESOURCE(kTarvoltaDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0xc2, 0x5b, 0x12), RGB(0xff, 0xff, 0xff), "藏"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Tarvolta(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
