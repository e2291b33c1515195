// The bitmap button: clicks, hover tracking under its switch, icons, tooltips and
// what it paints for each state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FlatButton.h"
#include "afxdlg.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "testdesktop.h"
#include "testpointer.h"

namespace {

using platform::Ctl;

constexpr UINT kDialogId = 9101;
constexpr UINT kCaptioned = 1000;
constexpr UINT kBare = 1001;
constexpr UINT kIconId = 9102;
constexpr COLORREF kIconBack = RGB(0, 128, 0);

const platform::DialogResource kHostDialog{
    kDialogId, WS_POPUP | WS_CAPTION, "host", 0, 0, 160, 80, "宋体", 9,
    {{Ctl::Button, kCaptioned, "OK", 10, 10, 60, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
     {Ctl::Button, kBare, "", 10, 40, 60, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE}}};
AFX_RESOURCE(kHostDialog);
const platform::IconResource kTestIcon{kIconId, 16, kIconBack, RGB(255, 255, 255), ""};
AFX_RESOURCE(kTestIcon);
constexpr UINT kLargeIconId = 9103;
const platform::IconResource kLargeIcon{kLargeIconId, 32, kIconBack, RGB(255, 255, 255), ""};
AFX_RESOURCE(kLargeIcon);

class Host : public CDialog, public COwnerPage {
public:
    Host() : CDialog(kDialogId) {}
    int clicks = 0;
    CPoint popup{-1, -1};
    int rightClicks = 0;
    std::function<void()> onClick;
    void SetPopupPoint(int x, int y) override { popup = CPoint(x, y); }
    void OnButtonRightClick(CFlatButton*) override { rightClicks++; }
    afx_msg void OnClicked()
    {
        clicks++;
        if (onClick)
            onClick();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Host, CDialog)
    ON_BN_CLICKED(kCaptioned, OnClicked)
END_MESSAGE_MAP()

class FlatButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(kDialogId, nullptr));
        host.ShowWindow(SW_SHOW);
        host.SetForegroundWindow();
        platform::RunUntil([&] { return CWnd::GetActiveWindow() == &host; }, 2000);
        ASSERT_TRUE(button.SubclassDlgItem(kCaptioned, &host));
        ASSERT_TRUE(bare.SubclassDlgItem(kBare, &host));
        button.SetOwnerPage(&host);
        bare.SetOwnerPage(&host);
        button.SetHoverSwitch(&hoverArmed);
    }
    void TearDown() override
    {
        ReleaseCapture();
        host.DestroyWindow();
    }

    // Paints the button's 60 x 20 item in state into a bitmap and reads one pixel.
    struct Painted {
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
        ~Painted()
        {
            if (old)
                dc.SelectObject(old);
        }
    };
    // The bitmap may be larger than the item (bitmap, e.g. 70 x 30).
    std::unique_ptr<Painted> Paint(CFlatButton& b, UINT state, CSize bitmap = CSize(60, 20))
    {
        auto p = std::make_unique<Painted>();
        p->dc.CreateCompatibleDC(nullptr);
        p->bitmap.CreateCompatibleBitmap(&p->dc, bitmap.cx, bitmap.cy);
        p->old = p->dc.SelectObject(&p->bitmap);
        DRAWITEMSTRUCT dis{ODT_BUTTON, (UINT)b.GetDlgCtrlID(), 0, ODA_DRAWENTIRE, state, b.m_hWnd, p->dc.m_hDC,
                           RECT{0, 0, 60, 20}, 0};
        b.DrawItem(&dis);
        return p;
    }
    // The item's pixels painted in state, row by row: onto a bitmap of just the item, where
    // a look drawn before may be copied, or (afresh) onto a larger one, always drawn.
    std::vector<COLORREF> Pixels(CFlatButton& b, UINT state, bool afresh = false)
    {
        auto p = Paint(b, state, afresh ? CSize(70, 30) : CSize(60, 20));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 60; x++)
                pixels.push_back(p->dc.GetPixel(x, y));
        return pixels;
    }
    void Move(CFlatButton& b, CPoint client, UINT flags = 0) { b.SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(client.x, client.y)); }

    Host host;
    CFlatButton button, bare;
    // The switch button follows; bare is given none.
    bool hoverArmed = true;
};

