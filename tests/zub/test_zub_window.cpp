// The update shell's window against the update server: the version check, the download
// of a new version, the network test and the shell's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "WireCodes.h"
#include "screenshot.h"
#include "zub_fixture.h"

namespace {

using gtest_zub::Offer;
using gtest_zub::ZubTest;
using vtest::Utf8;
namespace fs = std::filesystem;

// The setup record is 100 bytes: the 20-byte version field "version number=2.000" and then 80
// '4's. The '4's let the tests see which bytes a rewrite changed, because only bytes 20 and 21 are
// allowed to differ afterwards.
const std::string kSetup = "version number=2.000" + std::string(80, '4');

// A file's content as a failure shows it: its first bytes only.
std::string Head(const std::string& content)
{
    // Anything over 40 bytes is cut to its first 40 plus "...". A 13-byte "old a program" is
    // returned whole, but a 6000-byte download is not, so a failed comparison prints a short line
    // instead of the whole file and still fails.
    return content.size() > 40 ? content.substr(0, 40) + "..." : content;
}

// Builds n bytes that depend on both position and seed. For example, seed 1 gives 17 at i=0 and
// 148 at i=1. The i/251 term keeps the pattern from repeating every 256 bytes. Different seeds
// give different files, so a swapped or shifted file is caught.
std::string Bytes(size_t n, int seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++)
        s[i] = (char)((i * 131 + (size_t)seed * 17 + i / 251) & 0xff);
    return s;
}

TEST_F(ZubTest, CurrentVersionRewritesSetupAndStartsLogin)
{
    dir.Write("setup.ini", kSetup);
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    // The version query is "MyVer" followed by the record's first 20 bytes, the version field
    // only.
    EXPECT_EQ(server.got[0].text, "MyVer" + kSetup.substr(0, 20));
    Deliver(server, "not_New_Version_ok__whatever");
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(LoginStarted());
    const std::string after = dir.Read("setup.ini");
    ASSERT_EQ(after.size(), 100u);
    EXPECT_EQ(after.substr(0, 20), kSetup.substr(0, 20));
    // After the rewrite, bytes 20 and 21 must be two digits, and the first may be at most '5'.
    EXPECT_TRUE(isdigit((unsigned char)after[20]) && after[20] <= '5' && isdigit((unsigned char)after[21]));
    EXPECT_EQ(after.substr(22), kSetup.substr(22));
}

