// The flash player's start, its movie list and downloads, its buttons, its comment log
// and its closing, with the test as hub and content server.
#include <gtest/gtest.h>

#include <ctime>

#include "morvek_fixture.h"

namespace {

using gtest_morvek::kKey;
using vtest::Utf8;
using gtest_morvek::kSlot;
using gtest_morvek::Listing;
using gtest_morvek::MakeSwf;
using gtest_morvek::MorvekTest;
using gtest_morvek::ServerBlock;
using gtest_morvek::TwoMovies;

// Before the hub answers, the launch alone must produce the version query to the server, the
// registration to the hub carrying slot and key, and a window with all four buttons disabled.
TEST_F(MorvekTest, StartsOffScreenRegistersAndShowsTheStartMovieAfterItsCount)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    // A fresh launch file: the player's area reads '0', so the version is "00000".
    EXPECT_EQ(server.got[0].text, "MyVerversion number=00000");
    EXPECT_EQ(hub.got[0].text, "set_attrib_ini_start" + kSlot + "~@" + kKey + "~@");
    // The record is shorter than 120 bytes and is padded to 120, then the player's 80-byte area
    // follows, so 120 + 80 = 200 bytes.
    EXPECT_EQ(dir.Read(kLaunchFileName).size(), 200u);
    EXPECT_FALSE(Enabled(IDC_NEWS));
    EXPECT_FALSE(Enabled(IDC_BROADBAND));
    EXPECT_FALSE(Enabled(IDC_TALK));
    EXPECT_FALSE(Enabled(IDC_RECORD));
    CRect before;
    dlg->GetWindowRect(&before);
    // A right edge at or left of x = 0 puts the whole rectangle off the screen's left side, so
    // nothing is visible before the count ends.
    EXPECT_LE(before.right, 0);  // wholly off the screen
    EXPECT_FALSE(Shown());

    // The hub's answer counts only from the hub.
    vtest::PeerSocket foreignHub;
    // The sender uses the hub's port 80 but a foreign address, so only the address keeps its
    // answer from registering the window.
    ASSERT_TRUE(foreignHub.Open(foreign, 80));
    Deliver(foreignHub, "set_attrib_ini_st_ok");
    EXPECT_FALSE(dlg->Registered());
    Deliver(hub, "set_attrib_ini_st_ok");
    EXPECT_TRUE(dlg->Registered());

    // WaitShown pumps for up to four stretched seconds, because the player shows itself only after
    // ticks of its timer.
    ASSERT_TRUE(WaitShown());
    EXPECT_EQ(Playing(), dir.Folder().str() + "001.swf");
    EXPECT_TRUE(Movie().IsPlaying());
    CRect at;
    dlg->GetWindowRect(&at);
    // The expected spot is the screen's centre less fixed offsets; on a 1920 by 1080 screen that
    // is left 960 - 155 = 805 and top 540 - 250 = 290.
    EXPECT_EQ(at.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 155);
    EXPECT_EQ(at.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 250);
    EXPECT_EQ(at.Width(), 410);
    EXPECT_EQ(at.Height(), 292);
}