TEST_F(FlatButtonTest, DoubleClickCountsAsTwoClicksAndTheClickPointReachesThePage)
{
    ASSERT_TRUE(platform::ClickControl(&button, "dblclick"));
    platform::PumpEvents(20);
    EXPECT_EQ(host.clicks, 2);
    CRect rc;
    button.GetWindowRect(rc);
    EXPECT_TRUE(rc.PtInRect(host.popup)) << host.popup.x << "," << host.popup.y;
    ASSERT_TRUE(platform::ClickControl(&button, "rclick"));
    platform::PumpEvents(20);
    EXPECT_EQ(host.rightClicks, 1);
}

TEST_F(FlatButtonTest, HoverFollowsTheMouseOnlyWhileTheSwitchIsArmed)
{
    hoverArmed = false;
    Move(button, CPoint(5, 5));
    EXPECT_FALSE(button.IsHover());

    // Entering with the left button held does not start the look either.
    hoverArmed = true;
    Move(button, CPoint(5, 5), MK_LBUTTON);
    EXPECT_FALSE(button.IsHover());
    Move(button, CPoint(5, 5));
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(CWnd::GetCapture(), &button);

    // A hovered button keeps its look while the switch is off, until it loses the focus.
    hoverArmed = false;
    Move(button, CPoint(-50, -50));
    EXPECT_TRUE(button.IsHover());
    button.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(button.IsHover());

    hoverArmed = true;
    Move(button, CPoint(5, 5));
    Move(button, CPoint(-50, -50));
    EXPECT_FALSE(button.IsHover());
    EXPECT_NE(CWnd::GetCapture(), &button);

    // A button given no switch follows the mouse whatever another's switch says.
    hoverArmed = false;
    Move(bare, CPoint(5, 5));
    EXPECT_TRUE(bare.IsHover());
}

TEST_F(FlatButtonTest, ThePointerMovingOverTheButtonWithNoButtonHeldGivesTheHoverLookUntilItLeaves)
{
    ASSERT_TRUE(platform::MovePointerTo(&button));
    EXPECT_TRUE(button.IsHover());
    EXPECT_EQ(CWnd::GetCapture(), &button);
    ASSERT_TRUE(platform::MovePointerAway(&button));
    EXPECT_FALSE(button.IsHover());
    EXPECT_NE(CWnd::GetCapture(), &button);
}

