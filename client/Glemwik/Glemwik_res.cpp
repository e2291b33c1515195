// The leave-a-message window's resources: the about box, the window, the icon and the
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

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Glemwik", "Glemwik 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window. Its font makes one dialog unit 1.5 pixels each way, so the template fills
// the 390 x 255 pixel client area the window is given at start: the recipient line, the
// text (Enter makes a new line) and the send button under it.
const DialogResource kGlemwikDialog{
    IDD_GLEMWIK_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "留言", 0, 0, 260, 170,
    "宋体", 9,
    {
        {Ctl::Static, IDC_RECIPIENT, "Static", 8, 8, 244, 10, kText},
        {Ctl::Edit, IDC_MESSAGE, "", 8, 22, 244, 122,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {Ctl::Button, IDC_FINISH, "完 成", 194, 150, 58, 15, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    }};
AFX_RESOURCE(kGlemwikDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0xd9, 0x77, 0x06), RGB(0xff, 0xff, 0xff), "留"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Glemwik(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
