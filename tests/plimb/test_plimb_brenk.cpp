// The card centre and Brenk played by the test: Brenk's report docks it (the card text
// kept in view, the lift and the corner), its text fills the panel, the centre tells
// Brenk where it is on every change and when it closes, and reports from anywhere else
// are dropped.
#include <gtest/gtest.h>

#include "plimb_fixture.h"

namespace {

using gtest_plimb::Card;
using gtest_plimb::PlimbTest;

class PlimbBrenkTest : public PlimbTest {
protected:
    void SetUp() override
    {
        PlimbTest::SetUp();
        Open(Card{});
        brenkPort = OpenBrenk();
    }

    // What Brenk got, from the n-th datagram on.
    std::vector<std::string> BrenkGot(size_t from = 0) const
    {
        std::vector<std::string> t = brenk.Texts();
        return std::vector<std::string>(t.begin() + (long)std::min(from, t.size()), t.end());
    }
    bool BrenkQuiet(size_t count)
    {
        platform::PumpEvents(150);
        return brenk.got.size() == count;
    }
    int WindowTop() const
    {
        CRect r;
        dlg->GetWindowRect(&r);
        return r.top;
    }
    std::string Line(int n) const { return Text(IDC_PANEL_FIRST + n - 1); }
    COLORREF LineColor(int n) const
    {
        auto* line = dynamic_cast<CColorStatic*>(Item(IDC_PANEL_FIRST + n - 1));
        return line ? line->GetTextColor() : CLR_INVALID;
    }

