// The list control: its report view with whole-row selection, and the click points it
// reports to its page.
#include <gtest/gtest.h>

#include "LbCtrl.h"
#include "afxdlg.h"
#include "afxloop.h"
#include "testdesktop.h"

namespace {

using platform::Ctl;

constexpr UINT kDialogId = 9111;
constexpr UINT kListId = 1000;

const platform::DialogResource kHostDialog{
    kDialogId, WS_POPUP | WS_CAPTION, "host", 0, 0, 200, 120, "宋体", 9,
    {{Ctl::ListView, kListId, "", 5, 5, 180, 100, LVS_ICON | LVS_EDITLABELS | LVS_SINGLESEL | WS_TABSTOP | WS_VISIBLE}}};
AFX_RESOURCE(kHostDialog);

class Host : public CDialog, public COwnerPage {
public:
    Host() : CDialog(kDialogId) {}
    CPoint popup{-1, -1};
    int rightClicks = 0;
    void SetPopupPoint(int x, int y) override { popup = CPoint(x, y); }
    void OnListRightClick(CLbCtrl*) override { rightClicks++; }
};

TEST(LbCtrl, ReportViewWithoutLabelEditingAndClickPointsOnEmptySpace)
{
    Host host;
    ASSERT_TRUE(host.Create(kDialogId, nullptr));
    host.ShowWindow(SW_SHOW);
    CLbCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(kListId, &host));
    EXPECT_TRUE(list.SetFullRowSelect(TRUE));
    list.SetOwnerPage(&host);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, (DWORD)LVS_REPORT);
    EXPECT_EQ(list.GetStyle() & LVS_EDITLABELS, 0u);
    EXPECT_NE(list.GetStyle() & LVS_SINGLESEL, 0u);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
              (DWORD)(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));

    // A click below the last row (the list is empty) still moves the page's pop-up point.
    ASSERT_TRUE(platform::ClickControl(&list, "click"));
    platform::PumpEvents(20);
    CRect rc;
    list.GetWindowRect(rc);
    EXPECT_TRUE(rc.PtInRect(host.popup)) << host.popup.x << "," << host.popup.y;
    ASSERT_TRUE(platform::ClickControl(&list, "rclick"));
    platform::PumpEvents(20);
    EXPECT_EQ(host.rightClicks, 1);
    host.DestroyWindow();
}

} // namespace