// A hovered button holds the mouse; a click that disables or hides it (the chat window's
// "加为好友", the card centre's 即时洽谈, 加为好友 and 留言, the friend list's page button
// on its first page) or opens a box over it must not leave it holding the mouse, or no
// click reaches any window until its window closes.
TEST_F(FlatButtonTest, AClickThatDisablesOrHidesTheHoveredButtonLeavesNoHoldOnTheMouse)
{
    struct Case {
        const char* what;
        std::function<void()> onClick;
    };
    const Case cases[] = {
        {"disables itself", [this] { button.EnableWindow(FALSE); }},
        {"hides itself", [this] { button.ShowWindow(SW_HIDE); }},
        {"opens a box",
         [this] {
             platform::TestDesktop desk;
             desk.QueueAnswer(IDOK);
             MessageBox(host.m_hWnd, "好友已存在！", "提示信息", MB_OK | MB_ICONINFORMATION);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.EnableWindow(TRUE);
        button.ShowWindow(SW_SHOW);
        ASSERT_TRUE(platform::MovePointerAway(&button));
        ASSERT_TRUE(platform::MovePointerTo(&button));
        ASSERT_EQ(CWnd::GetCapture(), &button);
        host.onClick = c.onClick;
        ASSERT_TRUE(platform::ClickControl(&button));
        platform::PumpEvents(20);
        host.onClick = nullptr;
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_FALSE(platform::ToolkitGrabsPointer());
    }
}

TEST_F(FlatButtonTest, IconSizeTooltipAndOwnerDraw)
{
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_OWNERDRAW);
    button.SetIcon(kIconId, 0);
    EXPECT_NE(button.GetHoverIcon(), nullptr);
    EXPECT_EQ(button.GetHoverIcon(), button.GetNormalIcon());
    EXPECT_EQ(button.GetIconWidth(), 16);
    EXPECT_EQ(button.GetIconHeight(), 16);
    // Another icon brings its own size, whether the button painted in between or not.
    button.SetIcon(kLargeIconId, 0);
    EXPECT_EQ(button.GetIconWidth(), 32);
    button.SetIcon(kIconId, 0);
    platform::PumpEvents(20);
    button.SetIcon(kLargeIconId, kIconId);
    EXPECT_EQ(button.GetIconHeight(), 32);

    CString first = "一", second = "二";
    button.SetTooltipText(&first, TRUE);
    button.SetTooltipText(&second, TRUE);
    EXPECT_EQ(button.Tooltip().GetToolCount(), 1);
    CString tip;
    button.Tooltip().GetText(tip, &button, 1);
    EXPECT_EQ(tip, second);
    button.SetTooltipText((const CString*)nullptr, FALSE);
    EXPECT_TRUE(button.Tooltip().IsActive());
}

TEST_F(FlatButtonTest, PaintsColoursBorderAndIconPlace)
{
    button.SetNormalBackColor(RGB(214, 231, 255), 0);
    button.SetHoverBackColor(RGB(255, 255, 255), 0);
    auto idle = Paint(button, 0);
    EXPECT_EQ(idle->dc.GetPixel(30, 2), RGB(214, 231, 255));
    EXPECT_EQ(idle->dc.GetPixel(0, 0), RGB(214, 231, 255)); // flat: no border

    // Pressed: the hover colours and a sunken border, shadow on the left and top.
    auto pressed = Paint(button, ODS_SELECTED);
    EXPECT_EQ(pressed->dc.GetPixel(30, 3), RGB(255, 255, 255));
    EXPECT_EQ(pressed->dc.GetPixel(0, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pressed->dc.GetPixel(59, 10), GetSysColor(COLOR_BTNHIGHLIGHT));

    // With a caption the icon stands 3 pixels from the left; without one it is centred.
    button.SetIcon(kIconId, 0);
    bare.SetIcon(kIconId, 0);
    auto captioned = Paint(button, 0);
    EXPECT_EQ(captioned->dc.GetPixel(3 + 8, 10), kIconBack);
    EXPECT_NE(captioned->dc.GetPixel(22 + 8, 10), kIconBack);
    auto centred = Paint(bare, 0);
    EXPECT_EQ(centred->dc.GetPixel(22 + 8, 10), kIconBack);
    EXPECT_NE(centred->dc.GetPixel(3 + 8, 10), kIconBack);
    // Pressed, the icon moves one pixel right and down.
    auto down = Paint(bare, ODS_SELECTED);
    EXPECT_NE(down->dc.GetPixel(22, 10), kIconBack);
    EXPECT_EQ(down->dc.GetPixel(23, 10), kIconBack);
}

// A look is drawn once and copied after: whatever it shows (caption, font, colours,
// icon, state) must show anew once it changes, exactly as a drawn one would.
TEST_F(FlatButtonTest, APaintedLookFollowsEveryChangeOfWhatItShows)
{
    button.SetIcon(kIconId, 0);
    CFont large;
    ASSERT_TRUE(large.CreatePointFont(160, "宋体"));
    struct Case {
        const char* what;
        UINT before;
        std::function<void()> change;
        UINT after;
    };
    const Case cases[] = {
        {"caption", 0, [this] { button.SetWindowText("取消"); }, 0},
        {"font", 0, [&] { button.SetFont(&large, FALSE); }, 0},
        {"idle background", 0, [this] { button.SetNormalBackColor(RGB(200, 0, 0), 0); }, 0},
        {"idle text", 0, [this] { button.SetNormalTextColor(RGB(0, 0, 255), 0); }, 0},
        {"pressed background", ODS_SELECTED, [this] { button.SetHoverBackColor(RGB(0, 200, 0), 0); }, ODS_SELECTED},
        {"pressed text", ODS_SELECTED, [this] { button.SetHoverTextColor(RGB(255, 0, 255), 0); }, ODS_SELECTED},
        {"icon", 0, [this] { button.SetIcon(kLargeIconId, 0); }, 0},
        {"pressed", 0, [] {}, ODS_SELECTED},
        {"released", ODS_SELECTED, [] {}, 0},
        {"disabled", 0, [] {}, ODS_DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<COLORREF> before = Pixels(button, c.before);
        EXPECT_EQ(Pixels(button, c.before), before);
        c.change();
        std::vector<COLORREF> after = Pixels(button, c.after);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Pixels(button, c.after, true));
        EXPECT_EQ(Pixels(button, c.after), after);
    }
}

} // namespace
