// The real player: a generated movie shown by Ruffle in the control, moving while it plays
// and still while it is stopped, with a picture of it kept in the test output. Skipped where
// set-up has not installed the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "afxdlg.h"
#include "afxflash.h"
#include "afxgrab.h"
#include "afxloop.h"
#include "afxres.h"
#include "movies.h"
#include "page_client.h"
#include "screenshot.h"
#include "testdesktop.h"
#include "waits.h"

namespace {

using flashtest::MovieFolder;
using platform::Ctl;

#define IDD_FLASH_REAL 9702
#define IDC_MOVIE 1000

// The movie over a line of text and a button, as a player window shows it.
AFX_RESOURCE(platform::DialogResource{
    IDD_FLASH_REAL, WS_POPUP | WS_CAPTION | WS_VISIBLE, "movie", 0, 0, 270, 182, "宋体", 9,
    {{Ctl::Flash, IDC_MOVIE, CLSID_SHOCKWAVE_FLASH, 0, 0, 269, 162, WS_VISIBLE},
     {Ctl::Static, 1001, "正在播放 001.swf（Ruffle）", 4, 167, 150, 10, WS_VISIBLE | SS_LEFT},
     {Ctl::Button, 1002, "关闭", 220, 164, 46, 15, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON}}});

class CRealDlg : public CDialog {
public:
    CRealDlg() : CDialog(IDD_FLASH_REAL) {}
    CShockwaveFlash movie;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_MOVIE, movie);
    }
};

bool Near(COLORREF a, COLORREF b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 4)
            return false;
    return true;
}

platform::WindowPixels Grab(CWnd* w)
{
    platform::WindowPixels px;
    EXPECT_TRUE(platform::GrabWindowPixels(w, px));
    return px;
}

TEST(FlashRealPlayerTest, ShowsTheMovieMovingWhilePlayingAndStillWhenStopped)
{
    if (platform::RufflePlayerFolder().empty())
        GTEST_SKIP() << "the real player is not installed (scripts/setup.sh installs it)";
    platform::TestDesktop desktop;
    MovieFolder dir;
    auto dlg = std::make_unique<CRealDlg>();
    ASSERT_TRUE(dlg->Create(IDD_FLASH_REAL));
    const std::string file = dir.Make("001.swf", "--kind CWS --width 400 --height 240 --rate 12 --frames 48 "
                                                 "--colour 336699 --box");
    dlg->movie.LoadMovie(0, file.c_str());
    platform::MovieState s;
    ASSERT_TRUE(platform::MovieStateOf(dlg->movie.m_hWnd, s));
    EXPECT_EQ(s.player, "ruffle");

    // The page, the player and the movie load: the stage shows the movie's background.
    const COLORREF back = RGB(0x33, 0x66, 0x99);
    ASSERT_TRUE(platform::PumpUntil(
        [&] {
            platform::WindowPixels px = Grab(&dlg->movie);
            return Near(px.At(4, 4), back);
        },
        testsupport::Stretched(15000)))
        << "the real player never showed the movie";
    // The box moves while the movie plays (the page takes the background before the movie
    // itself has arrived, which on a busy machine can be a while).
    platform::WindowPixels before = Grab(&dlg->movie);
    EXPECT_TRUE(platform::PumpUntil([&] { return Grab(&dlg->movie).pixels != before.pixels; },
                                    testsupport::Stretched(7500)));
    testsupport::KeepScreenshot(dlg.get(), "flash_playing.png");

    // The movie's address is the player's alone: without its token the server has no movie.
    flashtest::PageAddress page;
    ASSERT_TRUE(flashtest::ParsePageAddress(platform::PlayerPageAddress(), page));
    ASSERT_TRUE(platform::MovieStateOf(dlg->movie.m_hWnd, s));
    const std::string host = "http://127.0.0.1:" + std::to_string(page.port);
    ASSERT_EQ(s.url.compare(0, host.size() + page.token.size() + 2, host + "/" + page.token + "/"), 0) << s.url;
    const std::string path = s.url.substr(host.size());
    const std::string served = flashtest::Fetch(page.port, path);
    ASSERT_EQ(served.compare(0, 15, "HTTP/1.1 200 OK"), 0) << served.substr(0, 40);
    EXPECT_EQ(served.substr(served.find("\r\n\r\n") + 4), MovieFolder::Read(file));
    const std::string bare = flashtest::Fetch(page.port, path.substr(page.token.size() + 1));
    EXPECT_EQ(bare.compare(0, 12, "HTTP/1.1 404"), 0) << bare.substr(0, 40);
    EXPECT_EQ(bare.find("FWS"), std::string::npos);
    EXPECT_EQ(bare.find("CWS"), std::string::npos);

    // Stopped, it stays as it is.
    dlg->movie.Stop();
    platform::PumpEvents(500);
    platform::WindowPixels still = Grab(&dlg->movie);
    platform::PumpEvents(400);
    EXPECT_EQ(Grab(&dlg->movie).pixels, still.pixels);
    EXPECT_FALSE(dlg->movie.IsPlaying());

    dlg->DestroyWindow();
}

