// The card centre's resources: the about box, the centre's window, its icons, the button
// column's background and the strings.
#include "DialogProgram.h"
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::BitmapResource;
using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kPicture = SS_BITMAP | WS_VISIBLE;
constexpr DWORD kCardEdit = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kContactEdit =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

const DialogResource kAboutDialog = AboutBoxResource(IDD_ABOUTBOX, IDC_ABOUT_VERSION, IDR_MAINFRAME, "关于 plimb", "plimb 1.0 版");
AFX_RESOURCE(kAboutDialog);

// The centre. Its font makes one dialog unit 1.5 pixels each way; the window shows only
// the top left of the template: 448 x 273 pixels (the card text and the button column)
// or 448 x 429 (the contact text below them). The conversation lines wait right of the
// visible part until a conversation moves them over the card text.
const DialogResource kCentreDialog{
    IDD_PLIMB_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "plimb互动中心", 0, 0, 299,
    287, "宋体", 9,
    {
        {Ctl::Button, IDC_DETAILS, "", 3, 3, 17, 17, kButton},
        {Ctl::Static, IDC_PUBLISHER, "", 26, 8, 188, 10, kText},
        {Ctl::Edit, IDC_CARD_TEXT, "", 0, 23, 217, 159, kCardEdit},
        {Ctl::Edit, IDC_CONTACT_TEXT, "", 0, 184, 297, 101, kContactEdit},
        {Ctl::Button, IDC_TALK_NOW, "立即对话", 229, 30, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDC_LEAVE_MESSAGE, "留  言", 229, 52, 58, 16, kButton},
        {Ctl::Button, IDC_SEND_FILE, "文件传送", 229, 74, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDC_ADD_FRIEND, "加为好友", 229, 96, 58, 16, kButton},
        {Ctl::Button, IDC_OPEN_WEB_PAGE, "打开网页", 229, 118, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDC_SHOW_CHAT, "显示对话", 229, 140, 58, 16, kButton | WS_DISABLED},
        {Ctl::Button, IDC_CHAT_MODE, "对话模式", 229, 162, 58, 16, kButton | WS_DISABLED},
        {Ctl::Static, 1012, "", 304, 24, 217, 10, kText},
        {Ctl::Static, 1013, "", 304, 33, 217, 11, kText},
        {Ctl::Static, 1014, "", 304, 43, 217, 11, kText},
        {Ctl::Static, 1015, "", 304, 53, 217, 11, kText},
        {Ctl::Static, 1016, "", 304, 63, 217, 11, kText},
        {Ctl::Static, 1017, "", 304, 73, 217, 11, kText},
        {Ctl::Static, 1018, "", 304, 83, 217, 11, kText},
        {Ctl::Static, 1019, "", 304, 93, 217, 11, kText},
        {Ctl::Static, 1020, "", 304, 103, 217, 11, kText},
        {Ctl::Static, 1021, "", 304, 113, 217, 11, kText},
        {Ctl::Static, 1022, "", 304, 123, 217, 11, kText},
        {Ctl::Static, 1023, "", 304, 133, 217, 11, kText},
        {Ctl::Static, 1024, "", 304, 143, 217, 11, kText},
        {Ctl::Static, 1025, "", 304, 153, 217, 11, kText},
        {Ctl::Static, 1026, "", 304, 163, 217, 11, kText},
        {Ctl::Static, 1027, "", 304, 173, 217, 10, kText},
        {Ctl::Static, IDC_STATIC, "", 217, 0, 82, 287, kPicture, IDB_BUTTON_COLUMN},
    }};
AFX_RESOURCE(kCentreDialog);

// Our own artwork: the program tile, the details toggle's "more" and "less" arrows and
// the button column's gradient.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x2a, 0x6f, 0xc9), RGB(0xff, 0xff, 0xff), "互"};
AFX_RESOURCE(kProgramIcon);
const IconResource kDetailsMore{IDI_DETAILS_MORE, 16, RGB(0xd6, 0xe7, 0xff), RGB(0x1f, 0x4e, 0x9a), "↓"};
AFX_RESOURCE(kDetailsMore);
const IconResource kDetailsLess{IDI_DETAILS_LESS, 16, RGB(0xd6, 0xe7, 0xff), RGB(0x1f, 0x4e, 0x9a), "↑"};
AFX_RESOURCE(kDetailsLess);
const BitmapResource kButtonColumn{IDB_BUTTON_COLUMN, 123, 430, RGB(0x9c, 0xc2, 0xf2), RGB(0xee, 0xf5, 0xff)};
AFX_RESOURCE(kButtonColumn);

AFX_RESOURCE({{IDS_ABOUTBOX, "关于 plimb(&A)..."},
              {IDS_SOCKETS_FAILED, "Windows 通信端口初始化失败。"},
              {IDS_DETAILS_TIP, "查看详细信息"}});

} // namespace
