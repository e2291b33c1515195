// set_att.ini as the flash player reads and writes it, and the names it takes for movies.
#include <gtest/gtest.h>

#include "MorvekFiles.h"
#include "afxfile.h"
#include "main_client_support.h"

namespace {

// The cases fit a padding of 200 minus the length modulo 201, so a file grows to the next length
// that leaves 200 after dividing by 201. For example, 350 mod 201 = 149 and 200 - 149 = 51, ending
// at 401, while 200 and 401 need nothing.
TEST(MorvekFiles, PaddingKeepsTheFileAtLeastTwoHundredBytes)
{
    struct Case {
        long long length;
        int padding;
    } cases[] = {{0, 200}, {150, 50}, {199, 1}, {200, 0}, {201, 200}, {350, 51}, {401, 0}, {402, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(LaunchFilePadding(c.length), c.padding) << c.length;
}

TEST(MorvekFiles, RecordVersionAndFlagsComeFromTheirPositions)
{
    // Fields end with ]]; only the first, second, fifth, sixth and eighth are checked here, read
    // as slot, hub, key, name and layout.
    std::string bytes = "3]]127.0.0.1]]张三]]10001]]key9]]李四]]server]]start]]";
    // Zero bytes up to 120 put the fixed area at byte 120, where the five version bytes start; the
    // next append fills bytes 120 to 139, so the flags begin at byte 140.
    bytes.resize(120, '0');
    bytes += "2.00100000abcdefg000";
    bytes += "1010000001";
    bytes.resize(200, '0');
    MorvekLaunch got;
    ParseMorvekLaunch(CString(bytes), got);
    EXPECT_EQ(got.slot.str(), "3");
    EXPECT_EQ(got.hub.str(), "127.0.0.1");
    EXPECT_EQ(got.key.str(), "key9");
    EXPECT_EQ(got.name.str(), "李四");
    EXPECT_EQ(got.layout.str(), "start");
    EXPECT_EQ(got.version.str(), "2.001");
    // The flags are taken as exactly ten bytes, so nothing after them takes part in the
    // comparison.
    EXPECT_EQ(std::string(got.flags, 10), "1010000001");
}

TEST(MorvekFiles, RecordNeverReadsIntoTheFixedArea)
{
    // A record the hub should have refused: 130 bytes without the last field's end. Its
    // last field must not run on into the version and flags, nor they into it.
    std::string bytes = "1]]h]]n]]i]]k]]f]]s]]" + std::string(110, 'x');
    // Cutting at 120 leaves the last field as 99 bytes of x with no ]] before the fixed area.
    bytes.resize(120);
    bytes += "ABCDE";
    bytes.resize(140, '0');
    bytes += "1111111111";
    bytes.resize(200, '0');
    MorvekLaunch got;
    ParseMorvekLaunch(CString(bytes), got);
    // The unended field comes back empty rather than running into the fixed area, and the version
    // still reads only its own five bytes.
    EXPECT_EQ(got.layout.str(), "");
    EXPECT_EQ(got.version.str(), "ABCDE");
    EXPECT_EQ(got.flags[9], '1');

    // A short file reads its missing flags as not downloaded.
    MorvekLaunch shortFile;
    ParseMorvekLaunch(CString("0]]h]]"), shortFile);
    EXPECT_EQ(shortFile.hub.str(), "h");
    EXPECT_EQ(shortFile.version.str(), "");
    EXPECT_EQ(std::string(shortFile.flags, 10), "0000000000");
}

TEST(MorvekFiles, ReadingPadsTheFileAndWritesLandAtTheirPositions)
{
    vtest::TempFolder dir;
    CString path = dir.Folder() + "set_att.ini";
    struct Case {
        size_t before, after;
    } cases[] = {{150, 200}, {200, 200}, {201, 401}};
    for (const Case& c : cases) {
        // The prefix is six bytes, so the file holds exactly c.before bytes when it is read.
        dir.Write("set_att.ini", "0]]h]]" + std::string(c.before - 6, ' '));
        MorvekLaunch got;
        ASSERT_TRUE(ReadMorvekLaunchFile(path, got));
        std::string after = dir.Read("set_att.ini");
        // Sizes follow the padding rule above: 150 grows by 50, 200 stays as it is, and 201 grows
        // by 200 to 401.
        EXPECT_EQ(after.size(), c.after) << c.before;
        // The added bytes are all the digit zero, the same byte as an unset flag.
        EXPECT_EQ(after.substr(c.before), std::string(c.after - c.before, '0')) << c.before;
    }

    dir.Write("set_att.ini", std::string(200, '0'));
    ASSERT_TRUE(WriteMorvekFileAt(path, "2.002", 120));
    // Flags start at byte 140, so byte 143 is the fourth flag, which gives 0001000000 below.
    ASSERT_TRUE(WriteMorvekFileAt(path, "1", 143));
    std::string after = dir.Read("set_att.ini");
    EXPECT_EQ(after.size(), 200u);
    EXPECT_EQ(after.substr(120, 5), "2.002");
    EXPECT_EQ(after.substr(140, 10), "0001000000");
    // A disk that takes part of the text: the write is not done.
    platform::SetTestDiskRoom(2);
    const bool written = WriteMorvekFileAt(path, "2.003", 120);
    // The limit is lifted at once so the writes that follow in this test are not cut short.
    platform::SetTestDiskRoom(-1);
    EXPECT_FALSE(written);

    MorvekLaunch untouched;
    untouched.slot = "kept";
    // A missing file reads as false and leaves the record as it was.
    EXPECT_FALSE(ReadMorvekLaunchFile(dir.Folder() + "missing.ini", untouched));
    EXPECT_EQ(untouched.slot.str(), "kept");
    // Writing to a missing file fails instead of creating it.
    EXPECT_FALSE(WriteMorvekFileAt(dir.Folder() + "missing.ini", "1", 140));
    EXPECT_FALSE(dir.Exists("missing.ini"));
}

// Names of 31 bytes or fewer give nothing; a longer name gives up to seven bytes from byte 31, so
// 0123456789.swf after 31 letters yields 0123456.
TEST(MorvekFiles, NameFragmentIsSevenBytesFromTheThirtySecondCharacter)
{
    struct Case {
        std::string name, fragment;
    } cases[] = {
        {"short.swf", ""},
        {std::string(31, 'a'), ""},
        {std::string(31, 'a') + "b.swf", "b.swf"},
        {std::string(31, 'a') + "0123456789.swf", "0123456"},
        // Never half a character: six bytes of three whole ones instead of seven.
        {std::string(31, 'a') + "节目单列表.swf", "节目单"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameFragment(CString(c.name)).str(), c.fragment) << c.name;
}

// A movie name ends in .swf in any letter case, has something other than dots before it and holds
// no slash, backslash, drive colon or parent folder; an empty name and set_att.ini fail.
TEST(MorvekFiles, OnlyPlainSwfNamesAreMovies)
{
    struct Case {
        std::string name;
        bool movie;
    } cases[] = {
        {"001.swf", true},     {"News.SWF", true},     {"新闻.swf", true},  {".swf", false},
        {"movie.exe", false},  {"../001.swf", false},  {"a/b.swf", false},  {"a\\b.swf", false},
        {"c:x.swf", false},    {"..swf", false},       {"", false},         {"set_att.ini", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMovieName(CString(c.name)), c.movie) << c.name;
}

} // namespace