// Unlike the start layout, the "full" layout enables the talk button straight after the start, and
// its window is 456 pixels high instead of 292.
TEST_F(MorvekTest, FullLayoutIsTallerAndKeepsItsButtons)
{
    WriteLaunch(Record("full"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Enabled(IDC_TALK));
    ASSERT_TRUE(WaitShown());
    CRect at;
    dlg->GetWindowRect(&at);
    EXPECT_EQ(at.Height(), 456);
}

// No launch file is written, and the error box comes up while the window is being made, so its
// answer is queued first and Start is not used, since Start waits for a hub registration that
// cannot come.
TEST_F(MorvekTest, MissingLaunchFileIsReportedAndTheStartMovieStillPlays)
{
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(MakeWindow());
    ASSERT_TRUE(server.WaitFor(1));
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件无法读取！"));
    // With no launch file the version query carries an empty version.
    EXPECT_EQ(server.got[0].text, "MyVerversion number=");
    // A short pump gives the window time to send anything it would, so an empty hub record means
    // nothing was sent.
    platform::PumpEvents(100);
    EXPECT_TRUE(hub.got.empty());  // no hub address to register with
    ASSERT_TRUE(WaitShown());
    EXPECT_EQ(Playing(), dir.Folder().str() + "001.swf");
}

TEST_F(MorvekTest, DownloadsTheFirstMovieThenTheNextOneFromWhereItEnded)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    Listing list = TwoMovies();
    // With blocks of 100 bytes, at least four blocks means the first movie has at least 300 bytes
    // (300 / 100 + 1 = 4), so the download runs over several requests.
    ASSERT_GE(list.Ends()[0], 4);
    Announce(list);
    EXPECT_EQ(AwaitRequest(0), "Give_me_file_data_ok0");
    // Nothing of the movie stands at its place until it is whole.
    EXPECT_FALSE(dir.Exists("news001.swf"));
    ASSERT_TRUE(Downloaded(0));
    EXPECT_EQ(dir.Read("news001.swf"), list.movies[0]);
    EXPECT_FALSE(dir.Exists("news001.swf.part"));
    std::vector<std::string> asked = Requests();
    // Each block is answered at once here, so block 1 must be asked for exactly once, with no
    // repeat.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Give_me_file_data_ok1"), 1);
    EXPECT_EQ(Playing(), dir.Folder().str() + "news001.swf");
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Enabled(IDC_NEWS));
    EXPECT_TRUE(Enabled(IDC_BROADBAND));
    std::string launch = Launch();
    // The area starts at byte 120: the version sits in its first 20 bytes (here 2.001, padded with
    // '0'), and the ten download flags start at byte 140, with the first flag set for the first
    // movie.
    EXPECT_EQ(launch.substr(120, 5), "2.001");
    EXPECT_EQ(launch.substr(130, 10), "0000000000");
    EXPECT_EQ(launch.substr(140, 10), "1000000000");
    // Writing the area leaves the hub's record at the front of the file untouched.
    EXPECT_EQ(launch.substr(0, Record().size()), Record());

    // The broadband button fetches the second movie from where the first one ended.
    size_t before = Requests().size();
    // During the download the news button is disabled, and it is enabled again once the second
    // movie is in place.
    ASSERT_TRUE(Click(IDC_BROADBAND));
    EXPECT_FALSE(Enabled(IDC_NEWS));
    ASSERT_TRUE(platform::PumpUntil([&] { return Requests().size() > before; }, 2000));
    // Blocks are numbered over the whole list, so the second movie starts at the first one's end;
    // if the first movie has 350 bytes, Ends()[0] is 4 and the request is "Give_me_file_data_ok4".
    EXPECT_EQ(Requests()[before], "Give_me_file_data_ok" + std::to_string(list.Ends()[0]));
    ASSERT_TRUE(Downloaded(1));
    EXPECT_EQ(dir.Read("show002.swf"), list.movies[1]);
    EXPECT_EQ(Playing(), dir.Folder().str() + "show002.swf");
    EXPECT_EQ(Launch().substr(140, 10), "1100000000");
    EXPECT_TRUE(Enabled(IDC_NEWS));
}

// A failed write must leave the earlier movie in place, leave no part file behind, set no flag and
// keep the old version.
TEST_F(MorvekTest, MovieTheDiskDoesNotTakeWholeIsNeitherPutInPlaceNorFlagged)
{
    WriteLaunch(Record());
    dir.Write("news001.swf", "the movie that played before");
    ASSERT_TRUE(Start());
    Listing list = TwoMovies();
    Announce(list);
    ASSERT_EQ(AwaitRequest(0), "Give_me_file_data_ok0");
    {
        // Room for the first block and half the second.
        platform::TestDiskRoom disk(150);
        desk.QueueAnswer(IDOK);
        // Serve keeps answering requests until the failure box has appeared; its answer is already
        // queued so the box returns at once.
        ASSERT_TRUE(Serve([&] { return !desk.messageBoxes.empty(); }));
    }
    EXPECT_EQ(LastBox(), Utf8("升级失败：") + dir.Folder().str() + "news001.swf" + Utf8("无法写入！"));
    EXPECT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_FALSE(dlg->Downloading());
    EXPECT_EQ(dir.Read("news001.swf"), "the movie that played before");
    EXPECT_FALSE(dir.Exists("news001.swf.part"));
    EXPECT_EQ(g_movieTable[0].downloaded, '0');
    std::string launch = Launch();
    // The fresh launch area reads '0' throughout, so an unchanged version reads "00000".
    EXPECT_EQ(launch.substr(120, 5), "00000");
    EXPECT_EQ(launch.substr(140, 10), "0000000000");
    // The buttons are back, and the member can fetch a movie again.
    EXPECT_TRUE(Enabled(IDC_NEWS));
    EXPECT_TRUE(Enabled(IDC_BROADBAND));
}