TEST_F(ZubTest, NewVersionIsDownloadedWholeKeepingPermissions)
{
    dir.Write("setup.ini", kSetup);
    dir.Write("talk", "old program");
    fs::permissions(dir.OnDisk("talk"), fs::perms(0750));
    Offer offer;
    // With 4000-byte blocks, 18000 bytes take blocks 0 to 4 (the last one 2000 bytes) and 5000
    // bytes take blocks 5 and 6, so there are seven in all.
    offer.files = {{"talk", Bytes(18000, 1)}, {"说明.dat", Bytes(5000, 2)}};  // blocks 0-4 and 5-6
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    // A forger's list and block from a foreign address are not taken.
    Deliver(forger, std::string(kCodeNewVerKavrinotStart) + "6.666__~__evil]__~__1]1]__~__");
    // -1 means no download has begun, so the forger's list was not taken.
    EXPECT_EQ(dlg->ExpectedBlock(), -1);
    Deliver(server, offer.Announcement("2.001", "新版本已下载"));
    EXPECT_EQ(dlg->ExpectedBlock(), 0);
    EXPECT_TRUE(dir.Exists("talk.zubpart"));
    EXPECT_EQ(dir.Read("talk"), "old program");  // the old file stays until the new one is whole
    Deliver(forger, BlockDatagram(0, "XXXX", 4).str());
    // The forger's 4-byte block 0 is not stored, so block 0 is still the one awaited.
    EXPECT_EQ(dlg->ExpectedBlock(), 0);

    desk.QueueAnswer(IDOK);  // the notice
    bool dropped = false;
    // The server stays silent the first time block 3 is asked for, so the window has to ask again
    // before it can finish.
    Serve(offer, 8000, [&](int n) {
        if (n == 3 && !dropped) {
            dropped = true;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(dlg->Closed());
    // Every block asked for in turn, block 3 again after it was lost.
    std::vector<int> asked = Requests();
    EXPECT_GE(std::count(asked.begin(), asked.end(), 3), 2);
    // std::unique only merges neighbours. A repeat such as 0,1,2,3,3,4,5,6 collapses to 0..6, but
    // a block asked for out of turn would still show and fail.
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(dir.Read("talk"), offer.files[0].content);
    EXPECT_EQ(dir.Read("说明.dat"), offer.files[1].content);
    // The replaced file keeps the old file's 0750 mode.
    EXPECT_EQ(Mode("talk") & fs::perms::all, fs::perms(0750));
    // A file the folder did not have before gets no execute bit for anyone.
    EXPECT_EQ(Mode("说明.dat") & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
              fs::perms::none);
    // No .zubpart or other working copy is left behind.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"setup.ini", "talk", Utf8("说明.dat")}));
    ASSERT_FALSE(desk.messageBoxes.empty());
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("新版本已下载"));
    EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("升级提示"));
    EXPECT_EQ(Text(IDC_PERCENT), "100");
    const std::string after = dir.Read("setup.ini");
    // The version field now holds the offered version. Bytes from 22 onward are unchanged.
    EXPECT_EQ(after.substr(0, 20), "version number=2.001");
    EXPECT_EQ(after.substr(22), kSetup.substr(22));
    EXPECT_TRUE(LoginStarted());
}

TEST_F(ZubTest, HostileOrBrokenListsWriteNothing)
{
    // The lists hold, in turn, a name climbing out of the folder, a second name with an absolute
    // path, a file of zero blocks, and a version shorter than the field.
    const char* lists[] = {
        "2.001__~__../Login]__~__1]1]__~__",
        "2.001__~__ok.dat]/tmp/zub-evil]__~__2]1]2]__~__",
        "2.001__~__ok.dat]__~__0]0]__~__",
        "2.0__~__ok.dat]__~__1]1]__~__",
        "2.001__~__setup.ini.new]__~__1]1]__~__",  // recording the version would take it over
    };
    // Each list starts from a fresh setup.ini and a fresh window.
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        dir.Write("setup.ini", kSetup);
        Open();
        ASSERT_TRUE(server.WaitFor(1));
        desk.QueueAnswer(IDOK);
        Deliver(server, std::string(kCodeNewVerKavrinotStart) + list);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(LastBox(), Utf8("升级失败：服务器发来的文件清单无效！"));
        EXPECT_FALSE(LoginStarted());
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"setup.ini"}));
        EXPECT_EQ(dir.Read("setup.ini"), kSetup);
        // The "../Login" entry would land in the parent of the program folder, so that is where
        // the test looks.
        EXPECT_FALSE(fs::exists(dir.OnDisk("").parent_path() / "Login"));
        EXPECT_FALSE(fs::exists("/tmp/zub-evil"));
        // Drops the closed window and the server's log, and lets pending events run, before the
        // next list is tried.
        dlg.reset();
        server.got.clear();
        platform::PumpEvents(20);
    }
}

TEST_F(ZubTest, AFileThatCannotBeReplacedEndsWithoutLogin)
{
    dir.Write("setup.ini", kSetup);
    // A directory stands where the download's file must go, so it cannot be replaced.
    fs::create_directory(dir.OnDisk("movies"));
    Offer offer;
    offer.files = {{"movies", Bytes(100, 3)}};
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    desk.QueueAnswer(IDOK);
    Deliver(server, offer.Announcement("2.001", ""));
    Serve(offer, 3000);
    ASSERT_TRUE(dlg->Closed());
    // The message holds the folder path in GBK and is compared as UTF-8.
    EXPECT_EQ(LastBox(), AfxGbkToUtf8(std::string("升级失败：") + dir.Folder().str() + "movies无法写入！"));
    EXPECT_FALSE(LoginStarted());
    EXPECT_TRUE(fs::is_directory(dir.OnDisk("movies")));
    // No part file is left beside the directory.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"movies", "setup.ini"}));
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
}

