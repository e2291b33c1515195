// The new-message notifier's resources: its window and the program icon.
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;

// The notice: the text on top, the choice of interval below it, the close button at the
// foot. Button 2 is the window's close action, so that every way of closing it but Enter
// reports the interval.
const DialogResource kPondreloDialog{
    IDD_PONDRELO_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, "Plimb留言信息提示", 0, 0, 196, 118,
    "宋体", 9,
    {
        {Ctl::Edit, IDC_NOTICE, "", 7, 7, 182, 30, ES_CENTER | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_VISIBLE},
        {Ctl::Button, IDC_INTERVAL_GROUP, "提示间隔：", 7, 42, 182, 28, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Button, IDC_RADIO_INSTANT, "即时", 14, 54, 36, 10, kRadio | WS_GROUP},
        {Ctl::Button, IDC_RADIO_30, "30分钟", 56, 54, 42, 10, kRadio},
        {Ctl::Button, IDC_RADIO_60, "60分钟", 102, 54, 42, 10, kRadio},
        {Ctl::Button, IDC_RADIO_720, "12小时", 146, 54, 40, 10, kRadio},
        {Ctl::Static, IDC_SEPARATOR, "", 7, 76, 182, 1, SS_SUNKEN | WS_VISIBLE},
        {Ctl::Static, IDC_INTERVAL_HINT, "提示间隔：系统自动检测新留言的周期。", 7, 82, 182, 10, kText},
        {Ctl::Button, IDCANCEL, "确  定", 73, 97, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP},
    }};
AFX_RESOURCE(kPondreloDialog);

// Our own artwork: the program tile.
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0xe0, 0x7a, 0x1f), RGB(0xff, 0xff, 0xff), "留"};
AFX_RESOURCE(kProgramIcon);

} // namespace