// A movie moved to another window at the frame where it stopped, and back, plays on in the
// same player instead of starting again; the window it moved to shows it moving.
TEST(FlashRealPlayerTest, AMovieMovedToAnotherWindowAtItsFramePlaysOnInTheSamePlayer)
{
    if (platform::RufflePlayerFolder().empty())
        GTEST_SKIP() << "the real player is not installed (scripts/setup.sh installs it)";
    platform::TestDesktop desktop;
    MovieFolder dir;
    std::string movie = dir.Make("002.swf", "--kind CWS --width 400 --height 240 --rate 12 --frames 480 "
                                            "--colour 336699 --box");
    auto small = std::make_unique<CRealDlg>();
    ASSERT_TRUE(small->Create(IDD_FLASH_REAL));
    small->movie.LoadMovie(0, movie.c_str());
    auto state = [](CShockwaveFlash& m) {
        platform::MovieState s;
        EXPECT_TRUE(platform::MovieStateOf(m.m_hWnd, s));
        return s;
    };
    const COLORREF back = RGB(0x33, 0x66, 0x99);
    auto showsMovie = [&](CShockwaveFlash& m) { return Near(Grab(&m).At(4, 4), back); };
    ASSERT_TRUE(platform::PumpUntil([&] { return showsMovie(small->movie) && small->movie.CurrentFrame() >= 3; },
                                    testsupport::Stretched(15000)));
    const int player = state(small->movie).playerNumber;
    ASSERT_NE(player, 0);

    long frame = small->movie.CurrentFrame();
    small->movie.Stop();
    auto large = std::make_unique<CRealDlg>();
    ASSERT_TRUE(large->Create(IDD_FLASH_REAL));
    large->movie.MoveWindow(0, 0, 500, 300);
    large->movie.LoadMovie(0, movie.c_str());
    large->movie.GotoFrame(frame);
    large->movie.Play();
    EXPECT_EQ(state(large->movie).playerNumber, player);
    EXPECT_NE(state(small->movie).playerNumber, player);
    ASSERT_TRUE(platform::PumpUntil([&] { return showsMovie(large->movie); }, testsupport::Stretched(15000)));
    platform::WindowPixels before = Grab(&large->movie);
    EXPECT_TRUE(platform::PumpUntil([&] { return Grab(&large->movie).pixels != before.pixels; },
                                    testsupport::Stretched(7500)))
        << "the moved player does not play in its new window";

    // Back: the small window goes to the frame the large one stopped at.
    platform::PumpUntil([&] { return large->movie.CurrentFrame() != frame; }, testsupport::Stretched(5000));
    frame = large->movie.CurrentFrame();
    large->movie.Stop();
    small->movie.GotoFrame(frame);
    small->movie.Play();
    EXPECT_EQ(state(small->movie).playerNumber, player);
    large->DestroyWindow();

    // A frame no stopped window is at starts the movie again in the window's own player.
    small->movie.GotoFrame(small->movie.CurrentFrame() + 5);
    EXPECT_EQ(state(small->movie).playerNumber, player);
    small->DestroyWindow();
}

} // namespace