// Two installed files and a new version of both, of two and three blocks, after a file
// the folder does not have yet (one block).
struct TwoFiles {
    // With 4000-byte blocks, new.dat is block 0, a is blocks 1 and 2, and b is blocks 3 to 5.
    explicit TwoFiles(const vtest::TempFolder& dir)
    {
        dir.Write("setup.ini", kSetup);
        dir.Write("a", "old a program");
        dir.Write("b", "old b data");
        fs::permissions(dir.OnDisk("a"), fs::perms(0750));
        offer.files = {{"new.dat", Bytes(100, 7)}, {"a", Bytes(6000, 5)}, {"b", Bytes(9000, 6)}};
    }
    Offer offer;
};

using platform::TestDiskRoom;

TEST_F(ZubTest, ADownloadCutShortLeavesTheOldVersionWhole)
{
    TwoFiles two(dir);
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    Deliver(server, two.offer.Announcement("2.001", ""));
    std::vector<int> ends;
    const std::vector<std::string> blocks = two.offer.Blocks(ends);
    // Blocks 0 to 4 are delivered; block 5, the last of b, never comes.
    for (int n = 0; n < 5; n++)  // all of new.dat and a, part of b
        Deliver(server, BlockDatagram(n, blocks[(size_t)n].data(), (int)blocks[(size_t)n].size()).str());
    EXPECT_EQ(Head(dir.Read("a")), "old a program");
    ASSERT_TRUE(Click(IDCANCEL));
    ASSERT_TRUE(dlg->Closed());
    EXPECT_EQ(Head(dir.Read("a")), "old a program");
    EXPECT_EQ(Head(dir.Read("b")), "old b data");
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
    // Neither new.dat nor any partial copy stays in the folder.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a", "b", "setup.ini"}));
    EXPECT_FALSE(LoginStarted());
}

TEST_F(ZubTest, ASwitchThatFailsHalfWayPutsEveryOldFileBack)
{
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<CFile>&, std::unique_ptr<TestDiskRoom>&)> arrange;
        std::string box;  // after the folder name
        // Whether the sign-in must still start after the failure.
        bool login;
    };
    const CString folder = dir.Folder();
    const Case cases[] = {
        {"b held open by another program",
         [&](std::unique_ptr<CFile>& held, std::unique_ptr<TestDiskRoom>&) {
             held = std::make_unique<CFile>();
             // An exclusive open keeps b from being replaced while the window switches to the new
             // files.
             ASSERT_TRUE(held->Open(folder + "b", CFile::modeRead | CFile::shareExclusive));
         },
         "升级失败：" + folder.str() + "b无法写入！", false},
        {"the disk full while b's old bytes are kept",
         [&](std::unique_ptr<CFile>&, std::unique_ptr<TestDiskRoom>& room) {
             // 100 + 6000 + 9000 covers every downloaded byte. 13 is the length of a's old
             // content, and 5 is half of b's 10, so the room runs out while b's old bytes are
             // kept.
             room = std::make_unique<TestDiskRoom>(100 + 6000 + 9000 + 13 + 5);
         },
         "升级失败：" + folder.str() + "b无法写入！", false},
        {"the disk full in b's blocks",
         [&](std::unique_ptr<CFile>&, std::unique_ptr<TestDiskRoom>& room) {
             // 10200 bytes hold new.dat, all of a, b's first 4000-byte block and 100 bytes of its
             // second, so the room runs out inside b.
             room = std::make_unique<TestDiskRoom>(100 + 6000 + 4000 + 100);
         },
         "升级失败：" + folder.str() + "b无法写入！", false},
        // The sign-in starts all the same, on the old version.
        {"setup.ini held open by another program",
         [&](std::unique_ptr<CFile>& held, std::unique_ptr<TestDiskRoom>&) {
             held = std::make_unique<CFile>();
             // Here the files switch but the version cannot be recorded, so everything must go
             // back to the old version.
             ASSERT_TRUE(held->Open(folder + "setup.ini", CFile::modeRead | CFile::shareExclusive));
         },
         "文件" + folder.str() + "setup.ini产生失败", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoFiles two(dir);
        Open();
        ASSERT_TRUE(server.WaitFor(1));
        std::unique_ptr<CFile> held;
        std::unique_ptr<TestDiskRoom> room;
        c.arrange(held, room);
        desk.QueueAnswer(IDOK);
        Deliver(server, two.offer.Announcement("2.001", "新版本已下载"));
        Serve(two.offer, 5000);
        ASSERT_TRUE(dlg->Closed());
        // The room and the held file are released before the folder is read back.
        room.reset();
        held.reset();
        EXPECT_EQ(LastBox(), AfxGbkToUtf8(c.box));
        EXPECT_EQ(desk.messageBoxes.size(), 1u);  // no notice of a version that is not there
        EXPECT_EQ(LoginStarted(), c.login);
        // a must be back with its old content and its 0750 mode, even though it was switched
        // before b failed.
        EXPECT_EQ(Head(dir.Read("a")), "old a program");
        EXPECT_EQ(Mode("a") & fs::perms::all, fs::perms(0750));
        EXPECT_EQ(Head(dir.Read("b")), "old b data");
        EXPECT_EQ(dir.Read("setup.ini"), kSetup);
        EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a", "b", "setup.ini"}));
        dlg.reset();
        desk.messageBoxes.clear();
        desk.launches.clear();
        server.got.clear();
        platform::PumpEvents(20);
    }
}

