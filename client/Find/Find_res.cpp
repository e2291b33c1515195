// The find-a-member window's resources: the about box, the window, the icon and the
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
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 Find", "Find 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The window: the two boxes with their labels, the scope below them and the search
// button at the foot. The scope's group runs from "在线用户" to the button, which starts
// the next group, so the first radio's index is the scope. There is no cancel button:
// Escape and the close box close the window.
const DialogResource kFindDialog{
    IDD_FIND_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "查找用户", 0, 0, 190, 102,
    "宋体", 9,
    {
        {Ctl::Static, IDC_MEMBER_ID_LABEL, "通过对方的ID号码", 10, 12, 72, 10, kText},
        {Ctl::Edit, IDC_MEMBER_ID, "", 84, 10, 56, 12, kEdit},
        {Ctl::Static, IDC_NAME_LABEL, "通过对方的姓名", 10, 30, 72, 10, kText},
        {Ctl::Edit, IDC_NAME, "", 84, 28, 96, 12, kEdit},
        {Ctl::Button, IDC_SCOPE_FRAME, "查找范围", 7, 46, 176, 26, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Button, IDC_RADIO_ONLINE, "在线用户", 20, 57, 60, 10, kRadio | WS_GROUP},
        {Ctl::Button, IDC_RADIO_ALL, "所有用户", 100, 57, 60, 10, kRadio},
        {Ctl::Button, IDOK, "查找", 70, 80, 50, 15, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP},
    }};
AFX_RESOURCE(kFindDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x1d, 0x6f, 0xa5), RGB(0xff, 0xff, 0xff), "查"};
AFX_RESOURCE(kProgramIcon);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 Find(&A)..."}, {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"}});

} // namespace
