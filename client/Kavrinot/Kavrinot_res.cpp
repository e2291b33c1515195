// The file sender's resources: the window, the icons and the strings.
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

// The window: a thin bar, the progress row of ">" on the left growing towards the
// cancel button on the right.
const DialogResource kKavrinotDialog{
    IDD_KAVRINOT_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "正在发送...", 0, 0, 171,
    21, "宋体", 9,
    {
        {Ctl::Static, IDC_PROGRESS_ROW, "", 0, 4, 147, 14, SS_LEFT | WS_VISIBLE},
        {Ctl::Button, IDCANCEL, "取消", 148, 4, 23, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kKavrinotDialog);

// Our own artwork: the program tile, and its small form for the title bar.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1f, 0x5f, 0xa8), RGB(0xff, 0xff, 0xff), "传"};
AFX_RESOURCE(kProgramIcon);
const IconResource kSmallIcon{IDI_SMALL, 16, RGB(0x1f, 0x5f, 0xa8), RGB(0xff, 0xff, 0xff), "传"};
AFX_RESOURCE(kSmallIcon);

AFX_RESOURCE({{IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