// The old version and flags come from an earlier list; a full disk keeps the player from clearing
// them when the new list arrives.
TEST_F(MorvekTest, OldFlagsThatCannotBeClearedKeepTheOldVersionBesideThem)
{
    Listing list = TwoMovies();
    WriteLaunch(Record(), Area("1.000", "0110000000"));
    ASSERT_TRUE(Start());
    // The disk is full when the list comes, and has room again once the member is told.
    platform::TestDiskRoom disk(0);
    // The handler runs while the box is open, so lifting the limit there lets the download that
    // follows write the movie.
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        platform::SetTestDiskRoom(-1);
        return IDOK;
    };
    Announce(list);
    ASSERT_TRUE(Downloaded(0));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件无法写入！"));
    EXPECT_EQ(dir.Read("news001.swf"), list.movies[0]);
    // The old list's flags are still there, so the new version is not written beside
    // them: the next start takes nothing of them for the new list.
    std::string launch = Launch();
    EXPECT_EQ(launch.substr(120, 5), "1.000");
    // The old flags 0110000000 stay and the first movie's flag is added on top, giving 1110000000
    // beside the old version 1.000.
    EXPECT_EQ(launch.substr(140, 10), "1110000000");
}

TEST_F(MorvekTest, LostBlockIsAskedForAgainAfterTheRepeatCount)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    Listing list = TwoMovies();
    Announce(list);
    // Block 2 is dropped once; the player's timer then asks for it again, so its request appears
    // exactly twice and the movie still arrives whole.
    ASSERT_TRUE(Serve([&] { return g_movieTable[0].downloaded == '1'; }, {2}));
    std::vector<std::string> asked = Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Give_me_file_data_ok2"), 2);
    EXPECT_EQ(dir.Read("news001.swf"), list.movies[0]);
}

TEST_F(MorvekTest, KnownVersionPlaysADownloadedFirstMovieAtOnce)
{
    Listing list = TwoMovies();
    // The announced version matches the stored one, and the first flag plus a file on disk mean
    // the first movie can play with no request.
    WriteLaunch(Record(), Area("2.001", "1000000000"));
    dir.Write("news001.swf", list.movies[0]);
    ASSERT_TRUE(Start());
    Announce(list);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Playing(), dir.Folder().str() + "news001.swf");
    EXPECT_TRUE(Enabled(IDC_NEWS));
    EXPECT_EQ(Launch().substr(140, 10), "1000000000");
}

