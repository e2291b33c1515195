// The flash player against the stand-in's content server, started as a member starts it
// from his page: it plays the start movie, downloads the listed movies whole, and its zoom
// menu takes the movie to the full-screen window and back at the frame it had reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "member_pair.h"
#include "swf.h"

namespace {

using memberpair::kA;
using memberpair::kB;
using memberpair::MemberPairTest;
using platform::json::Value;
using harness::Request;

constexpr int IDC_SYSTEM_MENU = 1179;
constexpr int ID_MENU_NEWS = 32815;
constexpr int IDC_MOVIE = 1000;
constexpr int IDC_BROADBAND = 1011;
constexpr int IDD_PLAYER = 102;
constexpr int IDD_FULL_SCREEN = 131;
constexpr int ID_ZOOM_ENLARGE = 32771;
constexpr int ID_ZOOM_SHRINK = 32772;
constexpr int kRate = 10;

class FlashPlayerProcess : public MemberPairTest {
protected:
    // The movie control's state in one of the player's windows (null when it is not open).
    Value Movie(int player, int window)
    {
        return harness::ControlOf(h.Dump("Morvek", player), IDC_MOVIE, window)["movie"];
    }
    // Right-clicks the movie of a window and chooses an item of the menu that opens.
    void Zoom(int player, int window, int item)
    {
        Drive("Morvek", player, Request({{"cmd", "click"}, {"control", IDC_MOVIE}, {"how", "rclick"}, {"window", window}}));
        ASSERT_TRUE(harness::WaitFor([&] { return h.Dump("Morvek", player)["menu"].IsArray(); }));
        Drive("Morvek", player, Request({{"cmd", "command"}, {"id", item}}));
    }
    // The content server's lines of the stand-in's log, for a failure's message.
    std::string ContentLog()
    {
        std::string text;
        for (const Value& line : h.ServerLogLines())
            if (line["service"].AsString() != "server" || line["code"].AsString() == "MyVer")
                text += line.Dump() + "\n";
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    static bool EndsWith(const std::string& text, const std::string& tail)
    {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }
};

TEST_F(FlashPlayerProcess, ThePlayerDownloadsTheListedMoviesAndZoomsWithoutLosingItsFrame)
{
    PrepareMachines();
    const std::string served = h.Root() + "/movies/";
    std::filesystem::create_directories(served);
    const std::string news = testsupport::MakeSwf(6000, kRate, 0xcc3333);
    const std::string show = testsupport::MakeSwf(5000, kRate, 0x33aa55);
    std::ofstream(served + "news001.swf", std::ios::binary) << news;
    std::ofstream(served + "show002.swf", std::ios::binary) << show;
    // Three blocks lost once each: the player asks for each again, and shows its start
    // movie meanwhile.
    ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}, true,
                               {"--content", "1.000:" + served, "--drop-block", "content:0", "--drop-block",
                                "content:4", "--drop-block", "content:9"}));
    int pidA = StartMember(a, false);
    ASSERT_NE(pidA, 0);
    PageClick(pidA, IDC_SYSTEM_MENU);
    Choose(pidA, ID_MENU_NEWS);
    int player = WaitProgram("Morvek", a, 0, 20000);
    ASSERT_NE(player, 0);

    EXPECT_TRUE(harness::WaitFor([&] { return EndsWith(Movie(player, IDD_PLAYER)["path"].AsString(), "001.swf"); }, 10000))
        << Movie(player, IDD_PLAYER).Dump();
    // The first movie comes at once and is played; the second when the member asks for it.
    ASSERT_TRUE(harness::WaitFor([&] { return h.ReadMachineFile(a, "news001.swf") == news; }, 30000)) << ContentLog();
    EXPECT_TRUE(harness::WaitFor([&] { return EndsWith(Movie(player, IDD_PLAYER)["path"].AsString(), "news001.swf"); }));
    ASSERT_TRUE(harness::WaitFor([&] { return harness::ControlOf(h.Dump("Morvek", player), IDC_BROADBAND)["enabled"].AsBool(); }));
    Click("Morvek", player, IDC_BROADBAND);
    ASSERT_TRUE(harness::WaitFor([&] { return h.ReadMachineFile(a, "show002.swf") == show; }, 30000)) << ContentLog();
    EXPECT_TRUE(harness::WaitFor([&] { return EndsWith(Movie(player, IDD_PLAYER)["path"].AsString(), "show002.swf"); }));
    EXPECT_FALSE(std::filesystem::exists(h.ProgramFolder(a) + "show002.swf.part"));

    // The full-screen window takes the frame the player had reached, and gives its own back.
    ASSERT_TRUE(harness::WaitFor([&] { return Movie(player, IDD_PLAYER)["frame"].AsInt() > 5; }, 10000));
    const long long before = Movie(player, IDD_PLAYER)["frame"].AsInt();
    Zoom(player, IDD_PLAYER, ID_ZOOM_ENLARGE);
    Value full;
    ASSERT_TRUE(harness::WaitFor([&] { return (full = Movie(player, IDD_FULL_SCREEN)).IsObject(); }, 10000));
    EXPECT_GE(full["frame"].AsInt(), before);
    EXPECT_LE(full["frame"].AsInt(), before + 3 * kRate) << full.Dump();
    ASSERT_TRUE(harness::WaitFor([&] { return Movie(player, IDD_FULL_SCREEN)["frame"].AsInt() > before + 5; }, 10000));
    const long long reached = Movie(player, IDD_FULL_SCREEN)["frame"].AsInt();
    Zoom(player, IDD_FULL_SCREEN, ID_ZOOM_SHRINK);
    ASSERT_TRUE(harness::WaitFor([&] { return Movie(player, IDD_FULL_SCREEN).IsNull(); }, 10000));
    const long long back = Movie(player, IDD_PLAYER)["frame"].AsInt();
    EXPECT_GE(back, reached);
    EXPECT_LE(back, reached + 3 * kRate);

    // Opened again, twice, the player plays the movie it kept and lets the member step on,
    // as it did the first time.
    for (int opening = 2; opening <= 3; ++opening) {
        Drive("Morvek", player, Request({{"cmd", "close"}}));
        ASSERT_TRUE(harness::WaitFor([&] { return h.DrivePids("Morvek", a).empty(); }, 10000));
        PageClick(pidA, IDC_SYSTEM_MENU);
        Choose(pidA, ID_MENU_NEWS);
        player = WaitProgram("Morvek", a, 0, 20000);
        ASSERT_NE(player, 0) << "opening " << opening;
        EXPECT_TRUE(harness::WaitFor(
            [&] { return EndsWith(Movie(player, IDD_PLAYER)["path"].AsString(), "news001.swf"); }, 10000))
            << "opening " << opening << ": " << Movie(player, IDD_PLAYER).Dump() << ContentLog();
        EXPECT_TRUE(harness::WaitFor(
            [&] { return harness::ControlOf(h.Dump("Morvek", player), IDC_BROADBAND)["enabled"].AsBool(); }))
            << "opening " << opening;
    }
}

} // namespace
