// The new-message notifier: the notice read from its block, the sound it starts, the
// interval it reports and the ways it closes.
#include <gtest/gtest.h>

#include <vector>

#include "afxres.h"
#include "pondrelolw_fixture.h"
#include "screenshot.h"

namespace {

using ltest::PondreloTest;

TEST(PondreloRecord, NoticeFieldsAndSoundProgram)
{
    struct Case {
        const char* block;
        bool read;
        const char* program;
        const char* host;
        const char* text;
    } cases[] = {
        {"(sd:playjvx.exe)127.0.0.3]提示：您有新的留言！", true, "playjvx.exe", "127.0.0.3", "提示：您有新的留言！"},
        {"旧的文字(sd:playzub.exe)127.8.8.8]新", true, "playzub.exe", "127.8.8.8", "新"},
        // No host mark: the host stays empty, so nothing is reported.
        {"(sd:playjvx.exe)只有文字", true, "playjvx.exe", "", "只有文字"},
        {"提示：保存成功！", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        NoticeRecord r;
        EXPECT_EQ(ParseNoticeRecord(c.block, r), c.read) << vtest::Utf8(c.block);
        EXPECT_EQ(r.program, CString(c.program)) << vtest::Utf8(c.block);
        EXPECT_EQ(r.host, CString(c.host)) << vtest::Utf8(c.block);
        EXPECT_EQ(r.text, CString(c.text)) << vtest::Utf8(c.block);
    }

    struct Sound {
        const char* named;
        const char* started;
    } sounds[] = {
        {"playjvx.exe", "playjvx.exe"}, {"PlayZub.EXE", "playzub.exe"}, {"playzub.exe", "playzub.exe"},
        {"../Vornasil.exe", "playjvx.exe"}, {"Trellowen.exe", "playjvx.exe"}, {"", "playjvx.exe"},
    };
    for (const Sound& s : sounds)
        EXPECT_EQ(NoticeSoundProgram(s.named), CString(s.started)) << s.named;
}

// The notice is on top of every window: it keeps clear of the boxes open on the screen
// (1024 x 768 here), so that a click meant for a box never lands on it.
TEST(PondreloPlace, TheNoticeKeepsClearOfOpenBoxes)
{
    const RECT notice{412, 320, 612, 448}; // 200 x 128, centred
    struct Case {
        const char* what;
        std::vector<RECT> boxes;
        POINT at;
    } cases[] = {
        {"no box", {}, {412, 320}},
        {"a box elsewhere", {{0, 0, 300, 100}}, {412, 320}},
        {"a box just touching it", {{412, 448, 612, 500}}, {412, 320}},
        {"a centred box: below it", {{392, 330, 632, 438}}, {412, 446}},
        {"a box down to the foot of the screen: above it", {{400, 300, 620, 760}}, {412, 164}},
        {"a box as high as the screen: right of it", {{300, 0, 700, 768}}, {708, 320}},
        {"a box from the middle to the right edge: left of it", {{420, 0, 1024, 768}}, {212, 320}},
        {"two boxes, the one below the first in the way", {{392, 330, 632, 438}, {392, 440, 632, 700}}, {412, 194}},
        {"no room anywhere: where it was", {{0, 0, 1024, 768}}, {412, 320}},
    };
    for (const Case& c : cases) {
        POINT at = NoticePlaceClearOf(notice, c.boxes, 1024, 768);
        EXPECT_EQ(at.x, c.at.x) << c.what;
        EXPECT_EQ(at.y, c.at.y) << c.what;
    }
}

TEST_F(PondreloTest, ShowsTheNoticeWithItsSoundAndReportsTheDefaultOnClose)
{
    OpenHubNotice();
    EXPECT_EQ(Text(IDC_NOTICE), "提示：您有新的留言！");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "playjvx.exe");
    EXPECT_EQ(desk.launches[0].folder, dir.Folder().str());
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Plimb留言信息提示"));
    // "即时" carries the mark, but an untouched notice reports the default.
    EXPECT_TRUE(Checked(IDC_RADIO_INSTANT));
    ASSERT_TRUE(AwaitShown());
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_EQ(Report(), "pondreloLW_get_time_2");
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(PondreloTest, ReportsTheLastIntervalChosen)
{
    struct Case {
        std::vector<int> clicks;
        const char* report;
    } cases[] = {
        {{IDC_RADIO_INSTANT}, "pondreloLW_get_time_1"},
        {{IDC_RADIO_30}, "pondreloLW_get_time_30"},
        {{IDC_RADIO_60}, "pondreloLW_get_time_60"},
        {{IDC_RADIO_720}, "pondreloLW_get_time_720"},
        {{IDC_RADIO_30, IDC_RADIO_720, IDC_RADIO_INSTANT}, "pondreloLW_get_time_1"},
    };
    for (const Case& c : cases) {
        hub.got.clear();
        OpenHubNotice();
        ASSERT_TRUE(AwaitShown());
        for (int id : c.clicks)
            ASSERT_TRUE(Click(id));
        EXPECT_TRUE(Checked(c.clicks.back()));
        ASSERT_TRUE(Click(IDCANCEL));
        EXPECT_EQ(Report(), c.report);
        dlg.reset();
    }
}

TEST_F(PondreloTest, ReportsOnlyToTheHubOfThisMachine)
{
    // The block is open to every program of the machine: the address it names is not
    // where the report goes, and the program it names is not what starts.
    vtest::PeerSocket elsewhere;
    ASSERT_TRUE(elsewhere.Open(foreign, 80));
    Open("(sd:../../bin/sh)" + foreign + "]提示：您有新的留言！");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "playjvx.exe");
    ASSERT_TRUE(AwaitShown());
    ASSERT_TRUE(Click(IDC_RADIO_30));
    ASSERT_TRUE(platform::PressKey(dlg.get(), "escape"));
    EXPECT_EQ(Report(), "pondreloLW_get_time_30");
    EXPECT_EQ(hub.got[0].from, CString(own.c_str()));
    platform::PumpEvents(100);
    EXPECT_TRUE(elsewhere.got.empty());
}

TEST_F(PondreloTest, EnterClosesWithoutReporting)
{
    OpenHubNotice();
    ASSERT_TRUE(AwaitShown());
    ASSERT_TRUE(Click(IDC_RADIO_60));
    ASSERT_TRUE(platform::PressKey(Item(IDC_RADIO_60), "enter"));
    EXPECT_TRUE(Closed());
    ExpectNothingSent();
}

TEST_F(PondreloTest, NoticeWithoutItsMarkShowsNothingAndReportsNothing)
{
    Open("提示：保存成功！");
    EXPECT_EQ(Text(IDC_NOTICE), "");
    EXPECT_TRUE(desk.launches.empty());
    ASSERT_TRUE(AwaitShown());
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_TRUE(Closed());
    ExpectNothingSent();
}

TEST_F(PondreloTest, ShowsCentredOnTopAfterTwoTicksAndClosesAfterAMinute)
{
    OpenHubNotice();
    // Parked out of sight first. (Positions are of the frame, which the desktop adds to
    // the window's own: a title bar's worth of slack.)
    constexpr int kFrameSlack = 24;
    CRect rect;
    dlg->GetWindowRect(&rect);
    EXPECT_NEAR(rect.left, kPondreloParkedAt, kFrameSlack);
    EXPECT_GT(rect.left, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->Ticks() >= kPondreloShowTick; },
                                   testsupport::Stretched(testsupport::TicksMs(kPondreloShowTick, kPondreloTickMs))));
    platform::PumpEvents(20);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_FALSE(dlg->IsIconic());
    EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TOPMOST);
    dlg->GetWindowRect(&rect);
    EXPECT_NEAR(rect.left + rect.Width() / 2, GetSystemMetrics(SM_CXSCREEN) / 2, kFrameSlack);
    EXPECT_NEAR(rect.top + rect.Height() / 2, GetSystemMetrics(SM_CYSCREEN) / 2, kFrameSlack);

    // The last ticks of the minute, without waiting for them all.
    ASSERT_TRUE(Click(IDC_RADIO_720));
    while (dlg->Ticks() < kPondreloCloseTick - 3)
        dlg->SendMessage(WM_TIMER, kPondreloTimerId, 0);
    EXPECT_EQ(Report(), "pondreloLW_get_time_720");
    EXPECT_TRUE(Closed());
    platform::PumpEvents(150);
    EXPECT_EQ(hub.got.size(), 1u); // once, and never again
}

TEST_F(PondreloTest, PictureOfTheNoticeIsKept)
{
    OpenHubNotice();
    ASSERT_TRUE(AwaitShown());
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "pondrelolw_window.png");
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_EQ(Report(), "pondreloLW_get_time_2");
}

} // namespace