TEST_F(MorvekTest, KnownVersionWithoutTheFirstMovieDownloadsItAndClearsEveryFlag)
{
    Listing list = TwoMovies();
    // The flags 0100000001 are read at start, so entry 1 is marked downloaded before any list
    // arrives; once the first movie turns out missing, every flag is cleared.
    WriteLaunch(Record(), Area("2.001", "0100000001"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_movieTable[1].downloaded, '1');
    Announce(list);
    EXPECT_EQ(AwaitRequest(0), "Give_me_file_data_ok0");
    EXPECT_EQ(Launch().substr(140, 10), "0000000000");
    for (const MovieEntry& entry : g_movieTable)
        EXPECT_EQ(entry.downloaded, '0');
    ASSERT_TRUE(Downloaded(0));
    // The version was already the announced one: it is not written again, and stays.
    EXPECT_EQ(Launch().substr(120, 5), "2.001");
}

// Each case must leave the player with no request sent and no entry taken: a wrong sender address
// or port, a name that leaves the folder, a name that is not a movie, a later name with a folder,
// and block lists that are malformed.
TEST_F(MorvekTest, ListsThatMustNotBeFollowedAreIgnored)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    vtest::PeerSocket otherPort;
    // Port 0 lets the system choose a port, so this sender has the server's address but not port
    // 84.
    ASSERT_TRUE(otherPort.Open(vtest::Loopback(1), 0));
    Listing good = TwoMovies();
    Listing hostile = good;
    hostile.names = {"../Login.swf", "show002.swf"};
    Listing program = good;
    program.names = {"Login", "show002.swf"};
    Listing inPath = good;
    inPath.names = {"news001.swf", "sub/x.swf"};
    struct Case {
        const char* what;
        vtest::PeerSocket* from;
        std::string text;
    } cases[] = {
        {"a foreign address", &forger, good.Announcement()},
        {"the server's host on another port", &otherPort, good.Announcement()},
        {"a name leaving the folder", &server, hostile.Announcement()},
        {"a file that is no movie", &server, program.Announcement()},
        {"a later name with a folder", &server, inPath.Announcement()},
        {"a block list of only the total", &server, "NewVerKavrinot_start2.001__~__a.swf]__~__3]__~__"},
        {"a total of zero blocks", &server, "NewVerKavrinot_start2.001__~__a.swf]__~__0]0]__~__"},
        {"a short version", &server, "NewVerKavrinot_start2.0__~__a.swf]__~__3]3]__~__"},
    };
    for (const Case& c : cases) {
        Deliver(*c.from, c.text);
        // A short pump lets the window handle each datagram before the checks.
        platform::PumpEvents(30);
        EXPECT_TRUE(Requests().empty()) << c.what;
        EXPECT_EQ(dlg->FileCount(), 0) << c.what;
    }
    // The "../Login.swf" name would have landed in the parent of the player's folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.Path("")).parent_path() / "Login.swf"));
    EXPECT_FALSE(dir.Exists("Login"));
}

TEST_F(MorvekTest, OnlyTheExpectedBlockFromTheServerIsTaken)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    Listing list = TwoMovies();
    Announce(list);
    ASSERT_EQ(AwaitRequest(0), "Give_me_file_data_ok0");
    // Only the request for block 0 has been made so far; any block taken would raise this count.
    size_t asked = 1;
    std::string block0 = list.Block(0);
    struct Case {
        const char* what;
        vtest::PeerSocket* from;
        std::string text;
    } cases[] = {
        {"the next block out of turn", &server, list.Block(1)},
        {"the expected block from a foreign address", &forger, block0},
        {"a head cut short", &server, block0.substr(0, 25)},
        {"a number field that is no number", &server, "file_data_blocks_num00x000" + block0.substr(26)},
    };
    for (const Case& c : cases) {
        Deliver(*c.from, c.text);
        platform::PumpEvents(30);
        EXPECT_EQ(Requests().size(), asked) << c.what;
        EXPECT_EQ(dlg->ExpectedBlock(), 0) << c.what;
    }
    Deliver(server, block0);
    // The right block from the server moves the expected number on to 1 and brings the next
    // request.
    EXPECT_EQ(AwaitRequest(1), "Give_me_file_data_ok1");
    EXPECT_EQ(dlg->ExpectedBlock(), 1);
}

TEST_F(MorvekTest, TwelveNamesFillTenEntries)
{
    WriteLaunch(Record());
    ASSERT_TRUE(Start());
    Listing list;
    // Only ten entries are kept, so the list's end is taken from the tenth movie (index 9) and the
    // last two names are dropped.
    for (int i = 0; i < 12; i++) {
        list.names.push_back("m" + std::to_string(i) + ".swf");
        list.movies.push_back(MakeSwf(10, 4, 0x111111 * (i % 15)));
    }
    Announce(list);
    EXPECT_EQ(dlg->FileCount(), 10);
    EXPECT_EQ(g_movieTable[9].name.str(), "m9.swf");
    EXPECT_EQ(g_movieTable[9].end, list.Ends()[9]);
    EXPECT_EQ(dlg->ListEnd(), list.Ends()[9]);
}

