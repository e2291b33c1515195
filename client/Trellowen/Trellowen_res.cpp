// The message manager's resources: the about box, the manager's window, the icon and the
// strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Trellowen", "Trellowen 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The manager: the message fills the window above one row of four buttons. Delete and
// add-as-friend wait until a message has been read.
const DialogResource kManagerDialog{
    IDD_TRELLOWEN_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "Plimb留言管理器", 0,
    0, 262, 176, "宋体", 9,
    {
        {Ctl::Edit, IDC_VIEW, "", 7, 7, 248, 138,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_REPLY, "回复留言", 7, 153, 56, 16, kButton},
        {Ctl::Button, IDC_ADD_FRIEND, "加为好友", 71, 153, 56, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDC_DELETE, "删  除", 135, 153, 56, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDCANCEL, "退  出", 199, 153, 56, 16, kButton},
    }};
AFX_RESOURCE(kManagerDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0xc0, 0x5a, 0x1e), RGB(0xff, 0xff, 0xff), "留"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Trellowen(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
