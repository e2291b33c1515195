// The zoom menu on the movie and the full-screen window: the movie goes on over the
// whole screen from the frame the player reached and comes back at the frame reached
// there. The full-screen window runs modally inside the player's timer, so the test acts
// in it through steps the event loop runs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "afxgrab.h"
#include "morvek_fixture.h"
#include "screenshot.h"

namespace {

using gtest_morvek::MorvekTest;
using vtest::Utf8;

// Runs steps one after the other from the event loop, each until it returns true; true
// when all have run before the time-out.
bool RunSteps(std::vector<std::function<bool()>> steps, int timeoutMs = 6000)
{
    auto at = std::make_shared<size_t>(0);
    auto list = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
    auto poll = std::make_shared<std::function<void()>>();
    auto stop = std::make_shared<bool>(false);
    *poll = [=] {
        if (*stop || *at >= list->size())
            return;
        if ((*list)[*at]())
            ++*at;
        if (*at < list->size())
            platform::PostCall(*poll);
    };
    platform::PostCall(*poll);
    bool done = platform::PumpUntil([&] { return *at >= list->size(); }, timeoutMs);
    *stop = true;
    platform::PumpEvents(10);
    *poll = nullptr;
    return done;
}

class MorvekZoomTest : public MorvekTest {
protected:
    // The window shows the start movie (300 frames at 2 a second), stopped at frame.
    void ShowStartMovieAt(int frame)
    {
        WriteLaunch(Record());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitShown());
        Movie().GotoFrame(frame);
        Movie().Stop();
    }
    // The member chooses an item of the zoom menu on a window's movie.
    bool Choose(CWnd* movie, UINT item)
    {
        menus.QueueChoice(item);
        return platform::ClickControl(movie, "rclick");
    }
    void SetUp() override
    {
        MorvekTest::SetUp();
        // The full-screen window is the player's modal dialog: the desktop names it when
        // it starts.
        desk.onModalDialog = [this](CDialog& opened) { full = dynamic_cast<CMaxDlg*>(&opened); };
    }
    CMaxDlg* Full() const { return dlg->FullScreenOpen() ? full : nullptr; }
    // A step that waits for the full-screen window to be open with its movie.
    std::function<bool()> FullScreenOpen()
    {
        return [this] {
            if (!Full())
                return false;
            auto* movie = dynamic_cast<CMovieControl*>(Full()->GetDlgItem(IDC_FLASH));
            return movie && !movie->GetMovie().IsEmpty();
        };
    }
    std::function<bool()> FullScreenClosed()
    {
        return [this] { return Full() == nullptr && g_enlargeRequest == 0; };
    }

    platform::PopupMenuScript menus;

    // The full-screen window the player opened last.
    CMaxDlg* full = nullptr;
};

TEST_F(MorvekZoomTest, EnlargeContinuesFromTheFrameAndShrinkHandsBackTheFrameReached)
{
    ShowStartMovieAt(57);
    ASSERT_TRUE(Choose(Item(IDC_FLASH), ID_ZOOM_ENLARGE));
    ASSERT_FALSE(menus.shown.empty());
    ASSERT_EQ(menus.shown[0].items.size(), 2u);
    EXPECT_EQ(menus.shown[0].items[0].text, Utf8("放大"));
    EXPECT_EQ(menus.shown[0].items[1].text, Utf8("缩小"));

    long startFrame = -1;
    bool playerStopped = false;
    CRect full, client, movie;
    // With the real player the movie moves to the full-screen window in its own player.
    auto playerOf = [](CShockwaveFlash& m) {
        platform::MovieState s;
        platform::MovieStateOf(m.m_hWnd, s);
        return s.playerNumber;
    };
    const int player = playerOf(Movie());
    ASSERT_TRUE(RunSteps({
        FullScreenOpen(),
        [&] {
            EXPECT_EQ(playerOf(MovieOf(Full())), player);
            startFrame = MovieOf(Full()).CurrentFrame();
            playerStopped = !Movie().IsPlaying();
            EXPECT_EQ(MovieOf(Full()).GetMovie(), Movie().GetMovie());
            EXPECT_TRUE(MovieOf(Full()).IsPlaying());
            Full()->GetWindowRect(&full);
            Full()->GetClientRect(&client);
            MovieOf(Full()).GetWindowRect(&movie);
            return true;
        },
        [&] {
            // The picture is kept once the movie's blue stage shows (the real player takes
            // a moment to load).
            // Looked at now and then: grabbing the whole screen's picture takes the browser
            // engine's time.
            static auto last = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(250))
                return false;
            last = std::chrono::steady_clock::now();
            platform::WindowPixels px;
            if (!platform::GrabWindowPixels(&MovieOf(Full()), px))
                return false;
            const COLORREF c = px.At(4, 4);
            if (!(GetBValue(c) > 0xa0 && GetRValue(c) < 0x60))
                return false;
            testsupport::KeepScreenshot(Full(), "morvek_fullscreen.png");
            // Enlarge inside the full-screen window does nothing: one is open already.
            EXPECT_TRUE(Choose(&MovieOf(Full()), ID_ZOOM_ENLARGE));
            return true;
        },
        [&] {
            EXPECT_EQ(g_enlargeRequest, 2);
            MovieOf(Full()).GotoFrame(120);
            MovieOf(Full()).Stop();
            return Choose(&MovieOf(Full()), ID_ZOOM_SHRINK);
        },
        FullScreenClosed(),
    }, 40000));
    EXPECT_GE(startFrame, 57);
    EXPECT_LE(startFrame, 58);
    EXPECT_TRUE(playerStopped);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.Width(), GetSystemMetrics(SM_CXSCREEN));
    // The movie fills the whole client area below the caption bar.
    EXPECT_EQ(movie.Width(), client.Width());
    EXPECT_EQ(movie.Height(), client.Height());
    EXPECT_GE(Movie().CurrentFrame(), 120);
    EXPECT_LE(Movie().CurrentFrame(), 121);
    EXPECT_TRUE(Movie().IsPlaying());
    EXPECT_EQ(playerOf(Movie()), player);
}

