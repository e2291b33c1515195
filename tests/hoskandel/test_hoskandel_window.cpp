// The window shows the options of hoskandel.ini, writes them back with the remembered
// sign-in forgotten when asked, tells the hub, and keeps the two home pages of data.ini.
#include <gtest/gtest.h>

#include <filesystem>

#include "hoskandel_fixture.h"

namespace {

using gtest_hoskandel::HoskandelTest;
using gtest_hoskandel::Record;
using gtest_hoskandel::Utf8;

// Drives the settings window through the fixture, writing its files to the test folder first and
// reading them back after each step. Saving asks a question, writes hoskandel.ini, and zeroes the
// sign-in bytes of setup.ini when that box is ticked. With a socket, it then sends the hub kCode
// followed by the six option characters and closes. A failed step shows a box, sends nothing and
// leaves the window open. The home-page controls load and save data.ini on a separate path and
// never reach the hub.
const std::string kCode = "Hoskandel_change____";
// Each save must carry these bytes over unchanged.
const std::string kSettingsTail = "abcdefghij0123456789ABCD"; // bytes 6 to 29
// The file is 100 bytes, so it holds the sign-in at bytes 50 to 69 and bytes after it.
const std::string kSetup = testsupport::FileBytes(100);

TEST_F(HoskandelTest, ShowsTheOptionsAndSavesThemBackUnchanged)
{
    // The 'x' reads as off, so the boxes show 1,0,0,1,0,1 and saving rewrites the head as '100101'
    // while keeping the tail.
    dir.Write("hoskandel.ini", "1x0101" + kSettingsTail);
    dir.Write("setup.ini", kSetup);
    Open();
    EXPECT_TRUE(Checked(IDC_SOUND));
    EXPECT_FALSE(Checked(IDC_TRAY_FLASH));
    EXPECT_FALSE(Checked(IDC_AUTO_REFRESH));
    EXPECT_TRUE(Checked(IDC_START_IN_TRAY));
    EXPECT_FALSE(Checked(IDC_INVISIBLE));
    EXPECT_TRUE(Checked(IDC_KEYBOARD_LIGHT));
    EXPECT_FALSE(Checked(IDC_FORGET_SIGN_IN));

    Save();
    // The datagram carries only the six option characters after the code, never the tail.
    EXPECT_EQ(Sent(), kCode + "100101");
    EXPECT_EQ(dir.Read("hoskandel.ini"), "100101" + kSettingsTail);
    // The forget box is unticked, so setup.ini stays as it was.
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
    EXPECT_TRUE(dlg->Closed());
    EXPECT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(LastBox(), Utf8("设置完毕退出设置窗口？"));
}

TEST_F(HoskandelTest, EachBoxSwitchesItsOwnByte)
{
    struct Case {
        int box;
        const char* flags;
    };
    // Each case starts from all off and ticks one box, so exactly one position turns to '1'. The
    // table runs in the order of the six bytes.
    const Case cases[] = {
        {IDC_SOUND, "100000"},         {IDC_TRAY_FLASH, "010000"}, {IDC_AUTO_REFRESH, "001000"},
        {IDC_START_IN_TRAY, "000100"}, {IDC_INVISIBLE, "000010"},  {IDC_KEYBOARD_LIGHT, "000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        dir.Write("hoskandel.ini", "000000");
        Open();
        ASSERT_TRUE(Click(c.box));
        Save();
        EXPECT_EQ(Sent(), kCode + c.flags);
        EXPECT_EQ(dir.Read("hoskandel.ini"), c.flags);
    }
    // And off again, from all on.
    dir.Write("hoskandel.ini", "111111");
    Open();
    // Clicking a ticked box clears it: from '111111', the fifth byte turns to '0'.
    ASSERT_TRUE(Click(IDC_INVISIBLE));
    Save();
    EXPECT_EQ(Sent(), kCode + "111101");
}

TEST_F(HoskandelTest, ForgettingTheSignInZeroesOnlyItsTwentyBytes)
{
    dir.Write("hoskandel.ini", "000000");
    dir.Write("setup.ini", kSetup);
    Open();
    ASSERT_TRUE(Click(IDC_FORGET_SIGN_IN));
    Save();
    EXPECT_EQ(Sent(), kCode + "000000");
    // Only bytes 50 to 69 turn to '0'.
    EXPECT_EQ(dir.Read("setup.ini"), kSetup.substr(0, 50) + std::string(20, '0') + kSetup.substr(70));
}

TEST_F(HoskandelTest, SaveThatCannotFinishSaysSoSendsNothingAndStaysOpen)
{
    // Cancel in the question box: nothing written.
    dir.Write("hoskandel.ini", "000000");
    dir.Write("setup.ini", kSetup);
    Open();
    ASSERT_TRUE(Click(IDC_SOUND));
    ASSERT_TRUE(Click(IDC_FORGET_SIGN_IN));
    // Answering cancel stops the save before any file is written, even with a change and the
    // forget box pending.
    Save(IDCANCEL);
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_EQ(dir.Read("hoskandel.ini"), "000000");
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);

    // setup.ini missing: the options are written, the hub is not told.
    std::filesystem::remove(dir.OnDisk("setup.ini"));
    desk.messageBoxes.clear();
    // The error box after the question needs an answer of its own.
    desk.QueueAnswer(IDOK);
    Save();
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(dlg->Closed());
    // The options file is written before setup.ini is opened, so the sound option lands even
    // though the save then fails.
    EXPECT_EQ(dir.Read("hoskandel.ini"), "100000");
    EXPECT_FALSE(dir.Exists("setup.ini"));
    EXPECT_EQ(LastBox(), Utf8("初始化文件无法读取！"));
}

TEST_F(HoskandelTest, SaveTheDiskDoesNotTakeKeepsTheFileSaysSoAndTellsTheHubNothing)
{
    const std::string settings = "000000" + kSettingsTail;
    struct Case {
        const char* what;
        long long room;
        std::string settingsAfter;
    };
    // With no room, nothing changes. With room for exactly the options file, hoskandel.ini is
    // replaced and only setup.ini fails. Neither case leaves a '.new' file.
    const Case cases[] = {
        {"no room for the options", 0, settings},
        // Room for the options' file but not for setup.ini after it.
        {"no room for forgetting the sign-in", (long long)settings.size(), "100000" + kSettingsTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("hoskandel.ini", settings);
        dir.Write("setup.ini", kSetup);
        Open();
        ASSERT_TRUE(Click(IDC_SOUND));
        ASSERT_TRUE(Click(IDC_FORGET_SIGN_IN));
        desk.messageBoxes.clear();
        {
            // The limit holds only to the end of this block, so the retry below has room.
            platform::TestDiskRoom disk(c.room);
            desk.QueueAnswer(IDOK);
            Save();
        }
        EXPECT_EQ(Boxes(), Utf8("设置完毕退出设置窗口？\n初始化文件无法读取！\n"));
        EXPECT_TRUE(NothingSent());
        EXPECT_FALSE(dlg->Closed());
        EXPECT_EQ(dir.Read("hoskandel.ini"), c.settingsAfter);
        EXPECT_EQ(dir.Read("setup.ini"), kSetup);
        EXPECT_FALSE(dir.Exists("hoskandel.ini.new"));
        EXPECT_FALSE(dir.Exists("setup.ini.new"));

        // With room again the same save goes through.
        Save();
        EXPECT_EQ(Sent(), kCode + "100000");
        EXPECT_EQ(dir.Read("hoskandel.ini"), "100000" + kSettingsTail);
        EXPECT_EQ(dir.Read("setup.ini"), kSetup.substr(0, 50) + std::string(20, '0') + kSetup.substr(70));
    }
}

TEST_F(HoskandelTest, MissingSettingsFileShowsEveryOptionOffAndIsNeverMade)
{
    // The missing-file box comes up while the window opens. Its text differs from the one a failed
    // save shows.
    desk.QueueAnswer(IDOK);
    Open();
    EXPECT_EQ(Boxes(), Utf8("文件初始化文件无法读取！") + "\n");
    for (int box : {IDC_SOUND, IDC_TRAY_FLASH, IDC_AUTO_REFRESH, IDC_START_IN_TRAY, IDC_INVISIBLE, IDC_KEYBOARD_LIGHT})
        EXPECT_FALSE(Checked(box)) << box;
    ASSERT_TRUE(Click(IDC_SOUND));
    desk.messageBoxes.clear();
    desk.QueueAnswer(IDOK);
    Save();
    EXPECT_EQ(Boxes(), Utf8("设置完毕退出设置窗口？\n初始化文件无法读取！\n"));
    EXPECT_TRUE(NothingSent());
    EXPECT_FALSE(dlg->Closed());
    EXPECT_FALSE(dir.Exists("hoskandel.ini"));
}

TEST_F(HoskandelTest, WithoutASocketTheFilesAreWrittenAndNothingIsSent)
{
    dir.Write("hoskandel.ini", "000000");
    dir.Write("setup.ini", kSetup);
    Open();
    // Without a socket, the save still writes both files and closes the window; only the datagram
    // is skipped.
    dlg->ReleaseSocket();
    ASSERT_TRUE(Click(IDC_INVISIBLE));
    ASSERT_TRUE(Click(IDC_FORGET_SIGN_IN));
    Save();
    EXPECT_TRUE(dlg->Closed());
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(dir.Read("hoskandel.ini"), "000010");
    EXPECT_EQ(dir.Read("setup.ini").substr(50, 20), std::string(20, '0'));
}

TEST_F(HoskandelTest, CancelClosesWithoutWritingOrSending)
{
    dir.Write("hoskandel.ini", "000000");
    dir.Write("setup.ini", kSetup);
    Open();
    ASSERT_TRUE(Click(IDC_SOUND));
    ASSERT_TRUE(Click(IDC_FORGET_SIGN_IN));
    // Cancel shows no box at all.
    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_TRUE(dlg->Closed());
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(dir.Read("hoskandel.ini"), "000000");
    EXPECT_EQ(dir.Read("setup.ini"), kSetup);
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(HoskandelTest, OpeningTheHomePagesLoadsWhatTheRecordsHold)
{
    const std::string own = "www.own-page.cn", company = "公司主页.com";
    const std::string good = Record(own) + Record(company);
    struct Case {
        const char* what;
        std::string file; // "-": no data.ini
        std::string box;  // the box shown, "" for none
        std::string ownShown, companyShown;
    };
    // A missing file and a 99-byte file show different boxes. A company record starting '50' reads
    // as length 50, which is over 48, so neither page is shown even though the own record is good.
    const Case cases[] = {
        {"both records", good, "", own, company},
        {"a longer file", good + "tail", "", own, company},
        {"no file", "-", "data.ini 文件出错 ", "", ""},
        {"shorter than both records", good.substr(0, 99), "初始化文件无法读取！", "", ""},
        {"an own record of length 49", "49" + std::string(48, 'x') + Record(company), "", "", ""},
        {"a bad company record shows neither", Record(own) + "5" + std::string(49, '0'), "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("hoskandel.ini", "000000");
        std::filesystem::remove(dir.OnDisk("data.ini"));
        if (c.file != "-")
            dir.Write("data.ini", c.file);
        Open();
        // The page controls start disabled, and only the edit toggle opens them.
        EXPECT_FALSE(Enabled(IDC_OWN_HOME_PAGE));
        EXPECT_FALSE(Enabled(IDC_SAVE_HOME_PAGES));
        desk.messageBoxes.clear();
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES));
        EXPECT_EQ(Boxes(), c.box.empty() ? "" : Utf8(c.box.c_str()) + "\n");
        EXPECT_EQ(Text(IDC_OWN_HOME_PAGE), c.ownShown);
        EXPECT_EQ(Text(IDC_COMPANY_HOME_PAGE), c.companyShown);
        // Open even when nothing could be loaded, so the member can write new pages.
        for (int id : {IDC_OWN_HOME_PAGE, IDC_COMPANY_HOME_PAGE, IDC_SAVE_HOME_PAGES})
            EXPECT_TRUE(Enabled(id)) << id;
        // Loading never creates data.ini.
        EXPECT_EQ(dir.Exists("data.ini"), c.file != "-");
    }
    // A second click closes them again, keeping the texts.
    ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES));
    EXPECT_FALSE(Enabled(IDC_OWN_HOME_PAGE));
    EXPECT_FALSE(Enabled(IDC_COMPANY_HOME_PAGE));
    EXPECT_FALSE(Enabled(IDC_SAVE_HOME_PAGES));
}