TEST_F(ZubTest, ARewriteTheDiskCannotTakeIsToldAsAFailedWriteAndTheSignInStarts)
{
    dir.Write("setup.ini", kSetup);
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    // A room of 0 bytes makes the rewrite of setup.ini fail.
    std::unique_ptr<TestDiskRoom> room = std::make_unique<TestDiskRoom>(0);
    desk.QueueAnswer(IDOK);
    Deliver(server, "not_New_Version_ok__");
    ASSERT_TRUE(Closed());
    room.reset();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), AfxGbkToUtf8("文件" + dir.Folder().str() + "setup.iniWrite 打开失败"));
    EXPECT_TRUE(LoginStarted());
    // The failed rewrite leaves the old record intact, not a truncated one.
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"setup.ini"}));
}

TEST_F(ZubTest, AShortSetupFileAsksWithTheBytesItHolds)
{
    dir.Write("setup.ini", "version number=2");
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    // A 16-byte record is sent as it stands, with no padding.
    EXPECT_EQ(server.got[0].text, "MyVerversion number=2");
    Deliver(server, "not_New_Version_ok__");
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(LoginStarted());
    // Filled out only now, when it is written whole.
    const std::string after = dir.Read("setup.ini");
    ASSERT_EQ(after.size(), 100u);
    // It is padded with '0' to 100 bytes: four more to fill the version field, and 78 after the
    // two bytes that are not checked.
    EXPECT_EQ(after.substr(0, 20), "version number=20000");
    EXPECT_EQ(after.substr(22), std::string(78, '0'));
}

TEST_F(ZubTest, AnyAnswerStopsTheNetworkTestButAShortDatagramDoesNot)
{
    Open();  // first run: setup.ini is made
    ASSERT_TRUE(server.WaitFor(1));
    EXPECT_EQ(server.got[0].text, "MyVerversion number=2.000");
    // The count steps down every 100 ticks (shown, then counted); a busy machine may have
    // run a few hundred by now, or none yet.
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->TestTicks() >= 1; },
                                   testsupport::Stretched(testsupport::TicksMs(2, kZubTickMs))));
    // For example, tick 1 shows 5 and tick 101 shows 4.
    EXPECT_EQ(Text(IDC_SECONDS), std::to_string(5 - (dlg->TestTicks() - 1) / 100));
    // A 19-byte datagram is too short to count as an answer, so the network test stays off.
    Deliver(forger, std::string(19, 'x'));
    EXPECT_EQ(dlg->NetState(), "off");
    // A 20-byte datagram counts even from a foreign address with an unknown code.
    Deliver(forger, "someone_else_______x");  // a foreign sender, an unknown code
    EXPECT_EQ(dlg->NetState(), "on");
    const int ticks = dlg->TestTicks();
    platform::PumpEvents(100);
    // Once the network is on, the tick count stops.
    EXPECT_EQ(dlg->TestTicks(), ticks);
    EXPECT_FALSE(dlg->Closed());
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_TRUE(dlg->Closed());
    EXPECT_FALSE(LoginStarted());
}

