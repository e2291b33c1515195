// The three-step card wizard's resources: the about box, the wizard's window, the icon
// and the strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Dulcament", "Dulcament 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The wizard. Its font makes one dialog unit 1.5 pixels each way; the window is given a
// client area of 423 x 299 pixels at start. The information panel fills the top, the
// step box the middle and the two step buttons the bottom; the step-1 controls stand
// where the step shows them, those of steps 2 and 3 wait, disabled, far below the
// visible part until their step moves them in.
const DialogResource kWizardDialog{
    IDD_DULCAMENT_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "E卡导航制作中心", 0, 0,
    282, 199, "宋体", 9,
    {
        {Ctl::Edit, IDC_INFO, "", 3, 3, 276, 97,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_VISIBLE},
        {Ctl::Button, IDC_STEP_TITLE, "第一步：输入关键字、主题", 20, 101, 244, 76, BS_GROUPBOX | WS_VISIBLE},
        // Step 1.
        {Ctl::Static, IDC_KEYWORD_LABEL, "关键字：", 50, 117, 34, 8, kText},
        {Ctl::Edit, IDC_KEYWORD, "", 84, 115, 70, 13, kEdit},
        {Ctl::Static, IDC_SUBJECT_LABEL, "主  题：", 50, 133, 34, 8, kText},
        {Ctl::Edit, IDC_SUBJECT, "", 84, 131, 170, 13, kEdit},
        // Steps 1 and 3.
        {Ctl::Static, IDC_RULE, "", 50, 148, 204, 1, SS_GRAYRECT | WS_VISIBLE},
        {Ctl::Static, IDC_HINT, "提示", 50, 153, 207, 20, kText},
        // Step 2.
        {Ctl::Static, IDC_CONTENT_LABEL, "内  容：", 200, 733, 34, 8, kText | WS_DISABLED},
        {Ctl::Edit, IDC_CONTENT, "", 200, 800, 193, 57,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE | WS_DISABLED},
        // Step 3.
        {Ctl::Static, IDC_VALIDITY_LABEL, "有效期：", 67, 533, 34, 8, kText | WS_DISABLED},
        {Ctl::Edit, IDC_VALIDITY, "", 200, 533, 38, 13, kEdit | WS_DISABLED},
        {Ctl::Static, IDC_HOURS_LABEL, "小时", 125, 533, 16, 8, kText},
        {Ctl::Static, IDC_WEB_PAGE_LABEL, "网  页：", 200, 1000, 34, 8, kText | WS_DISABLED},
        {Ctl::Edit, IDC_WEB_PAGE, "", 200, 1067, 170, 13, kEdit | WS_DISABLED},
        // The step buttons: both wait for the hand-over.
        {Ctl::Button, IDC_PREVIOUS, "上一步", 140, 179, 50, 14, kButton | WS_DISABLED},
        {Ctl::Button, IDC_NEXT, "下一步", 200, 179, 50, 14, kButton | WS_DISABLED},
    }};
AFX_RESOURCE(kWizardDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x2e, 0x8b, 0x57), RGB(0xff, 0xff, 0xff), "导"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Dulcament(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