TEST_F(HoskandelTest, SavingTheHomePagesChecksLengthsWritesRecordsAndLocksThem)
{
    const std::string page48 = "http://www.example-company-home-page.com/abcdefg";
    const std::string tail = "tail bytes stay";
    struct Case {
        const char* what;
        std::string own, company;
        std::string refusal; // "" when saved
    };
    // Six bytes are accepted and five refused. The own page is checked first, so with both pages
    // empty the refusal names it.
    const Case cases[] = {
        {"six bytes and 48", "a.b.cn", page48, ""},
        {"nine bytes and Chinese", "www.a.com", "网页.网页.cn", ""},
        {"own page of five bytes", "a.bcn", page48, "提示：[我的网页] 不合法，请重新输入..."},
        {"company page of five bytes", page48, "ab.cn", "提示：[公司网页] 不合法，请重新输入..."},
        {"both empty: the own page is named", "", "", "提示：[我的网页] 不合法，请重新输入..."},
    };
    // A tail follows the two records, so a save changes only the first 100 bytes.
    const std::string before = Record("www.old.cn") + Record("www.oldco.cn") + tail;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("hoskandel.ini", "000000");
        dir.Write("data.ini", before);
        Open();
        ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES));
        Type(IDC_OWN_HOME_PAGE, c.own);
        Type(IDC_COMPANY_HOME_PAGE, c.company);
        desk.messageBoxes.clear();
        if (!c.refusal.empty())
            desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_SAVE_HOME_PAGES));
        if (c.refusal.empty()) {
            EXPECT_TRUE(desk.messageBoxes.empty());
            EXPECT_EQ(dir.Read("data.ini"), Record(c.own) + Record(c.company) + tail);
            // After a good save, the toggle itself is disabled but stays ticked, which locks the
            // pages.
            for (int id : {IDC_OWN_HOME_PAGE, IDC_COMPANY_HOME_PAGE, IDC_SAVE_HOME_PAGES, IDC_EDIT_HOME_PAGES})
                EXPECT_FALSE(Enabled(id)) << id;
            EXPECT_TRUE(Checked(IDC_EDIT_HOME_PAGES));
        } else {
            ASSERT_EQ(desk.messageBoxes.size(), 1u);
            EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("失败"));
            EXPECT_EQ(LastBox(), Utf8(c.refusal.c_str()));
            EXPECT_EQ(dir.Read("data.ini"), before);
            EXPECT_TRUE(Enabled(IDC_SAVE_HOME_PAGES));
        }
        // The pages are not the options: nothing goes to the hub.
        EXPECT_TRUE(NothingSent());
        EXPECT_FALSE(dlg->Closed());
    }
}

