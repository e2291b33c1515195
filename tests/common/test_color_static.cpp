// The colour static: the colours it paints with, as the pixels on the screen show them,
// system colours read once at the call, and the one brush it keeps.
#include <gtest/gtest.h>

#include <memory>

#include "ColorStatic.h"
#include "afxdlg.h"
#include "afxgdi.h"
#include "afxgrab.h"
#include "afxloop.h"
#include "testdesktop.h"

namespace {

using platform::Ctl;

constexpr UINT kDialogId = 9201;
constexpr UINT kLine = 1000;
constexpr COLORREF kDefaultText = RGB(123, 34, 12);
constexpr COLORREF kDefaultBack = RGB(112, 23, 234);

// Solid squares, so that some of the text's pixels are its colour itself, not a blend.
const platform::DialogResource kHostDialog{
    kDialogId, WS_POPUP | WS_CAPTION, "colours", 0, 0, 160, 60, "宋体", 9,
    {{Ctl::Static, kLine, "■■■■■■", 10, 10, 140, 30, SS_LEFT | WS_VISIBLE}}};
AFX_RESOURCE(kHostDialog);

// What the line shows on the screen: its background (the bottom right corner, where no
// text goes) and how many pixels are exactly the text colour.
struct Shown {
    COLORREF back = 0;
    int textPixels = 0;
};

Shown Grab(CWnd& line, COLORREF text)
{
    platform::WindowPixels px;
    Shown shown;
    if (!platform::GrabWindowPixels(&line, px))
        return shown;
    shown.back = px.At(px.width - 2, px.height - 2);
    for (COLORREF c : px.pixels)
        shown.textPixels += c == text ? 1 : 0;
    return shown;
}

class ColorStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(kDialogId, nullptr));
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(line.SubclassDlgItem(kLine, &host));
    }
    void TearDown() override { host.DestroyWindow(); }

    // Waits until the line shows text in the colour, then looks again: a repaint that
    // changes colours shows the new ones from the next paint on.
    Shown ShownOnceTextIs(COLORREF text)
    {
        bool painted = platform::RunUntil([&] { return Grab(line, text).textPixels > 0; }, 3000);
        EXPECT_TRUE(painted) << "no pixel of the text colour " << std::hex << text;
        return Grab(line, text);
    }

    platform::TestDesktop desktop;
    CDialog host{kDialogId};
    CColorStatic line;
};

TEST_F(ColorStaticTest, UntouchedLinePaintsItsDefaultColours)
{
    EXPECT_EQ(line.GetTextColor(), kDefaultText);
    EXPECT_EQ(line.GetBackColor(), kDefaultBack);
    Shown shown = ShownOnceTextIs(kDefaultText);
    EXPECT_EQ(shown.back, kDefaultBack);
}

TEST_F(ColorStaticTest, NewColoursArePaintedWithoutHelpFromTheDialog)
{
    line.SetBackColor(RGB(255, 255, 255));
    line.SetTextColor(RGB(0, 0, 255));
    Shown shown = ShownOnceTextIs(RGB(0, 0, 255));
    EXPECT_EQ(shown.back, RGB(255, 255, 255));
}

TEST_F(ColorStaticTest, SystemColoursAreReadAtTheCallAndKept)
{
    desktop.sysColors[COLOR_BTNFACE] = RGB(10, 200, 30);
    desktop.sysColors[COLOR_BTNTEXT] = RGB(200, 10, 90);
    line.SetBackColor((COLORREF)-1);
    line.SetTextColor((COLORREF)-1);
    EXPECT_EQ(line.GetBackColor(), RGB(10, 200, 30));
    EXPECT_EQ(line.GetTextColor(), RGB(200, 10, 90));
    EXPECT_EQ(ShownOnceTextIs(RGB(200, 10, 90)).back, RGB(10, 200, 30));

    // The member picks other system colours; the line keeps what it read, through a
    // repaint (the new text colour forces one).
    desktop.sysColors[COLOR_BTNFACE] = RGB(1, 2, 3);
    desktop.sysColors[COLOR_BTNTEXT] = RGB(4, 5, 6);
    line.SetTextColor(RGB(250, 250, 0));
    EXPECT_EQ(ShownOnceTextIs(RGB(250, 250, 0)).back, RGB(10, 200, 30));
    EXPECT_EQ(line.GetBackColor(), RGB(10, 200, 30));
}

TEST_F(ColorStaticTest, RepeatedBackColoursKeepOneBrush)
{
    int before = platform::LiveBrushCount();
    for (int i = 0; i < 5; ++i)
        line.SetBackColor(RGB(i, i, i));
    EXPECT_EQ(platform::LiveBrushCount(), before);
    {
        auto other = std::make_unique<CColorStatic>();
        EXPECT_EQ(platform::LiveBrushCount(), before + 1);
        other->SetBackColor((COLORREF)-1);
        EXPECT_EQ(platform::LiveBrushCount(), before + 1);
    }
    EXPECT_EQ(platform::LiveBrushCount(), before);
}

} // namespace
