// The Flash control in a dialog template, as the programs use it through CShockwaveFlash:
// loading, playing at the movie's frame rate, stopping, going to frames, what it does with
// files that are no movie, and the right button reaching a program's subclass. These run
// the stand-in, whose frame clock is the control's own in either player.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "afxdlg.h"
#include "afxflash.h"
#include "afxgrab.h"
#include "afxloop.h"
#include "afxres.h"
#include "movies.h"
#include "testdesktop.h"
#include "waits.h"

namespace {

using flashtest::MovieFolder;
using platform::Ctl;

#define IDD_FLASH_TEST 9701
#define IDC_MOVIE 1000

AFX_RESOURCE(platform::DialogResource{IDD_FLASH_TEST, WS_POPUP | WS_CAPTION | WS_VISIBLE, "movie", 0, 0, 200, 130,
                                      "宋体", 9,
                                      {{Ctl::Flash, IDC_MOVIE, CLSID_SHOCKWAVE_FLASH, 0, 0, 200, 120, WS_VISIBLE}}});

// A program's subclass of the control, taking the right button in its own message map.
class CTestMovie : public CShockwaveFlash {
public:
    int rightPresses = 0;
    CPoint lastPoint;
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point)
    {
        (void)nFlags;
        ++rightPresses;
        lastPoint = point;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestMovie, CShockwaveFlash)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

class CMovieDlg : public CDialog {
public:
    CMovieDlg() : CDialog(IDD_FLASH_TEST) {}
    CTestMovie movie;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        movie.SubclassDlgItem(IDC_MOVIE, this);
        return TRUE;
    }
};

class FlashControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::UseFlashStandIn(true);
        dlg = std::make_unique<CMovieDlg>();
        ASSERT_TRUE(dlg->Create(IDD_FLASH_TEST));
    }
    void TearDown() override
    {
        dlg->DestroyWindow();
        dlg.reset();
        platform::UseFlashStandIn(false);
    }
    platform::MovieState State()
    {
        platform::MovieState s;
        EXPECT_TRUE(platform::MovieStateOf(dlg->movie.m_hWnd, s));
        return s;
    }

    platform::TestDesktop desktop;
    MovieFolder dir;
    std::unique_ptr<CMovieDlg> dlg;
};