// Three movies, all downloaded already under the announced version.
class MorvekButtonsTest : public MorvekTest {
protected:
    // Writes count movies to disk and sets their flags under the version the list announces, so
    // the announcement brings no download and the first movie plays at once.
    void Open(int count)
    {
        list.names.clear();
        list.movies.clear();
        std::string flags(10, '0');
        for (int i = 0; i < count; i++) {
            list.names.push_back("movie" + std::to_string(i) + ".swf");
            list.movies.push_back(MakeSwf(20, 4, 0x202020 * (i + 1)));
            dir.Write(list.names.back(), list.movies.back());
            flags[i] = '1';
        }
        WriteLaunch(Record(), Area("2.001", flags));
        ASSERT_TRUE(Start());
        Announce(list);
        ASSERT_TRUE(Enabled(IDC_NEWS));
    }
    // Clicks the button and returns the file name of the movie now playing, the part after the
    // last '/'.
    std::string Press(int id)
    {
        EXPECT_TRUE(Click(id));
        std::string path = Playing();
        return path.substr(path.rfind('/') + 1);
    }
    Listing list;
};

TEST_F(MorvekButtonsTest, NewsGoesThroughTheEvenEntriesAndBroadbandThroughTheOdd)
{
    Open(3);
    // Movie 0 is already playing after the announcement, so news moves on to entry 2 and then
    // wraps back to 0; broadband has only entry 1 and replays it.
    EXPECT_EQ(Press(IDC_NEWS), "movie2.swf");
    EXPECT_EQ(Press(IDC_NEWS), "movie0.swf");
    EXPECT_EQ(Press(IDC_NEWS), "movie2.swf");
    EXPECT_EQ(Press(IDC_BROADBAND), "movie1.swf");
    EXPECT_EQ(Press(IDC_BROADBAND), "movie1.swf");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MorvekButtonsTest, WithOneMovieBothButtonsReplayIt)
{
    // With only entry 0 filled, the news button wraps straight back to it.
    Open(1);
    EXPECT_EQ(Press(IDC_NEWS), "movie0.swf");
    // The odd entries are empty: the button passes over them to the one movie there is.
    EXPECT_EQ(Press(IDC_BROADBAND), "movie0.swf");
    EXPECT_EQ(Press(IDC_BROADBAND), "movie0.swf");
    EXPECT_TRUE(Enabled(IDC_NEWS));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MorvekTest, MovieThatCannotBeCreatedClosesTheWindow)
{
    WriteLaunch(Record());
    // A folder where the part file should go makes creating the movie fail.
    std::filesystem::create_directories(dir.OnDisk("news001.swf.part"));
    ASSERT_TRUE(Start());
    // The server repeats its list while the box is open: it fails the same way, without
    // a second box.
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        // The list arrives again while the first failure box is still open; the check below proves
        // it does not raise a second box.
        Deliver(server, TwoMovies().Announcement());
        platform::PumpEvents(200);
        return IDOK;
    };
    Announce(TwoMovies());
    EXPECT_EQ(LastBox(), Utf8("升级失败：") + dir.Folder().str() + "news001.swf" + Utf8("无法产生！"));
    EXPECT_EQ(desk.messageBoxes.size(), 1u);
    ASSERT_TRUE(Closed());
    // The hub's first datagram is the registration from Start, and the second is the cancel that
    // frees the slot.
    ASSERT_TRUE(hub.WaitFor(2));
    EXPECT_EQ(hub.got[1].text, "set_attrib__Cancel__" + kSlot + "~@" + kKey + "~@");
    platform::PumpEvents(100);
    // After a further pump the hub has still received only those two datagrams, so the cancel was
    // sent just once.
    EXPECT_EQ(hub.got.size(), 2u);
}

