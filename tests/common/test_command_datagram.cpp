// The command datagram, its field cutters, the reading of numbers and the GBK-aware cuts.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CommandDatagram.h"

namespace {

TEST(CommandDatagram, ParseSplitsCodeAndPayloadAndStopsAtNul)
{
    struct Case {
        std::string bytes;
        bool ok;
        const char* code;
        const char* payload;
    };
    const Case cases[] = {
        {"Are_You_Online_uID?1", true, "Are_You_Online_uID?1", ""},
        {"Are_You_Online_uID?", false, "", ""},
        {"Are_You_Online_uID?1a~@b~@", true, "Are_You_Online_uID?1", "a~@b~@"},
        {std::string("Are_You_Online_uID?1ab\0cd", 25), true, "Are_You_Online_uID?1", "ab"},
        {std::string("Are_You_Online_u\0ID?1ab", 23), false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        CommandDatagram d;
        EXPECT_EQ(CommandDatagram::Parse(c.bytes.data(), (int)c.bytes.size(), d), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(d.code, c.code);
            EXPECT_EQ(d.payload, c.payload);
            EXPECT_EQ(d.Text(), CString(c.code) + c.payload);
        }
    }
}

// Only the file tunnel's four codes carry bytes taken whole, zeros and all.
TEST(CommandDatagram, OnlyTheTunnelsCodesCarryBinary)
{
    const struct {
        const char* code;
        bool binary;
    } cases[] = {
        {"file_command_data___", true},  {"file_command_data_ok", true},  {"receive_file_comm___", true},
        {"receive_file_comm_ok", true},  {"file_command_data__", false},  {"file_command_data_o_", false},
        {"receive_file_comm_OK", false}, {"find_use_member_____", false}, {"Are_You_Online_uID?1", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CarriesBinary(c.code), c.binary) << c.code;
    const std::string block("receive_file_comm_ok000123~@a\0b", 31);
    CommandDatagram d;
    ASSERT_TRUE(CommandDatagram::Parse(block.data(), (int)block.size(), d));
    EXPECT_EQ(d.payload.str(), block.substr(20));
}

TEST(CommandDatagram, SplitAtFirstAndTakeField)
{
    struct Case {
        const char* text;
        const char* mark;
        bool found;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"000123~@inner~@x", "~@", true, "000123", "inner~@x"},
        {"inner only", "~@", false, "", "inner only"},
        {"~@rest", "~@", true, "", "rest"},
        {"127.0.0.1]jxx]x", "]", true, "127.0.0.1", "jxx]x"},
        {"a]]b]]", "]]", true, "a", "b]]"},
    };
    for (const Case& c : cases) {
        CString head = "old", tail = "old";
        EXPECT_EQ(SplitAtFirst(c.text, c.mark, head, tail), c.found) << c.text;
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(tail, c.tail);
    }

    // A missing mark gives an empty field and leaves the rest, so later fields are empty.
    CString rest = "name]]phone]]tail";
    EXPECT_EQ(TakeField(rest, "]]"), "name");
    EXPECT_EQ(TakeField(rest, "]]"), "phone");
    EXPECT_EQ(TakeField(rest, "]]"), "");
    EXPECT_EQ(rest, "tail");
    EXPECT_EQ(TakeField(rest, "]]"), "");
}

// A mark found in bytes where they lie is found where the string's search finds it: at a
// character's start, before the first NUL, from any start.
TEST(CommandDatagram, FindMarkInBytesAgreesWithTheStringsSearch)
{
    using namespace std::string_literals;
    const std::string texts[] = {
        "000123~@inner~@x"s,
        "~@"s,
        ""s,
        "no mark"s,
        "\x81~@~@"s,           // a character whose second byte is '~': the mark after it
        "\xB0\xA1]]\xB0]]"s,   // "]]" behind a whole character, and one behind a second byte
        "000123\0~@after"s,    // the mark only behind a NUL
        "000123~@\0~@"s,
        "ab\x81\0~@"s,         // a lead byte before the NUL stands alone
        "ab~\0@"s,             // a mark cut by a NUL
        "tail\x81"s,           // a lead byte at the end
        "x~@y\xFE~@\xFF~@"s,
    };
    const char* const marks[] = {"~@", "]]", "]", "@", ""};
    for (const std::string& text : texts) {
        const CString whole(text.data(), (int)text.size());
        for (const char* mark : marks)
            for (int start = -1; start <= (int)text.size() + 1; start++)
                EXPECT_EQ(FindMark(text, mark, start), whole.Find(mark, start))
                    << "in \"" << text << "\" (" << text.size() << " bytes) for \"" << mark << "\" from " << start;
    }
    EXPECT_EQ(FindMark("a~@b", nullptr), -1);
}

TEST(CommandDatagram, JoinersPutTheMarkBetweenOrAfterEachField)
{
    EXPECT_EQ(JoinFields({}), "");
    EXPECT_EQ(JoinFields({"a"}), "a");
    EXPECT_EQ(JoinFields({"a", "", "b"}), "a~@~@b");
    EXPECT_EQ(JoinClosedFields({}), "");
    EXPECT_EQ(JoinClosedFields({"a", ""}), "a~@~@");
}

TEST(CommandDatagram, FieldMarksInInput)
{
    EXPECT_TRUE(HoldsFieldMarks("a~@b"));
    EXPECT_TRUE(HoldsFieldMarks("a]]b"));
    EXPECT_FALSE(HoldsFieldMarks("a]b~c@"));
    EXPECT_FALSE(HoldsFieldMarks(""));
}

TEST(CommandDatagram, NumbersFromPeersAreReadWholeAndWithinInt)
{
    const struct {
        const char* text;
        bool read;
        int value;
    } cases[] = {
        {"0", true, 0},           {"18", true, 18},
        {"-1", true, -1},         {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},           {"-", false, 0},
        {"+5", false, 0},         {" 5", false, 0},
        {"5 ", false, 0},         {"1e9", false, 0},
        {"0x7f", false, 0},       {"3a", false, 0},
    };
    for (const auto& c : cases) {
        int value = 12345;
        EXPECT_EQ(ReadDecimal(c.text, value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 12345) << c.text;
    }
    int value = 1;
    EXPECT_FALSE(ReadDecimal(CString("1\0", 2), value));
}

TEST(CommandDatagram, GbkCutsNeverSplitACharacter)
{
    // "中文" is four bytes; "a中" three.
    struct Case {
        const char* text;
        int maxBytes;
        const char* head;
    };
    const Case cases[] = {
        {"中文", 4, "中文"}, {"中文", 3, "中"}, {"中文", 2, "中"}, {"中文", 1, ""}, {"a中", 2, "a"},
        {"a中", 3, "a中"},   {"abc", 10, "abc"}, {"abc", 0, ""},  {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkLeft(c.text, c.maxBytes), c.head) << c.maxBytes;

    // A lone lead byte at the very end counts as one byte.
    CString lone("ab\xB0", 3);
    EXPECT_EQ(GbkLeft(lone, 3).GetLength(), 3);

    char tip[6];
    GbkCopy(tip, sizeof tip, "ZUB中文字");
    EXPECT_STREQ(tip, "ZUB中");
    GbkCopy(tip, sizeof tip, "abcdefgh");
    EXPECT_STREQ(tip, "abcde");
}

} // namespace
