// The news-card wizard's resources: its window, the two banners and the program icon.
#include "afxctrl.h"
#include "afxres.h"
#include "resource.h"

using platform::BitmapResource;
using platform::Ctl;
using platform::DialogResource;
using platform::IconResource;

namespace {

constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPicture = SS_BITMAP | WS_VISIBLE;
constexpr DWORD kLockedEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_DISABLED | WS_VISIBLE;

// The wizard. Its font makes one dialog unit 1.5 pixels each way; the window is made
// 423 x 299 pixels inside at start. The banner of steps 2 and 3 waits to the right of the
// visible part until step 2 brings it to the top left in place of the first one.
const DialogResource kPravintDialog{
    IDD_PRAVINT_DIALOG, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "E卡通建立导航器", 0, 0,
    282, 199, "宋体", 9,
    {
        {Ctl::Static, IDC_BANNER_FIRST, "", 0, 0, 282, 36, kPicture, IDB_BANNER_FIRST},
        {Ctl::Static, IDC_BANNER_LATER, "", 300, 0, 282, 36, kPicture, IDB_BANNER_LATER},
        {Ctl::Button, IDC_STEP_TITLE, "第一步：选择新闻卡", 7, 40, 268, 76, BS_GROUPBOX | WS_VISIBLE},
        {Ctl::Button, IDC_SITE1, "晨光新闻", 16, 53, 60, 10, kRadio | WS_GROUP},
        {Ctl::Button, IDC_SITE2, "东方快讯", 80, 53, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE3, "城市日报", 144, 53, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE4, "商界周刊", 208, 53, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE5, "科技前沿", 16, 69, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE6, "体育天地", 80, 69, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE7, "财经频道", 144, 69, 60, 10, kRadio},
        {Ctl::Button, IDC_SITE8, "不选", 208, 69, 60, 10, kRadio},
        {Ctl::Static, IDC_PROMPT, "提示：", 16, 88, 252, 22, kText},
        {Ctl::Static, IDC_SUMMARY_LABEL, "简介：", 10, 124, 26, 9, kText},
        {Ctl::Edit, IDC_SITE_SUMMARY, "", 38, 122, 237, 12, kLockedEdit},
        {Ctl::Static, IDC_URL_LABEL, "网址：", 10, 142, 26, 9, kText},
        {Ctl::Edit, IDC_SITE_URL, "", 38, 140, 237, 12, kLockedEdit},
        {Ctl::Button, IDCANCEL, "&C 取消", 95, 176, 56, 15, kButton},
        {Ctl::Button, IDC_NEXT, "&N 下一步", 157, 176, 56, 15, kButton},
        {Ctl::Button, IDC_FINISH, "&Y 完成", 219, 176, 56, 15, kButton | WS_DISABLED},
    }};
AFX_RESOURCE(kPravintDialog);

// Our own artwork: two banner gradients and the program tile.
const BitmapResource kBannerFirst{IDB_BANNER_FIRST, 423, 54, RGB(0x2a, 0x6f, 0xc9), RGB(0xd6, 0xe7, 0xff), 423,
                                  {{RGB(0xff, 0xff, 0xff), "建立您的导航卡"}}};
AFX_RESOURCE(kBannerFirst);
const BitmapResource kBannerLater{IDB_BANNER_LATER, 423, 54, RGB(0x1f, 0x8a, 0x5c), RGB(0xd8, 0xf5, 0xe4), 423,
                                  {{RGB(0xff, 0xff, 0xff), "选择常用网站"}}};
AFX_RESOURCE(kBannerLater);
const IconResource kProgramIcon{IDR_MAINFRAME, 32, RGB(0x2a, 0x6f, 0xc9), RGB(0xff, 0xff, 0xff), "导"};
AFX_RESOURCE(kProgramIcon);

} // namespace
