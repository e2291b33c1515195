// The settings file's option bytes and the home-page records of data.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SettingsFiles.h"
#include "main_client_support.h"

namespace {

TEST(HoskandelRules, OptionBytesReadAsOnOnlyWhenOne)
{
    struct Case {
        const char* what;
        std::string head; // the bytes read from the file's head
        const char* flags; // as saved and sent
    };
    // Only a byte equal to '1' reads as on, so 'x' and the zero byte give '0'. For every input
    // length tried, from 0 to 10 bytes, the rendered text is six characters.
    const Case cases[] = {
        {"any byte but '1' is off", "1x0101", "100101"},
        {"bytes past the sixth are not options", "0000001111", "000000"},
        {"a short file's missing bytes are off", "11", "110000"},
        {"an empty file", "", "000000"},
        {"a zero byte is off", std::string("1\0" "1111", 6), "101111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFlags flags = ParseSettingsFlags(c.head.data(), (int)c.head.size());
        EXPECT_EQ(SettingsFlagsText(flags).str(), c.flags);
    }
}

TEST(HoskandelRules, HomePageRecordHoldsItsLengthTextAndZeroFill)
{
    const std::string page48 = "http://www.example-company-home-page.com/abcdefg";
    ASSERT_EQ(page48.size(), 48u);
    // Twenty-four two-byte characters behind one ASCII byte are 49 bytes: the cut may not
    // split the last character.
    const std::string wide49 = "a" + std::string(24 * 2, '\xd6');
    struct Case {
        const char* what;
        std::string page;
        std::string record;
    };
    // wide49 is 49 bytes. Keeping 48 would end on the first byte of the 24th pair, so the encoder
    // keeps 47 bytes (the 'a' and 23 pairs), writes '47' and pads with a single '0' to reach 50.
    const Case cases[] = {
        {"the shortest accepted page", "a.b.cn", "06a.b.cn" + std::string(42, '0')},
        {"a length below ten has its leading zero", "www.a.com", "09www.a.com" + std::string(39, '0')},
        {"48 bytes fill the record", page48, "48" + page48},
        {"too long is cut on a character boundary", wide49, "47" + wide49.substr(0, 47) + "0"},
        {"empty", "", "00" + std::string(48, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString record = EncodeHomePageRecord(c.page);
        EXPECT_EQ(record.str(), c.record);
        CString back;
        ASSERT_TRUE(DecodeHomePageRecord(c.record.data(), back));
        // The expected text is cut using the record's own two digits. For example, '09' gives
        // 0*10+9 = 9, so bytes 2 to 10; '00' gives an empty text.
        int length = (c.record[0] - '0') * 10 + (c.record[1] - '0');
        EXPECT_EQ(back.str(), c.record.substr(2, length));
    }
}

TEST(HoskandelRules, RecordsWithBadLengthDigitsAreNotLoaded)
{
    const std::string body(48, 'w');
    struct Case {
        const char* what;
        std::string digits;
        bool loads;
    };
    // Only two decimal digits worth at most 48 are accepted, since 2 + 48 fills the 50-byte
    // record. '00' loads as an empty page.
    const Case cases[] = {
        {"48, the most a record holds", "48", true},
        {"49 would reach past the record", "49", false},
        {"50 and above", "50", false},
        {"the highest digits", "99", false},
        {"a letter first", "a9", false},
        {"a letter second", "0x", false},
        {"a blank", " 9", false},
        {"nothing", "00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string record = c.digits + body;
        // A failed decode must leave the output as it was, which this sentinel shows.
        CString text = "untouched";
        EXPECT_EQ(DecodeHomePageRecord(record.data(), text), c.loads);
        if (!c.loads) {
            EXPECT_EQ(text.str(), "untouched");
        }
    }
}

TEST(HoskandelRules, ForgettingTheSignInChangesOnlyItsBytesAndNeverShortensTheFile)
{
    vtest::TempFolder dir;
    const CString path = dir.Folder() + "setup.ini";
    // The file is 100 bytes and bytes 50 to 69 are all '7', so the zeroed sign-in stands out
    // between unchanged neighbours.
    const std::string setup = std::string("version number=2.000") + std::string(80, '7');
    const std::string zeros(20, '0');
    struct Case {
        const char* what;
        std::string before, after;
    };
    // A 60-byte file grows to 70 because the sign-in is written as twenty whole bytes. Bytes past
    // 70 are copied through.
    const Case cases[] = {
        {"a whole record", setup, setup.substr(0, 50) + zeros + setup.substr(70)},
        {"a longer file keeps its tail", setup + "tail", setup.substr(0, 50) + zeros + setup.substr(70) + "tail"},
        {"ending inside the sign-in", setup.substr(0, 60), setup.substr(0, 50) + zeros},
        // The gap up to the sign-in reads as '0', as every reader takes a missing byte.
        {"ending before the sign-in", setup.substr(0, 20), setup.substr(0, 20) + std::string(50, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("setup.ini", c.before);
        EXPECT_EQ(ForgetRememberedSignIn(path), FileStep::Done);
        EXPECT_EQ(dir.Read("setup.ini"), c.after);
    }
    std::filesystem::remove(dir.OnDisk("setup.ini"));
    // With the file gone, the call reports CannotOpen and does not create the file.
    EXPECT_EQ(ForgetRememberedSignIn(path), FileStep::CannotOpen);
    EXPECT_FALSE(dir.Exists("setup.ini"));
}

} // namespace