TEST_F(ZubTest, SilentServerEndsTheShellAfterItsCountdown)
{
    dir.Write("setup.ini", kSetup);
    desk.QueueAnswer(IDOK);
    Open();
    // The count shows "1" after 400 ticks and the shell gives up after 100 more.
    ASSERT_TRUE(platform::RunUntil([&] { return Text(IDC_SECONDS) == "1"; },
                                   testsupport::Stretched(testsupport::TicksMs(400, kZubTickMs))));
    // With "1" shown, the window is still open.
    EXPECT_FALSE(dlg->Closed());
    // It has to close within the last 100 ticks.
    ASSERT_TRUE(Closed(testsupport::TicksMs(100, kZubTickMs)));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("网络不通，无法进入系统！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("网络错误"));
    // The tick count ends at the value that marks the network test as done.
    EXPECT_EQ(dlg->TestTicks(), kNetTestDoneTicks);
    EXPECT_FALSE(LoginStarted());
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
}

TEST_F(ZubTest, SecondShellOnATakenPortSaysTheSystemIsOpenAndTouchesNothing)
{
    vtest::PeerSocket holder;
    // The test takes the shell's port on its own address first, so the window cannot bind it.
    ASSERT_TRUE(holder.Open(own, kZubPort));
    // The first shell's switch half-way, before it recorded anything: no copy goes back
    // and no setup.ini is made under it.
    dir.Write("a.dat", "new a");
    dir.Write("a.dat.zubold", "old a");
    desk.QueueAnswer(IDOK);
    // The window is created directly, without Open, because Open would also show it and record the
    // port.
    dlg = std::make_unique<testsupport::Probe<CZUBDlg>>();
    dlg->Create(CZUBDlg::IDD, nullptr);
    EXPECT_TRUE(dlg->SocketFailed());
    EXPECT_TRUE(dlg->Closed());
    EXPECT_EQ(LastBox(), Utf8("系统已打开！"));
    // No version query reaches the server.
    EXPECT_TRUE(server.got.empty());
    // Leftover .zubold copies are neither restored nor removed.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.dat", "a.dat.zubold"}));
    EXPECT_EQ(dir.Read("a.dat"), "new a");
    EXPECT_FALSE(LoginStarted());
}

TEST_F(ZubTest, ASetupFileThatCannotBeMadeEndsTheShellBeforeItAsks)
{
    // A directory named setup.ini keeps the record from being made.
    fs::create_directory(dir.OnDisk("setup.ini"));
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(MakeWindow());
    EXPECT_TRUE(dlg->Closed());
    EXPECT_EQ(LastBox(), AfxGbkToUtf8(dir.Folder().str() + "setup.ini文件无法产生！"));
    // The window closes before it sends any query.
    EXPECT_TRUE(server.got.empty());
    EXPECT_FALSE(LoginStarted());
}

TEST_F(ZubTest, PictureOfTheWindowDuringADownloadIsKept)
{
    dir.Write("setup.ini", kSetup);
    Offer offer;
    // 40000 bytes at 4000 per block make blocks 0 to 9.
    offer.files = {{"a.dat", Bytes(40000, 4)}};  // ten blocks
    Open();
    ASSERT_TRUE(server.WaitFor(1));
    Deliver(server, offer.Announcement("2.001", ""));
    std::vector<int> ends;
    const std::vector<std::string> blocks = offer.Blocks(ends);
    for (int n = 0; n < 4; n++)
        Deliver(server, BlockDatagram(n, blocks[(size_t)n].data(), (int)blocks[(size_t)n].size()).str());
    // Four of the ten blocks makes 40 percent.
    EXPECT_EQ(Text(IDC_PERCENT), "40");
    // Lets the window paint before its picture is taken.
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "zub_window.png");
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_TRUE(dlg->Closed());
    // The partial file is thrown away; the old version stays.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"setup.ini"}));
    EXPECT_FALSE(LoginStarted());
}

} // namespace
