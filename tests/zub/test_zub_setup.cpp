// setup.ini as the update shell reads, makes and rewrites it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "SetupRecord.h"
#include "afxfile.h"
#include "main_client_support.h"

namespace {

TEST(ZubSetupRecord, FirstRunMakesTheSameRecordEverywhere)
{
    vtest::TempFolder dir;
    const CString path = dir.Folder() + kSetupFileName;
    CString record, failure;
    ASSERT_TRUE(LoadSetupRecord(path, record, failure));
    // A record is always 100 bytes: the 20-byte version text, then 80 single-digit settings, which
    // the loop below checks one by one.
    ASSERT_EQ(record.GetLength(), 100);
    EXPECT_EQ(record.Left(20), "version number=2.000");
    for (int i = 20; i < 100; i++)
        EXPECT_TRUE(record[i] >= '0' && record[i] <= '9') << i;
    EXPECT_EQ(record[40], '0');  // Enter sends in the chat window
    EXPECT_EQ(dir.Read("setup.ini"), record.str());
    // SetupVersionText yields at most the first 20 bytes and stops early at a zero byte, as the
    // cases of the next test show.
    EXPECT_EQ(SetupVersionText(record), "version number=2.000");
    // Another machine's first run holds the same digits.
    vtest::TempFolder other;
    CString again;
    ASSERT_TRUE(LoadSetupRecord(other.Folder() + kSetupFileName, again, failure));
    EXPECT_EQ(again, record);
}

TEST(ZubSetupRecord, ShortFilesAskWithTheirOwnBytesAndAreFilledOutOnlyWhenRewritten)
{
    struct Case {
        std::string file;
        std::string record;
        std::string versionText;
    };
    const std::string tail80(80, '7');
    // Each case gives the file's bytes, the record LoadSetupRecord should return, and the version
    // text taken from that record.
    const Case cases[] = {
        // A short file is read as it is: no digit of its version is made up.
        {"version number=2", "version number=2", "version number=2"},
        {"version nu", "version nu", "version nu"},
        {"", "", ""},
        // Bytes past 100 are not read.
        {"version number=2.003" + tail80 + "extra", "version number=2.003" + tail80, "version number=2.003"},
        // The version text ends at a zero byte.
        {std::string("version\0number=2.000", 20) + tail80, std::string("version\0number=2.000", 20) + tail80,
         "version"},
    };
    // The embedded-zero case builds its strings with an explicit length of 20, because a plain
    // literal would end at the '\0' and drop "number=2.000".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionText);
        vtest::TempFolder dir;
        dir.Write("setup.ini", c.file);
        const CString path = dir.Folder() + kSetupFileName;
        CString record, failure;
        ASSERT_TRUE(LoadSetupRecord(path, record, failure));
        EXPECT_EQ(record.str(), c.record);
        EXPECT_EQ(SetupVersionText(record).str(), c.versionText);
        EXPECT_EQ(dir.Read("setup.ini"), c.file);  // reading changes nothing
        // The rewrite fills the missing bytes with '0'.
        std::string padded = c.record + std::string(100 - c.record.size(), '0');
        // RewriteSetupRecord pads a short record with '0' up to 100 bytes. For example, "version
        // nu" (10 bytes) is written with 90 zeros and the empty file with 100.
        ASSERT_TRUE(RewriteSetupRecord(path, record, failure));
        EXPECT_EQ(dir.Read("setup.ini"), padded);
        // The seconds take offsets 20 and 21 as two digits. WithSeconds also returns the full 100
        // bytes, so the expected value is the padded form with "42" there; padding first also
        // keeps replace at offset 20 in range for the empty case.
        padded.replace(20, 2, "42");
        EXPECT_EQ(WithSeconds(record, 42).str(), padded);
    }
}

TEST(ZubSetupRecord, RewriteChangesOnlyVersionAndSecondsAndLeavesNoTemporary)
{
    vtest::TempFolder dir;
    const std::string before = "version number=2.000" + std::string(80, '5');
    dir.Write("setup.ini", before);
    CString record, failure;
    ASSERT_TRUE(LoadSetupRecord(dir.Folder() + kSetupFileName, record, failure));
    // The expectation below keeps only five characters of "2.0019", so "2.001" fills offsets
    // 15–19. Seconds 7 is written zero-padded as "07".
    record = WithSeconds(WithVersion(record, "2.0019"), 7);
    ASSERT_TRUE(RewriteSetupRecord(dir.Folder() + kSetupFileName, record, failure));
    std::string expected = before;
    expected.replace(15, 5, "2.001");
    expected.replace(20, 2, "07");
    EXPECT_EQ(dir.Read("setup.ini"), expected);
    // The rewrite writes setup.ini.new beside the file first, which is why a directory of that
    // name makes it fail in the next test; after success that file is gone.
    EXPECT_FALSE(dir.Exists("setup.ini.new"));

    // A folder that cannot take the file: the box text names it, nothing is changed.
    std::filesystem::create_directory(dir.OnDisk("blocked"));
    // A directory taking the name setup.ini means no file can be made there, and the failure text
    // is "文件" + path + "产生失败".
    std::filesystem::create_directory(dir.OnDisk("blocked/setup.ini"));
    EXPECT_FALSE(RewriteSetupRecord(dir.Folder() + "blocked/setup.ini", record, failure));
    EXPECT_EQ(failure, "文件" + dir.Folder() + "blocked/setup.ini产生失败");
}

