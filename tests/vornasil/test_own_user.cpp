// The own user record: member attribute rules, the local settings file and my_data.ini.
#include <gtest/gtest.h>

#include <string>

#include "OwnUser.h"
#include "main_client_support.h"
#include "testdesktop.h"

namespace {

using vtest::TempFolder;
using vtest::Utf8;

// Copies the fixed-size rights array into a string of exactly kCategoryRightCount characters, so a
// whole row of right characters compares in one EXPECT and nothing depends on a terminator.
std::string Rights(const OwnUserRecord& u)
{
    return std::string(u.categoryRights, kCategoryRightCount);
}

// Reads the attributes by kMemberAttributeLength rather than up to a terminator, so the padding
// past the stored text can be checked byte by byte.
std::string Attributes(const OwnUserRecord& u)
{
    return std::string(u.memberAttributes, kMemberAttributeLength);
}

// Each case stores an attribute text, then checks the rights row (four characters for each of the
// four letters), the letters kept at 10-13, the star level read from position 38, and that every
// byte past the text reads '0'. Worked example: 'f' is n = 5, binary 101, so it gives '1' for
// rights 0 and 2, and '/' and ')' for the clear bits 1 and 3, which is "1/1)".
TEST(MemberAttributes, RightsLettersStarLevelAndPadding)
{
    // Attribute texts with the rights letters at 10-13 and the star digit at 38.
    auto text = [](const std::string& letters, char star = '3', int length = 50) {
        // The fill character matters twice: it is the padding the stored field must show past the
        // text, and as a rights letter it grants all four rights.
        std::string t(length, '0');
        // Texts of 13 characters or fewer get no letters. With length 20 the letters are written
        // but position 38 falls outside the text, so the star is read from padding and comes out 0
        // even though '7' was asked for.
        if (length > 13)
            t.replace(10, 4, letters);
        if (length > 38)
            t[38] = star;
        return CString(t);
    };
    struct Case {
        CString attributes;
        const char* rights;
        const char* storedLetters;
        int star;
    };
    const Case cases[] = {
        // 'a' grants none; clear bits read '0', '/', '-', ')' for k = 0..3.
        {text("aaaa"), "0/-)0/-)0/-)0/-)", "aaaa", 3},
        // '1' is stored as 'p' and grants all four.
        {text("1111"), "1111111111111111", "pppp", 3},
        // 'f' (n = 5) grants rights 0 and 2; 'b' right 0; 'i' right 3.
        {text("fbia"), "1/1)1/-)0/-10/-)", "fbia", 3},
        // The fill character '0' (n = -49) grants all four.
        {text("0000"), "1111111111111111", "0000", 3},
        // Position 38 not a digit gives star level 0.
        {text("aaaa", 'x'), "0/-)0/-)0/-)0/-)", "aaaa", 0},
        // 20 characters: positions 20-50 read '0', the star too.
        {text("a1pa", '7', 20), "0/-)11111111" "0/-)", "appa", 0},
    };
    for (const Case& c : cases) {
        OwnUserRecord u;
        StoreMemberAttributes(u, c.attributes);
        EXPECT_EQ(Rights(u), c.rights) << c.attributes;
        EXPECT_EQ(Attributes(u).substr(10, 4), c.storedLetters);
        EXPECT_EQ(u.starLevel, c.star);
        // Position 50 lies past the end of every case's text, because the longest text has 50
        // characters (positions 0-49), so it must always read padding.
        EXPECT_EQ(Attributes(u)[50], '0');
        // From the text's own length to the end of the fixed field, every byte must be '0'.
        EXPECT_EQ(Attributes(u).substr(c.attributes.GetLength()),
                  std::string(kMemberAttributeLength - c.attributes.GetLength(), '0'));
    }
}

// A missing file returns false and pollMultiplier stays 0, so nothing was written. A six-byte file
// fills the six flags in order, and the test expects '0' for publishMemberCardAtStart and 1 for
// pollMultiplier, though the file has no bytes for them.
TEST(LocalSettings, ShortFileGivesZeroForMissingBytesAndMissingFileIsRefused)
{
    TempFolder dir;
    OwnUserRecord u;
    EXPECT_FALSE(ReadLocalSettings(u, dir.Folder()));
    EXPECT_EQ(u.pollMultiplier, 0);

    dir.Write("hoskandel.ini", "101101");
    ASSERT_TRUE(ReadLocalSettings(u, dir.Folder()));
    EXPECT_EQ(std::string({u.soundOn, u.trayBlinkOn, u.keepAliveOn, u.startHidden, u.invisible, u.ledAlertOn}),
              "101101");
    EXPECT_EQ(u.publishMemberCardAtStart, '0');
    EXPECT_EQ(u.pollMultiplier, 1);

    // Bytes 6-14 are 'x' and byte 15 is '1', and publishMemberCardAtStart reads '1', so that flag
    // comes from offset 15. The trailing 'x' and 'y' bytes are not checked.
    dir.Write("hoskandel.ini", "010010xxxxxxxxx1xxxxyyyy");
    ASSERT_TRUE(ReadLocalSettings(u, dir.Folder()));
    EXPECT_EQ(std::string({u.soundOn, u.trayBlinkOn, u.keepAliveOn, u.startHidden, u.invisible, u.ledAlertOn}),
              "010010");
    EXPECT_EQ(u.publishMemberCardAtStart, '1');
}

// Each test gets a fresh temporary folder, a desktop that records message boxes and hands out
// queued answers, and a default user record.
class MyDataTest : public ::testing::Test {
protected:
    TempFolder dir;
    vtest::MemberDesktop desk;
    OwnUserRecord user;
};

// Fields are split at "]]". Fourteen are written, and the eleventh ("自己") lands in no checked
// member, so the twelfth to fourteenth go to publicAddress, privacy and carriedField14. The "/1/"
// after the last mark is not checked.
TEST_F(MyDataTest, FourteenFieldsInOrderFieldElevenDropped)
{
    dir.Write("my_data.ini", "名字]]电话]]地址]]邮件]]网址]]公司]]001234]]f8]]home.host]]城市]]自己]]203.0.113.9]]公开]]f14]]/1/]]");
    LoadMyDataFile(user, dir.Folder(), nullptr);
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_EQ(user.name, "名字");
    EXPECT_EQ(user.phone, "电话");
    EXPECT_EQ(user.address, "地址");
    EXPECT_EQ(user.mail, "邮件");
    EXPECT_EQ(user.web, "网址");
    EXPECT_EQ(user.company, "公司");
    EXPECT_EQ(user.id, "001234");
    EXPECT_EQ(user.carriedField8, "f8");
    EXPECT_EQ(user.homeServer, "home.host");
    EXPECT_EQ(user.city, "城市");
    EXPECT_EQ(user.publicAddress, "203.0.113.9");
    EXPECT_EQ(user.privacy, "公开");
    EXPECT_EQ(user.carriedField14, "f14");
}

// The first seven fields end in "]]", so id gets "007". The eighth, "x", has no closing mark, so
// it and every later field load empty, and city loses "old".
TEST_F(MyDataTest, FieldWithoutMarkAndEveryLaterOneReadEmpty)
{
    user.city = "old";
    dir.Write("my_data.ini", "n]]p]]a]]m]]w]]c]]007]]x");
    LoadMyDataFile(user, dir.Folder(), nullptr);
    EXPECT_EQ(user.id, "007");
    EXPECT_EQ(user.carriedField8, "");
    EXPECT_EQ(user.city, "");
}

TEST_F(MyDataTest, ThousandBytesReadAndOneMoreRefusedWithPath)
{
    std::string head = "n]]p]]a]]m]]w]]c]]007]]";
    // head is 23 ASCII bytes, so 977 'z' bytes bring the file to exactly 1000.
    dir.Write("my_data.ini", head + std::string(1000 - head.size(), 'z'));
    LoadMyDataFile(user, dir.Folder(), nullptr);
    EXPECT_EQ(user.id, "007");
    EXPECT_TRUE(desk.messageBoxes.empty());

    user.id = "kept";
    // One byte more, 1001, refuses the whole file: id keeps "kept", and the single box names the
    // file's full path before the too-large text. The IDOK answer is queued before the load that
    // shows it.
    dir.Write("my_data.ini", head + std::string(1001 - head.size(), 'z'));
    desk.QueueAnswer(IDOK);
    LoadMyDataFile(user, dir.Folder(), nullptr);
    EXPECT_EQ(user.id, "kept");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, dir.Path("my_data.ini") + Utf8("文件太大！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
}

// With no file, the record keeps its name and one box reports that the file cannot be read; unlike
// the too-large case, the text carries no path.
TEST_F(MyDataTest, MissingFileIsReportedAndChangesNothing)
{
    user.name = "kept";
    desk.QueueAnswer(IDOK);
    LoadMyDataFile(user, dir.Folder(), nullptr);
    EXPECT_EQ(user.name, "kept");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("my_data.ini文件初始化文件无法读取！"));
}

} // namespace
