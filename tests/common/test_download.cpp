// The download side of the block protocol: the version query, reading a file list, the
// names it may write under, and following its blocks file by file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Download.h"

namespace {

TEST(Download, VersionQueryCarriesTheVersionTextAsItIs)
{
    EXPECT_EQ(VersionQueryDatagram("version number=2.000"), "MyVerversion number=2.000");
    // A short version text (a cut setup.ini) is sent as it is, shorter.
    EXPECT_EQ(VersionQueryDatagram("version nu"), "MyVerversion nu");
    CString text;
    ASSERT_TRUE(ParseVersionQuery("MyVerversion number=2.001", text));
    EXPECT_EQ(text, "version number=2.001");
    EXPECT_FALSE(ParseVersionQuery("MyVe", text));
    EXPECT_FALSE(ParseVersionQuery("Give_me_file_data_ok0", text));
}

TEST(Download, TheTwoFileExampleReadsAsTwoRanges)
{
    FileListAnnouncement a;
    ASSERT_EQ(ParseFileListAnnouncement("2.001__~__ZUB.exe]Login.exe]__~__7]5]7]__~__新版本说明", a),
              AnnouncementFault::None);
    EXPECT_EQ(a.version, "2.001");
    EXPECT_EQ(a.totalBlocks, 7);
    ASSERT_EQ(a.files.size(), 2u);
    EXPECT_EQ(a.files[0].name, "ZUB.exe");
    EXPECT_EQ(a.files[0].end, 5);
    EXPECT_EQ(a.files[1].name, "Login.exe");
    EXPECT_EQ(a.files[1].end, 7);
    EXPECT_EQ(a.notice, "新版本说明");
    EXPECT_EQ(FirstBlockOfFile(a, 0), 0);
    EXPECT_EQ(FirstBlockOfFile(a, 1), 5);
    EXPECT_EQ(BlockListText({5, 7}), "7]5]7]");
    // What the servers send reads back the same.
    FileListAnnouncement again;
    ASSERT_EQ(ParseFileListAnnouncement(FileListAnnouncementPayload(a), again), AnnouncementFault::None);
    EXPECT_EQ(again.version, a.version);
    EXPECT_EQ(again.files.size(), 2u);
    EXPECT_EQ(again.files[1].end, 7);
    EXPECT_EQ(again.notice, a.notice);
}

TEST(Download, AnnouncementsThatBreakTheFormAreRefusedForTheirFault)
{
    struct Case {
        const char* payload;
        AnnouncementFault fault;
    };
    const Case cases[] = {
        {"2.001__~__a]__~__1]1]__~__", AnnouncementFault::None},  // empty notice
        {"2.0015__~__a]__~__1]1]__~__", AnnouncementFault::None},  // a longer version is cut to five
        {"2.001__~__a]__~__1]1]", AnnouncementFault::MissingSeparator},
        {"2.001", AnnouncementFault::MissingSeparator},
        {"2.01__~__a]__~__1]1]__~__", AnnouncementFault::ShortVersion},
        {"__~__a]__~__1]1]__~__", AnnouncementFault::ShortVersion},
        {"2.001__~____~__1]1]__~__", AnnouncementFault::NoFiles},
        {"2.001__~__a]__~__1]__~__", AnnouncementFault::NoFiles},  // the total alone
        {"2.001__~__a]__~__0]0]__~__", AnnouncementFault::BadBlockList},  // nothing to fetch
        {"2.001__~__a]__~__x]1]__~__", AnnouncementFault::BadBlockList},
        {"2.001__~__a]__~__-1]1]__~__", AnnouncementFault::BadBlockList},
        {"2.001__~__a]__~__]1]__~__", AnnouncementFault::BadBlockList},
        {"2.001__~__a]__~__1]1]2__~__", AnnouncementFault::BadBlockList},  // text after the last "]"
        {"2.001__~__a]__~__1000001]1000001]__~__", AnnouncementFault::BadBlockList},  // beyond six digits
        {"2.001__~__a]__~__99999999999]1]__~__", AnnouncementFault::BadBlockList},
        {"2.001__~__a]b]__~__7]5]7]__~__", AnnouncementFault::None},
        {"2.001__~__a]b]__~__7]5]__~__", AnnouncementFault::BadEnds},      // an end missing
        {"2.001__~__a]__~__7]5]7]__~__", AnnouncementFault::BadEnds},      // an end too many
        {"2.001__~__a]b]__~__7]5]5]__~__", AnnouncementFault::BadEnds},    // a file without blocks
        {"2.001__~__a]b]__~__7]5]3]__~__", AnnouncementFault::BadEnds},    // ends falling
        {"2.001__~__a]b]__~__8]5]7]__~__", AnnouncementFault::BadEnds},    // last end not the total
        {"2.001__~__a]b__~__7]5]7]__~__", AnnouncementFault::BadEnds},     // a name without its "]"
        {"2.001__~__../Login]__~__1]1]__~__", AnnouncementFault::BadName},
        {"2.001__~__a]..]__~__2]1]2]__~__", AnnouncementFault::BadName},   // any file of the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        FileListAnnouncement a;
        EXPECT_EQ(ParseFileListAnnouncement(c.payload, a), c.fault);
    }
}

TEST(Download, OnlyPlainNamesInsideTheFolderAreWrittenUnder)
{
    struct Case {
        const char* announced;
        const char* written;  // "" when refused
    };
    const Case cases[] = {
        {"ZUB.exe", "ZUB.exe"},
        {"C:\\Program Files\\ZUB\\Login.exe", "Login.exe"},  // the part after the last "\"
        {"..\\Login.exe", "Login.exe"},                      // what is left is plain
        {"../Login", ""},
        {"/etc/passwd", ""},
        {"sub/Login", ""},
        {"C:Login", ""},
        {"..", ""},
        {"a..b", ""},
        {"dir\\", ""},                                        // nothing after the "\"
        {"", ""},
        {"a\tb", ""},
        // "\" as the second byte of a GBK character is no folder mark: the whole name stays.
        {"\xb1\x5c" "表.swf", "\xb1\x5c" "表.swf"},
        {"x\\\xb1\x5c.swf", "\xb1\x5c.swf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        EXPECT_EQ(PlainFileName(c.announced), c.written);
    }
}

TEST(Download, BlocksAreFollowedFileByFileAndOthersDropped)
{
    FileListAnnouncement a;
    ASSERT_EQ(ParseFileListAnnouncement("2.001__~__a]b]__~__7]5]7]__~__", a), AnnouncementFault::None);
    // Which file holds each block.
    const int owners[] = {0, 0, 0, 0, 0, 1, 1};
    for (int n = 0; n < 7; n++)
        EXPECT_EQ(FileOfBlock(a, n), owners[n]) << n;
    EXPECT_EQ(FileOfBlock(a, 7), -1);
    EXPECT_EQ(FileOfBlock(a, -1), -1);

    struct Case {
        int currentFile, expected, block;
        DownloadStep step;
    };
    const Case cases[] = {
        {0, 0, 0, DownloadStep::Continue},
        {0, 3, 3, DownloadStep::Continue},
        {0, 4, 4, DownloadStep::NextFile},   // the first file's last block switches files
        {1, 5, 5, DownloadStep::Continue},   // and block 5 goes into the second file
        {1, 6, 6, DownloadStep::Complete},
        {0, 3, 2, DownloadStep::Drop},       // a late repeat
        {0, 3, 4, DownloadStep::Drop},       // ahead of the expected one
        {0, 5, 5, DownloadStep::Drop},       // a block of the next file before the switch
        {1, 7, 7, DownloadStep::Drop},       // beyond the total
        {-1, 0, 0, DownloadStep::Drop},      // no download under way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(StepForBlock(a, c.currentFile, c.expected, c.block), c.step);
    }

    // A one-file download of one block completes on block 0.
    FileListAnnouncement one;
    ASSERT_EQ(ParseFileListAnnouncement("2.001__~__a]__~__1]1]__~__", one), AnnouncementFault::None);
    EXPECT_EQ(StepForBlock(one, 0, 0, 0), DownloadStep::Complete);
    EXPECT_EQ(DownloadPercent(one, 0), 100);
    EXPECT_EQ(DownloadPercent(a, 0), 14);
    EXPECT_EQ(DownloadPercent(a, 6), 100);
}

} // namespace