TEST_F(MorvekTest, APartFileOfAnEarlierRunIsReplacedAndALinkThereIsNeverWrittenThrough)
{
    testsupport::TempFolder elsewhere;
    const std::string kept = elsewhere / "my_data.ini";
    const struct {
        const char* what;
        bool link; // else a plain leftover of the player's own, longer than the movie
    } cases[] = {{"a leftover of an earlier run", false}, {"a link to a file elsewhere", true}};
    // Each case drops the window and the records kept by the test, and rebuilds both files, so it
    // starts as a fresh run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        hub.got.clear();
        server.got.clear();
        desk.messageBoxes.clear();
        elsewhere.Write("my_data.ini", "the member's profile");
        std::filesystem::remove(dir.OnDisk("news001.swf"));
        std::filesystem::remove(dir.OnDisk("news001.swf.part"));
        if (c.link)
            std::filesystem::create_symlink(kept, dir.OnDisk("news001.swf.part"));
        else
            dir.Write("news001.swf.part", std::string(50000, 'L'));
        WriteLaunch(Record());
        ASSERT_TRUE(Start());
        Listing list = TwoMovies();
        if (c.link)
            desk.QueueAnswer(IDOK);
        Announce(list);
        if (c.link) {
            EXPECT_EQ(LastBox(), Utf8("升级失败：") + dir.Folder().str() + "news001.swf" + Utf8("无法产生！"));
            ASSERT_TRUE(Closed());
            EXPECT_FALSE(dir.Exists("news001.swf"));
        } else {
            // The 50000-byte leftover is longer than the movie, yet the result equals the movie
            // exactly, so the old part file was replaced and not written over in place.
            ASSERT_TRUE(Downloaded(0));
            EXPECT_EQ(dir.Read("news001.swf"), list.movies[0]);
            EXPECT_TRUE(desk.messageBoxes.empty());
        }
        // In both cases the file outside the player's folder keeps its content.
        EXPECT_EQ(elsewhere.Read("my_data.ini"), "the member's profile");
    }
}

TEST_F(MorvekTest, EveryWayOfClosingFreesTheHubSlotAndDropsAHalfMovie)
{
    for (const char* key : {"escape", "enter"}) {
        hub.got.clear();
        server.got.clear();
        dir.Write("news001.swf", "the movie that played before");
        WriteLaunch(Record());
        ASSERT_TRUE(Start()) << key;
        Listing list = TwoMovies();
        Announce(list);
        // Block 0 is delivered, so the window closes partway through a download.
        Deliver(server, list.Block(0));
        // The keys as they reach the window from the comment log (the movie takes its own).
        Item(IDC_COMMENT_LOG)->SetFocus();
        ASSERT_TRUE(platform::PressKey(Item(IDC_COMMENT_LOG), key)) << key;
        ASSERT_TRUE(Closed()) << key;
        ASSERT_TRUE(hub.WaitFor(2)) << key;
        EXPECT_EQ(hub.got[1].text, "set_attrib__Cancel__" + kSlot + "~@" + kKey + "~@") << key;
        // Closing drops the half movie: the earlier movie stays and no part file remains.
        EXPECT_EQ(dir.Read("news001.swf"), "the movie that played before") << key;
        EXPECT_FALSE(dir.Exists("news001.swf.part")) << key;
        // The window is destroyed so the next key starts a new one.
        dlg.reset();
    }
}

TEST_F(MorvekTest, CommentsStandNewestFirstAndTheLogIsCapped)
{
    WriteLaunch(Record("full"));
    ASSERT_TRUE(Start());
    std::time_t t = 1767225600 + 3723;  // a fixed moment
    // A fixed clock makes the timestamp in each comment head predictable.
    platform::SetTestClock(t);
    char when[64];
    std::strftime(when, sizeof when, "%y-%m-%d  %H:%M:%S", std::localtime(&t));
    vtest::PeerSocket sender;
    ASSERT_TRUE(sender.Open(foreign, 0));
    Deliver(sender, "set_attr_get_comment第一条");
    Deliver(sender, "set_attr_get_comment第二条");
    // Each head is the member's name from the record plus the local time; the newest comment
    // stands first.
    std::string head = "张三 （" + std::string(when) + "）\r\n";
    EXPECT_EQ(Text(IDC_COMMENT_LOG), head + "第二条\r\n\r\n" + head + "第一条\r\n\r\n");

    // A long stream of comments keeps the newest and stays bounded.
    std::string text(900, 'x');
    // Forty comments of more than 900 characters each add over 36000 characters, more than twice
    // the 16000 cap checked below.
    for (int i = 0; i < 40; i++)
        Deliver(sender, "set_attr_get_comment" + std::to_string(i) + text);
    std::string log = Text(IDC_COMMENT_LOG);
    EXPECT_LE(log.size(), 16000u);
    // The log starts with the newest comment, number 39, right after its head.
    EXPECT_EQ(log.rfind(head + "39x", 0), 0u);
    platform::ClearTestClock();
}

} // namespace