TEST_F(FlashControlTest, PlaysAtTheFrameRateAndStartsAgainAfterTheLastFrame)
{
    CShockwaveFlash& m = dlg->movie;
    // Slow enough that a busy machine's late turn of the loop sees every frame.
    m.LoadMovie(0, dir.Make("a.swf", "--kind CWS --rate 5 --frames 4 --colour 102030").c_str());
    platform::MovieState s = State();
    EXPECT_TRUE(s.loaded);
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(s.frames, 4);
    EXPECT_EQ(s.player, "stand-in");
    EXPECT_EQ(s.background, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(m.CurrentFrame(), 0);
    // Frames come one at a time, in order, and the last is followed by the first.
    std::vector<long> seen{m.CurrentFrame()};
    platform::PumpUntil(
        [&] {
            if (m.CurrentFrame() != seen.back())
                seen.push_back(m.CurrentFrame());
            return seen.size() >= 6;
        },
        testsupport::Stretched(5000));
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << "step " << i;
}

// The window goes while its movie plays; the control's widget is deleted later by the
// event loop, and a frame falling due before that must not reach the control's gone state.
TEST_F(FlashControlTest, AWindowDestroyedWhilePlayingTakesNoFurtherFrame)
{
    dlg->movie.LoadMovie(0, dir.Make("fast.swf", "--kind FWS --rate 100 --frames 4").c_str());
    ASSERT_TRUE(State().playing);
    dlg->DestroyWindow();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    platform::FlushEvents();
}

TEST_F(FlashControlTest, StopGotoFrameAndRewindKeepTheFrameTheProgramSet)
{
    CShockwaveFlash& m = dlg->movie;
    m.LoadMovie(0, dir.Make("a.swf", "--rate 60 --frames 30").c_str());
    m.Stop();
    EXPECT_FALSE(m.IsPlaying());
    const std::pair<long, long> gotos[] = {{12, 12}, {29, 29}, {30, 29}, {1000, 29}, {-3, 0}, {7, 7}};
    for (auto [asked, reached] : gotos) {
        m.GotoFrame(asked);
        EXPECT_EQ(m.CurrentFrame(), reached) << "GotoFrame(" << asked << ")";
    }
    // A stopped movie stays where it was put, through going to a frame and rewinding.
    platform::PumpEvents(120);
    EXPECT_EQ(m.CurrentFrame(), 7);
    m.Rewind();
    EXPECT_EQ(m.CurrentFrame(), 0);
    EXPECT_FALSE(m.IsPlaying());
    m.GotoFrame(20);
    m.Play();
    EXPECT_TRUE(m.IsPlaying());
    ASSERT_TRUE(platform::PumpUntil([&] { return m.CurrentFrame() != 20; }, 3000));
    EXPECT_EQ(m.CurrentFrame(), 21);
    // Going to a frame while playing goes on playing from there.
    m.GotoFrame(3);
    EXPECT_TRUE(m.IsPlaying());
    EXPECT_EQ(m.CurrentFrame(), 3);
}

TEST_F(FlashControlTest, FilesThatAreNoMovieLeaveTheControlEmpty)
{
    CShockwaveFlash& m = dlg->movie;
    std::string good = dir.Make("good.swf", "--frames 10 --rate 30");
    const std::pair<const char*, std::string> bad[] = {
        {"missing", dir.Path("missing.swf")},
        {"text", dir.Write("notes.swf", "not a movie at all")},
        {"cut", dir.Write("cut.swf", MovieFolder::Read(good).substr(0, 12))},
    };
    for (const auto& [what, path] : bad) {
        m.LoadMovie(0, good.c_str());
        m.GotoFrame(5);
        m.LoadMovie(0, path.c_str());
        platform::MovieState s = State();
        EXPECT_FALSE(s.loaded) << what;
        EXPECT_EQ(s.path, path) << what;
        EXPECT_EQ(m.GetTotalFrames(), 0) << what;
        EXPECT_EQ(m.CurrentFrame(), 0) << what;
        // Nothing to play or to go to.
        m.Play();
        m.GotoFrame(3);
        EXPECT_FALSE(m.IsPlaying()) << what;
        EXPECT_EQ(m.CurrentFrame(), 0) << what;
    }
    // Only layer 0 is shown: a movie for another layer changes nothing.
    m.LoadMovie(0, good.c_str());
    m.GotoFrame(4);
    m.Stop();
    m.LoadMovie(1, dir.Make("other.swf", "--frames 3").c_str());
    EXPECT_EQ(State().path, good);
    EXPECT_EQ(m.CurrentFrame(), 4);
    EXPECT_EQ(m.GetTotalFrames(), 10);
}

TEST_F(FlashControlTest, RightButtonReachesTheProgramsSubclass)
{
    dlg->movie.LoadMovie(0, dir.Make("a.swf", "").c_str());
    ASSERT_TRUE(platform::ClickControl(&dlg->movie, "rclick"));
    EXPECT_EQ(dlg->movie.rightPresses, 1);
    RECT rc;
    dlg->movie.GetClientRect(&rc);
    EXPECT_NEAR(dlg->movie.lastPoint.x, rc.right / 2, 1);
    EXPECT_NEAR(dlg->movie.lastPoint.y, rc.bottom / 2, 1);
}

TEST_F(FlashControlTest, StandInPaintsTheMoviesBackground)
{
    dlg->movie.LoadMovie(0, dir.Make("a.swf", "--kind CWS --colour 20c040 --frames 100 --rate 1").c_str());
    platform::PumpEvents(30);
    platform::WindowPixels px;
    ASSERT_TRUE(platform::GrabWindowPixels(&dlg->movie, px));
    EXPECT_EQ(px.At(px.width / 2, px.height / 2), RGB(0x20, 0xc0, 0x40));
    // Without a movie the control is white.
    dlg->movie.LoadMovie(0, dir.Path("none.swf").c_str());
    platform::PumpEvents(30);
    ASSERT_TRUE(platform::GrabWindowPixels(&dlg->movie, px));
    EXPECT_EQ(px.At(px.width / 2, px.height / 2), RGB(255, 255, 255));
}

} // namespace
