// The screen a program's windows live on: on a display members share, each member's
// screen is his part of it, and everything in screen coordinates is relative to that part.
#include <gtest/gtest.h>

#include <string>

#include "afxdlg.h"
#include "afxenv.h"
#include "afxloop.h"
#include "afxres.h"
#include "testscreen.h"

namespace {

#define IDD_SCREEN 9611
#define IDC_SCREEN_NAME 1000

AFX_RESOURCE(platform::DialogResource{IDD_SCREEN, WS_POPUP | WS_CAPTION | DS_CENTER, "屏幕", 0, 0, 80, 40, "宋体", 9,
                                      {
                                          {platform::Ctl::Edit, IDC_SCREEN_NAME, "", 10, 10, 40, 12,
                                           WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL},
                                      }});

// The screen as the case gives it for the test's life, and as the environment has it after.
class GivenScreen {
public:
    explicit GivenScreen(const char* value) { platform::SetTestScreen(value); }
    ~GivenScreen() { platform::SetTestScreen(nullptr); }
    GivenScreen(const GivenScreen&) = delete;
    GivenScreen& operator=(const GivenScreen&) = delete;
};

TEST(ScreenTest, ScreenCoordinatesAreRelativeToTheGivenPartOfTheDesktop)
{
    platform::EnsureApplication();
    SetEnvironmentVariable("VORNASIL_SCREEN", nullptr);
    platform::SetTestScreen(nullptr);
    const CRect primary(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ASSERT_GT(primary.Width(), 0);

    struct Case {
        const char* value;
        CRect screen; // in the toolkit's desktop
    } cases[] = {
        {"300,200,640,480", CRect(300, 200, 940, 680)},
        {"-50,30,700,500", CRect(-50, 30, 650, 530)},
        // Malformed: the primary screen, as without it.
        {"", primary},
        {"300,200,640", primary},
        {"300,200,640,480,5", primary},
        {"300,200,0,480", primary},
        {"300,200,640,-1", primary},
        {"a,b,c,d", primary},
        {"300,200,640,480x", primary},
        {"300,,640,480", primary},
        {"300 200 640 480", primary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("VORNASIL_SCREEN=") + c.value);
        GivenScreen given(c.value);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.screen.Width());
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.screen.Height());

        CDialog dlg(IDD_SCREEN);
        ASSERT_TRUE(dlg.Create(IDD_SCREEN, nullptr));
        // A centred template opens in the middle of the screen.
        RECT client{};
        ASSERT_TRUE(platform::DesktopClientRect(&dlg, client));
        const int width = client.right - client.left, height = client.bottom - client.top;
        EXPECT_EQ(client.left, c.screen.left + (c.screen.Width() - width) / 2);
        EXPECT_EQ(client.top, c.screen.top + (c.screen.Height() - height) / 2);

        // Moved by its program, the window reads back where it was put, and stands there
        // on the screen: the screen's corner plus the point, plus its frame.
        dlg.SetWindowPos(nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect window;
        dlg.GetWindowRect(&window);
        EXPECT_EQ(window.TopLeft(), CPoint(10, 20));
        CPoint corner(0, 0);
        dlg.ClientToScreen(&corner);
        const CPoint frame(corner.x - window.left, corner.y - window.top);
        EXPECT_GE(frame.x, 0);
        EXPECT_LT(frame.x, 40);
        EXPECT_GE(frame.y, 0);
        EXPECT_LT(frame.y, 40);
        ASSERT_TRUE(platform::DesktopClientRect(&dlg, client));
        EXPECT_EQ(CPoint(client.left, client.top), CPoint(c.screen.left + corner.x, c.screen.top + corner.y));

        // A control's screen rectangle comes back to where it stands in the dialog.
        CRect edit;
        dlg.GetDlgItem(IDC_SCREEN_NAME)->GetWindowRect(&edit);
        dlg.ScreenToClient(&edit);
        EXPECT_EQ(edit.TopLeft(), CPoint(15, 15)); // 10 units of 宋体 9 each way
        CPoint back(7, 9);
        dlg.ClientToScreen(&back);
        dlg.ScreenToClient(&back);
        EXPECT_EQ(back, CPoint(7, 9));

        // Centred by its program, it is in the middle of the screen again (give or take
        // the frame, which a desktop draws as it likes).
        dlg.CenterWindow();
        dlg.GetWindowRect(&window);
        EXPECT_NEAR(window.CenterPoint().x, c.screen.Width() / 2, 25);
        EXPECT_NEAR(window.CenterPoint().y, c.screen.Height() / 2, 25);

        // The window the program finds at a screen point is the one standing there.
        dlg.ShowWindow(SW_SHOWNOACTIVATE);
        CPoint inside(3, height - 3);
        dlg.ClientToScreen(&inside);
        EXPECT_EQ(CWnd::WindowFromPoint(inside), &dlg);
        dlg.DestroyWindow();
    }
}

} // namespace
