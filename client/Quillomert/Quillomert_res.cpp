// The quick card publisher's resources: the about box, the form, the icon and the strings.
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
constexpr DWORD kLineEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Quillomert", "Quillomert 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The form. Its font makes one dialog unit 1.5 pixels each way, so the template fills the
// 423 x 359 pixel client area the window is given at start: the title line, then a
// labelled row per entry, the two toggles under the content's label, and the buttons.
const DialogResource kQuillomertDialog{
    IDD_QUILLOMERT_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "E卡制作中心", 0, 0,
    282, 239, "宋体", 9,
    {
        {Ctl::Static, IDC_TITLE_LINE, "", 120, 6, 158, 9, SS_RIGHT | WS_VISIBLE},
        {Ctl::Static, IDC_STATIC, "简  称：", 6, 24, 34, 9, kText},
        {Ctl::Edit, IDC_KEYWORD, "", 42, 22, 66, 13, kLineEdit},
        {Ctl::Static, IDC_HINT, "", 112, 24, 166, 9, kText},
        {Ctl::Static, IDC_STATIC, "简  介：", 6, 42, 34, 9, kText},
        {Ctl::Edit, IDC_SUBJECT, "", 42, 40, 236, 13, kLineEdit},
        {Ctl::Static, IDC_STATIC, "内  容：", 6, 60, 34, 9, kText},
        {Ctl::Edit, IDC_CONTENT, "", 42, 58, 236, 118,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_SHOW_EXAMPLE, "看 举 例", 4, 96, 36, 14, kButton},
        {Ctl::Button, IDC_USE_TEMPLATE, "用 模 板", 4, 116, 36, 14, kButton},
        {Ctl::Static, IDC_STATIC, "网  页：", 6, 184, 34, 9, kText},
        {Ctl::Edit, IDC_WEB_PAGE, "", 42, 182, 236, 13, kLineEdit},
        {Ctl::Static, IDC_STATIC, "有效期：", 6, 202, 34, 9, kText},
        {Ctl::Edit, IDC_VALIDITY, "", 42, 200, 40, 13, kLineEdit},
        {Ctl::Static, IDC_STATIC, "小时", 86, 202, 20, 9, kText},
        {Ctl::Button, IDC_PUBLISH, "&S 发布", 154, 218, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDCANCEL, "&C 退出", 220, 218, 58, 16, kButton},
    }};
AFX_RESOURCE(kQuillomertDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x2e, 0x7d, 0x32), RGB(0xff, 0xff, 0xff), "卡"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Quillomert(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
