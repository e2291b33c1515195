// The file receiver's resources: the about box, the window, the icon and the strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

const DialogResource kAboutDialog =
    AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Rendusko", "Rendusko 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window: one line, the progress row growing as ">" characters to the left of the
// close button. With the template's font a dialog unit is 1.5 pixels each way, so the
// 173 x 21 units fill the client area the window is given at start.
const DialogResource kRenduskoDialog{
    IDD_RENDUSKO_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "正在接收...", 0, 0, 173,
    21, "宋体", 9,
    {
        {Ctl::Static, IDC_PROGRESS, "", 0, 4, 148, 13, SS_LEFT | WS_VISIBLE},
        {Ctl::Button, IDCANCEL, "取消", 150, 4, 23, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kRenduskoDialog);

// Our own artwork: the program tile with the character for receiving.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1f, 0x7a, 0x4d), RGB(0xff, 0xff, 0xff), "收"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Rendusko(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