    UINT brenkPort = 0;
};

TEST_F(PlimbBrenkTest, ReportOfZeroKeepsTheCardReadableLiftsTheCentreAndDocksBrenk)
{
    int top = WindowTop();
    Deliver(brenk, "auto_talk_good_ok___0");
    EXPECT_EQ(dlg->BrenkPort(), (int)brenkPort);
    EXPECT_TRUE(Enabled(IDC_SHOW_CHAT));
    EXPECT_TRUE(Enabled(IDC_CHAT_MODE));
    // The card text stays in view; the panel waits for "对话模式".
    EXPECT_FALSE(dlg->ChatMode());
    EXPECT_EQ(Text(IDC_CHAT_MODE), "对话模式");
    EXPECT_EQ(Place(IDC_CARD_TEXT), CPoint(0, 35));
    EXPECT_GE(Place(IDC_PANEL_FIRST).x, 448);

    // The centre moves up by the lift and Brenk gets the corner where it now stands.
    ASSERT_TRUE(brenk.WaitFor(1));
    EXPECT_EQ(WindowTop(), top - DockingLift(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(brenk.got[0].text, "plimb_LeftDownXY_chg" + Corner());
    EXPECT_TRUE(BrenkQuiet(1));
    EXPECT_FALSE(dlg->Closed());

    // A press of "对话模式" brings the panel in.
    ASSERT_TRUE(Click(IDC_CHAT_MODE));
    EXPECT_TRUE(dlg->ChatMode());
    EXPECT_EQ(Text(IDC_CHAT_MODE), "信息模式");
    EXPECT_EQ(Place(IDC_CARD_TEXT).y, 800);
    EXPECT_EQ(Place(IDC_PANEL_FIRST), CPoint(0, 35));
    EXPECT_EQ(Place(IDC_PANEL_FIRST + 1), CPoint(0, 49));
    EXPECT_EQ(Place(IDC_PANEL_FIRST + 2), CPoint(0, 64));
    EXPECT_EQ(Place(IDC_PANEL_FIRST + 14), CPoint(0, 244));
    EXPECT_EQ(Place(IDC_PANEL_LAST), CPoint(0, 258));
}

TEST_F(PlimbBrenkTest, ReportOfAnythingElseSendsTheCornerAndStays)
{
    int top = WindowTop();
    Deliver(brenk, "auto_talk_good_ok___1");
    ASSERT_TRUE(brenk.WaitFor(1));
    EXPECT_EQ(brenk.got[0].text, "plimb_LeftDownXY_chg" + Corner());
    EXPECT_EQ(WindowTop(), top);
    EXPECT_TRUE(BrenkQuiet(1));
}

TEST_F(PlimbBrenkTest, ReportsFromAnywhereButBrenkAreDropped)
{
    // Another machine: nothing changes and the centre stays open.
    DeliverFrom(foreign, 0, "auto_talk_good_ok___1");
    DeliverFrom(foreign, 0, "Brenk_send_data_to__x]外来\r\n\r\n");
    EXPECT_EQ(dlg->BrenkPort(), 0);
    EXPECT_FALSE(dlg->ChatMode());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_EQ(Line(16), "");

    // Once Brenk has reported, only its port counts.
    Deliver(brenk, "auto_talk_good_ok___1");
    DeliverFrom(own, 0, "auto_talk_good_ok___1");
    DeliverFrom(own, 0, "Brenk_send_data_to__x]冒充\r\n\r\n");
    EXPECT_EQ(dlg->BrenkPort(), (int)brenkPort);
    EXPECT_EQ(Line(16), "");
    Deliver(brenk, "Brenk_send_data_to__x]真的\r\n\r\n");
    EXPECT_EQ(Line(16), "真的");
}

TEST_F(PlimbBrenkTest, PanelShowsTheLastLinesAndKeepsTheUpperOnes)
{
    Deliver(brenk, "auto_talk_good_ok___0");
    std::string eight;
    for (int i = 1; i <= 8; ++i)
        eight += "王五 " + std::to_string(i) + "\r\n\r\n";
    Deliver(brenk, "Brenk_send_data_to__我]" + eight);
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(Line(2), "王五 1");
    EXPECT_EQ(Line(16), "王五 8");
    EXPECT_EQ(LineColor(16), kPanelPeerColor);

    // Three short messages (seven display lines) fill lines 10 to 16; lines 1 to 9 keep
    // what they showed.
    Deliver(brenk, "Brenk_send_data_to__我]1]我 你好\r\n\r\n2]王五 在\r\n有货\r\n\r\n3]我 好的\r\n\r\n");
    EXPECT_EQ(Line(2), "王五 1");
    EXPECT_EQ(Line(8), "王五 4");
    EXPECT_EQ(LineColor(8), kPanelPeerColor);
    EXPECT_EQ(Line(10), "");
    EXPECT_EQ(Line(11), "我 你好");
    EXPECT_EQ(Line(12), "");
    EXPECT_EQ(Line(13), "王五 在");
    EXPECT_EQ(Line(14), "有货");
    EXPECT_EQ(Line(15), "");
    EXPECT_EQ(Line(16), "我 好的");
    EXPECT_EQ(LineColor(11), kPanelOwnColor);
    EXPECT_EQ(LineColor(14), kPanelPeerColor);
    EXPECT_EQ(LineColor(16), kPanelOwnColor);
}

TEST_F(PlimbBrenkTest, ModeSwitchesMovesAndCloseAreToldToBrenk)
{
    Deliver(brenk, "auto_talk_good_ok___0");
    platform::PumpEvents(50);
    size_t seen = brenk.got.size();

    // Into conversation mode and back to the card text: "big", then the corner.
    ASSERT_TRUE(Click(IDC_CHAT_MODE));
    ASSERT_TRUE(brenk.WaitFor(seen + 2));
    EXPECT_EQ(BrenkGot(seen), (std::vector<std::string>{"plimb_list_history__small", "plimb_LeftDownXY_chg" + Corner()}));
    seen = brenk.got.size();
    ASSERT_TRUE(Click(IDC_CHAT_MODE));
    ASSERT_TRUE(brenk.WaitFor(seen + 2));
    EXPECT_EQ(BrenkGot(seen), (std::vector<std::string>{"plimb_list_history__big", "plimb_LeftDownXY_chg" + Corner()}));
    EXPECT_FALSE(dlg->ChatMode());
    EXPECT_EQ(Text(IDC_CHAT_MODE), "对话模式");
    EXPECT_EQ(Place(IDC_CARD_TEXT), CPoint(0, 35));
    EXPECT_EQ(Place(IDC_PANEL_FIRST).x, 800);
    seen = brenk.got.size();

    // "显示对话": Brenk shows its window and the panel comes back.
    ASSERT_TRUE(Click(IDC_SHOW_CHAT));
    ASSERT_TRUE(brenk.WaitFor(seen + 4));
    std::string corner = "plimb_LeftDownXY_chg" + Corner();
    EXPECT_EQ(BrenkGot(seen), (std::vector<std::string>{"plimb_show_brenk____", corner, "plimb_list_history__small", corner}));
    EXPECT_TRUE(dlg->ChatMode());
    seen = brenk.got.size();

    // The details toggle and a move change the corner.
    ASSERT_TRUE(Click(IDC_DETAILS));
    ASSERT_TRUE(brenk.WaitFor(seen + 1));
    EXPECT_EQ(brenk.got.back().text, "plimb_LeftDownXY_chg" + Corner());
    seen = brenk.got.size();
    CRect window;
    dlg->GetWindowRect(&window);
    dlg->SetWindowPos(nullptr, window.left + 40, window.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(brenk.WaitFor(seen + 1));
    EXPECT_EQ(brenk.got.back().text, "plimb_LeftDownXY_chg" + Corner());
    seen = brenk.got.size();

    dlg->OnCancel();
    ASSERT_TRUE(brenk.WaitFor(seen + 1));
    EXPECT_EQ(brenk.got.back().text, "plimb_cancel_cancel_");
    EXPECT_TRUE(dlg->Closed());
}

TEST_F(PlimbBrenkTest, TalkNowShowsTheEmptyPanelBeforeBrenkReports)
{
    ASSERT_TRUE(Click(IDC_TALK_NOW));
    EXPECT_TRUE(dlg->ChatMode());
    EXPECT_EQ(Text(IDC_CHAT_MODE), "信息模式");
    EXPECT_EQ(Place(IDC_PANEL_FIRST), CPoint(0, 35));
    // Brenk's buttons wait for its report.
    EXPECT_FALSE(Enabled(IDC_CHAT_MODE));
    EXPECT_FALSE(Enabled(IDC_SHOW_CHAT));
}

} // namespace
