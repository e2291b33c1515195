// A template naming the Flash control in a program that does not link the control's
// library: the dialog still opens, with an empty area in the control's place.
#include <gtest/gtest.h>

#include "afxdlg.h"
#include "afxflash.h"
#include "afxres.h"
#include "testdesktop.h"

namespace {

using platform::Ctl;

#define IDD_NO_FLASH 9620

AFX_RESOURCE(platform::DialogResource{IDD_NO_FLASH, WS_POPUP | WS_CAPTION | WS_VISIBLE, "movie", 0, 0, 120, 90, "宋体", 9,
                                      {{Ctl::Flash, 1000, CLSID_SHOCKWAVE_FLASH, 0, 0, 120, 60, WS_VISIBLE},
                                       {Ctl::Button, IDOK, "OK", 40, 66, 40, 14, WS_VISIBLE | BS_DEFPUSHBUTTON}}});

TEST(FlashAbsentTest, TemplateOpensWithAnEmptyAreaForTheControl)
{
    platform::TestDesktop desktop;
    CDialog dlg(IDD_NO_FLASH);
    ASSERT_TRUE(dlg.Create(IDD_NO_FLASH));
    CWnd* area = dlg.GetDlgItem(1000);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsWindowVisible());
    platform::MovieState state;
    EXPECT_FALSE(platform::MovieStateOf(area->m_hWnd, state));
    EXPECT_NE(dlg.GetDlgItem(IDOK), nullptr);
    dlg.DestroyWindow();
}

} // namespace