TEST_F(HoskandelTest, HomePagesTheDiskDoesNotTakeAreNotSaved)
{
    const std::string before = Record("www.old.cn") + Record("www.oldco.cn");
    dir.Write("hoskandel.ini", "000000");
    dir.Write("data.ini", before);
    Open();
    ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES));
    Type(IDC_OWN_HOME_PAGE, "www.own.cn");
    Type(IDC_COMPANY_HOME_PAGE, "www.company.cn");
    {
        // Sixty bytes of room cannot hold the 100 bytes of two records. The write fails, the old
        // file stays whole, and no data.ini.new remains.
        platform::TestDiskRoom disk(60);
        desk.QueueAnswer(IDOK);
        ASSERT_TRUE(Click(IDC_SAVE_HOME_PAGES));
    }
    EXPECT_EQ(Boxes(), Utf8("data.ini 文件出错 ") + "\n");
    EXPECT_EQ(dir.Read("data.ini"), before);
    EXPECT_FALSE(dir.Exists("data.ini.new"));
    // Still open, so the member can save again.
    EXPECT_TRUE(Enabled(IDC_SAVE_HOME_PAGES));
    EXPECT_TRUE(Enabled(IDC_EDIT_HOME_PAGES));
    ASSERT_TRUE(Click(IDC_SAVE_HOME_PAGES));
    // The old file has no tail, so the retry leaves exactly the two records.
    EXPECT_EQ(dir.Read("data.ini"), Record("www.own.cn") + Record("www.company.cn"));
    EXPECT_FALSE(Enabled(IDC_SAVE_HOME_PAGES));
}

TEST_F(HoskandelTest, SavingHomePagesWithoutTheirFileSaysSo)
{
    dir.Write("hoskandel.ini", "000000");
    desk.QueueAnswer(IDOK);
    Open();
    ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES)); // "data.ini 文件出错 "
    Type(IDC_OWN_HOME_PAGE, "www.own.cn");
    Type(IDC_COMPANY_HOME_PAGE, "www.company.cn");
    desk.messageBoxes.clear();
    desk.QueueAnswer(IDOK);
    // Saving without data.ini shows the same box as loading did and does not create the file.
    ASSERT_TRUE(Click(IDC_SAVE_HOME_PAGES));
    EXPECT_EQ(Boxes(), Utf8("data.ini 文件出错 ") + "\n");
    EXPECT_FALSE(dir.Exists("data.ini"));
    EXPECT_TRUE(Enabled(IDC_SAVE_HOME_PAGES));
}

} // namespace
