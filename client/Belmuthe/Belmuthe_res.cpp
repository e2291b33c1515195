// The group description viewer's resources: the about box, the window, the icon and the
// strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Belmuthe", "Belmuthe 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window: the description fills it above the one button.
const DialogResource kBelmutheDialog{
    IDD_BELMUTHE_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "群组介绍", 0, 0, 254, 183, "宋体", 9,
    {
        {Ctl::Edit, IDC_GROUP_TEXT, "", 0, 0, 253, 158,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDOK, "确定", 100, 162, 50, 17, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kBelmutheDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x0e, 0x74, 0x90), RGB(0xff, 0xff, 0xff), "群"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Belmuthe(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
