// A picture of a chat window with a short exchange both ways, rendered offscreen and kept
// in the test output (test-output/talk_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FlatButton.h"
#include "afxgrab.h"
#include "resource.h"
#include "screenshot.h"
#include "talk_fixture.h"
#include "testdesktop.h"
#include "testpointer.h"

namespace {

using ttest::TalkTest;

// The button as the window shows it now.
std::vector<COLORREF> Shown(CFlatButton& button)
{
    platform::WindowPixels grab;
    EXPECT_TRUE(platform::GrabWindowPixels(&button, grab));
    return grab.pixels;
}

// The button's look in its present state, drawn afresh onto a bitmap larger than it.
std::vector<COLORREF> Drawn(CFlatButton& button)
{
    CRect rc;
    button.GetClientRect(rc);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, rc.Width() + 10, rc.Height() + 10);
    CBitmap* old = dc.SelectObject(&bitmap);
    UINT state = (button.GetState() & BST_PUSHED ? ODS_SELECTED : 0) | (button.IsWindowEnabled() ? 0 : ODS_DISABLED);
    DRAWITEMSTRUCT dis{ODT_BUTTON, (UINT)button.GetDlgCtrlID(), 0, ODA_DRAWENTIRE, state, button.m_hWnd, dc.m_hDC,
                       RECT{0, 0, rc.Width(), rc.Height()}, 0};
    button.DrawItem(&dis);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rc.Height(); y++)
        for (int x = 0; x < rc.Width(); x++)
            pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
}

TEST_F(TalkTest, PictureOfAnExchangeIsKept)
{
    Open();
    Incoming("[260305102030]", "你好！请问茶叶还有货吗?");
    platform::AdvanceTestClock(20);
    Type("有的，今年的新茶，明前龙井，一斤二百八十元。");
    ASSERT_TRUE(hub.WaitFor(2));
    ASSERT_FALSE(SentMessages().empty());
    Ack(SentMessages().back().id);
    platform::AdvanceTestClock(15);
    Incoming("[260305102105]", "好的，我要两斤。\r\n能送到公司吗?");
    platform::AdvanceTestClock(10);
    Type("可以，下午送到。");
    ASSERT_TRUE(hub.WaitFor(4));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "talk_window.png");
}

// Each message moves the display's texts up a line, and a line mostly shows a look that
// another line painted before: the window shows exactly what painting it afresh shows,
// message after message, both ways, with lines that wrap.
TEST_F(TalkTest, TheDisplayShowsWhatPaintingItAfreshShows)
{
    Open();
    const std::string texts[] = {"你好！请问茶叶还有货吗?", "有的，今年的新茶。", "好的，我要两斤。\r\n能送到公司吗?",
                                 std::string(70, 'a') + "中文", "可以，下午送到。", "谢谢"};
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        platform::AdvanceTestClock(10);
        if (n % 2 == 0)
            Incoming("[2603051021" + std::to_string(10 + n) + "]", text);
        else
            Type(text);
        ++n;
        platform::PumpEvents(20);
        platform::WindowPixels shown, afresh;
        ASSERT_TRUE(platform::GrabWindowPixels(dlg.get(), shown));
        ASSERT_TRUE(platform::GrabWindowPixels(dlg.get(), afresh, true));
        EXPECT_TRUE(shown.pixels == afresh.pixels);
    }
}

// The send button idle, under the mouse, pressed and let go: each look the window shows,
// shown again, is the one drawn for that state, and the looks differ as they should.
TEST_F(TalkTest, TheSendButtonShowsItsHoveredAndPressedLooks)
{
    Open();
    auto* send = dynamic_cast<CFlatButton*>(dlg->GetDlgItem(IDC_SEND));
    ASSERT_NE(send, nullptr);
    struct Step {
        const char* what;
        std::function<bool()> act;
    };
    const Step steps[] = {
        {"idle", [&] { return platform::MovePointerAway(send); }},
        {"hovered", [&] { return platform::MovePointerTo(send); }},
        {"pressed", [&] { return platform::ClickControl(send, "press"); }},
        {"let go", [&] { return platform::ClickControl(send, "release"); }},
    };
    std::vector<std::vector<COLORREF>> looks;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.act());
        platform::PumpEvents(20);
        std::vector<COLORREF> shown = Shown(*send);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown, Drawn(*send));
        EXPECT_EQ(Shown(*send), shown);
        looks.push_back(shown);
    }
    EXPECT_TRUE(send->IsHover());
    EXPECT_NE(looks[1], looks[0]);
    EXPECT_NE(looks[2], looks[1]);
    EXPECT_EQ(looks[3], looks[1]);
}

} // namespace