TEST(ZubSetupRecord, AFailedRewriteSaysWhetherTheFileCouldNotBeMadeOrNotWritten)
{
    // Each arrange step creates its obstacle through the unique_ptrs, so the exclusive hold or the
    // disk-room limit stays in force until the rewrite has returned.
    struct Case {
        const char* what;
        std::function<void(vtest::TempFolder&, std::unique_ptr<CFile>&, std::unique_ptr<platform::TestDiskRoom>&)>
            arrange;
        const char* tail;  // after "文件" and the path
    };
    const Case cases[] = {
        {"setup.ini held open by another program",
         [](vtest::TempFolder& dir, std::unique_ptr<CFile>& held, std::unique_ptr<platform::TestDiskRoom>&) {
             held = std::make_unique<CFile>();
             ASSERT_TRUE(held->Open(dir.Folder() + kSetupFileName, CFile::modeRead | CFile::shareExclusive));
         },
         "产生失败"},
        {"no file can be made beside it",
         [](vtest::TempFolder& dir, std::unique_ptr<CFile>&, std::unique_ptr<platform::TestDiskRoom>&) {
             std::filesystem::create_directory(dir.OnDisk("setup.ini.new"));
         },
         "产生失败"},
        {"the disk takes only part of the record",
         [](vtest::TempFolder&, std::unique_ptr<CFile>&, std::unique_ptr<platform::TestDiskRoom>& room) {
             // A room of 40 bytes is smaller than the 100-byte record, so the write stops
             // part-way.
             room = std::make_unique<platform::TestDiskRoom>(40);
         },
         "Write 打开失败"},
        {"the disk takes nothing",
         [](vtest::TempFolder&, std::unique_ptr<CFile>&, std::unique_ptr<platform::TestDiskRoom>& room) {
             room = std::make_unique<platform::TestDiskRoom>(0);
         },
         "Write 打开失败"},
    };
    const std::string before = "version number=2.000" + std::string(80, '5');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vtest::TempFolder dir;
        dir.Write("setup.ini", before);
        std::unique_ptr<CFile> held;
        std::unique_ptr<platform::TestDiskRoom> room;
        c.arrange(dir, held, room);
        CString failure;
        EXPECT_FALSE(RewriteSetupRecord(dir.Folder() + kSetupFileName, WithSeconds(before.c_str(), 9), failure));
        // The limit and the exclusive hold are released before setup.ini is read back, since the
        // hold would block that read.
        room.reset();
        held.reset();
        EXPECT_EQ(failure, "文件" + dir.Folder() + kSetupFileName + c.tail);
        EXPECT_EQ(dir.Read("setup.ini"), before);
        // A failed rewrite leaves no setup.ini.new behind, except the directory that the second
        // case made itself.
        EXPECT_TRUE(!dir.Exists("setup.ini.new") || std::filesystem::is_directory(dir.OnDisk("setup.ini.new")));
    }
}

TEST(ZubSetupRecord, AFirstRunOnAFullDiskMakesNoFileAndSaysSo)
{
    vtest::TempFolder dir;
    // 30 bytes of room cannot take the 100-byte default record, so LoadSetupRecord must fail.
    platform::TestDiskRoom room(30);
    CString record, failure;
    EXPECT_FALSE(LoadSetupRecord(dir.Folder() + kSetupFileName, record, failure));
    // The load path reports path + "setup.ini文件无法产生！", a different text from the rewrite failures
    // above.
    EXPECT_EQ(failure, dir.Folder() + "setup.ini文件无法产生！");
    // No cut file is left for the next start to read as a version.
    EXPECT_FALSE(dir.Exists("setup.ini"));
    EXPECT_FALSE(dir.Exists("setup.ini.new"));
}

TEST(ZubSetupRecord, AFolderThatCannotTakeTheFileIsReported)
{
    vtest::TempFolder dir;
    // A directory holding the name setup.ini leaves LoadSetupRecord nothing to read and nowhere to
    // create the file.
    std::filesystem::create_directory(dir.OnDisk("setup.ini"));
    CString record, failure;
    EXPECT_FALSE(LoadSetupRecord(dir.Folder() + kSetupFileName, record, failure));
    EXPECT_EQ(failure, dir.Folder() + "setup.ini文件无法产生！");
}

} // namespace