TEST_F(MorvekZoomTest, EscapeHandsBackTheFrameReachedAndEnterTheStartFrame)
{
    struct Case {
        const char* key;
        long back;
    } cases[] = {{"escape", 120}, {"enter", 57}};
    ShowStartMovieAt(57);
    for (const Case& c : cases) {
        Movie().GotoFrame(57);
        Movie().Stop();
        ASSERT_TRUE(Choose(Item(IDC_FLASH), ID_ZOOM_ENLARGE)) << c.key;
        ASSERT_TRUE(RunSteps({
            FullScreenOpen(),
            [&] {
                MovieOf(Full()).GotoFrame(120);
                MovieOf(Full()).Stop();
                EXPECT_TRUE(platform::PressKey(Full(), c.key)) << c.key;
                return true;
            },
            FullScreenClosed(),
        })) << c.key;
        EXPECT_GE(Movie().CurrentFrame(), c.back) << c.key;
        EXPECT_LE(Movie().CurrentFrame(), c.back + 1) << c.key;
    }
}

TEST_F(MorvekZoomTest, ShrinkInThePlayerIsForgottenWhenTheNextFullScreenOpens)
{
    ShowStartMovieAt(10);
    ASSERT_TRUE(Choose(Item(IDC_FLASH), ID_ZOOM_SHRINK));
    platform::PumpEvents(200);
    EXPECT_EQ(g_shrinkRequest, 1);
    EXPECT_EQ(Full(), nullptr);
    ASSERT_TRUE(Choose(Item(IDC_FLASH), ID_ZOOM_ENLARGE));
    DWORD opened = 0;
    ASSERT_TRUE(RunSteps({
        FullScreenOpen(),
        [&] {
            opened = GetTickCount();
            return true;
        },
        // Still open a few of its timer's ticks later: the old shrink did not close it.
        [&] { return GetTickCount() - opened >= 400; },
        [&] {
            EXPECT_NE(Full(), nullptr);
            if (Full()) {
                EXPECT_TRUE(platform::PressKey(Full(), "escape"));
            }
            return true;
        },
        FullScreenClosed(),
    }));
    // The player window stays open and working.
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(Movie().IsPlaying());
}

TEST_F(MorvekTest, PictureOfThePlayerPlayingIsKept)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    gtest_morvek::Listing list = gtest_morvek::TwoMovies();
    Announce(list);
    ASSERT_TRUE(Downloaded(0));
    platform::PumpEvents(300);
    EXPECT_TRUE(Movie().IsPlaying());
    EXPECT_GT(Movie().CurrentFrame(), 0);
    // The picture is kept once the player shows the movie's red stage (the real player
    // takes a moment to load).
    EXPECT_TRUE(platform::PumpUntil(
        [&] {
            platform::WindowPixels px;
            if (!platform::GrabWindowPixels(&Movie(), px))
                return false;
            const COLORREF c = px.At(4, 4);
            return GetRValue(c) > 0xb0 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60;
        },
        30000))
        << "the movie never showed";
    testsupport::KeepScreenshot(dlg.get(), "morvek_window.png");
}

} // namespace
