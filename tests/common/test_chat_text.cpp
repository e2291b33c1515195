// The small text rules of chat: the trim of typed text, the member ID rule and the
// defusing of record marks in remote text.
#include <gtest/gtest.h>

#include <string>

#include "ChatText.h"

namespace {

struct TextCase {
    const char* name;
    const char* in;
    const char* out;
};

TEST(ChatTextTest, TrimTakesBlanksAndWholeLineBreaksFromBothEndsOnly)
{
    const TextCase cases[] = {
        {"mixed blanks and breaks at both ends", " \r\n word \r\n ", "word"},
        {"CR CR LF in front stays", "\r\r\nword", "\r\r\nword"},
        {"lone LF at the end stays", "word\n", "word\n"},
        {"lone CR at the end stays", "word\r", "word\r"},
        {"blanks only", "    ", ""},
        {"breaks only", "\r\n\r\n \r\n", ""},
        {"empty", "", ""},
        {"inside untouched", "  a \r\n\r\n b  ", "a \r\n\r\n b"},
        {"tab stops the trim", "\t word \t", "\t word \t"},
        {"full-width space stops the trim", "　word　", "　word　"},
        {"break pairs after blanks at the end", "word \r\n\r\n  ", "word"},
        {"two-byte text kept whole", " 你好 ", "你好"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimSpacesAndLineBreaks(c.in), CString(c.out)) << c.name;
}

TEST(ChatTextTest, MemberIdIsOneToSixAsciiLettersOrDigits)
{
    const struct {
        const char* id;
        bool plain;
    } cases[] = {
        {"1", true},          {"123456", true},   {"000123", true},  {"aZ09b", true},
        {"", false},          {"1234567", false}, {" 123", false},   {"123 ", false},
        {"12-3", false},      {"../1", false},    {"1/2", false},    {"1\\2", false},
        {"中文", false},      {"1~@2", false},    {"12]", false},    {"12\r\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainMemberId(c.id), c.plain) << c.id;
}

TEST(ChatTextTest, DefusedTextHoldsNoRecordMarks)
{
    const TextCase cases[] = {
        {"record mark inside", "a]]b", "a] ]b"},
        {"a run of brackets", "a]]]]b", "a] ] ] ]b"},
        {"brackets alone", "]]]", " ] ] ] "},
        {"record end inside", "x]]\r\nforged]]", "x] ]\r\nforged] ] "},
        {"bracket at the end", "x]", "x] "},
        {"bracket at the front", "]x", " ]x"},
        {"empty line", "a\r\n\r\nb", "a\r\nb"},
        {"several empty lines", "a\r\n\r\n\r\n\r\nb", "a\r\nb"},
        {"single line break stays", "a\r\nb", "a\r\nb"},
        {"plain text unchanged", "你好 [1]", "你好 [1] "},
        {"empty", "", ""},
        {"line breaks at the ends", "\r\n\r\nab\r\n", "ab"},
        // A two-byte character whose second byte is ']' still makes "]]" for a reader
        // of bytes; the blank goes after it and leaves the character whole.
        {"trail byte before a bracket", "\x81]]", "\x81] ] "},
        {"trail byte at the end", "a\x81]", "a\x81] "},
        // A cut character at the end would take the field's "]]" as its second byte.
        {"cut character at the end", "ab\x81", "ab\x81 "},
        {"whole character at the end", "ab\x81\x81", "ab\x81\x81"},
    };
    for (const auto& c : cases) {
        CString out = DefuseRecordMarks(c.in);
        EXPECT_EQ(out, CString(c.out)) << c.name;
        EXPECT_EQ(out.str().find("]]"), std::string::npos) << c.name;
        EXPECT_LT(out.Find("\r\n\r\n"), 0) << c.name;
    }
}

} // namespace

TEST(ChatTextTest, ByteCutsFallOnCharacterBoundaries)
{
    // "留言" is four bytes; "\x81\x40" is a character whose trail byte is below 0x80.
    struct Case {
        const char* text;
        int bytes;
        const char* want;
    } const cases[] = {
        {"ab留言", 3, "ab"},      {"ab留言", 4, "ab留"},    {"ab留言", 5, "ab留"},
        {"a\x81\x40" "b", 2, "a"}, {"a\x81\x40" "b", 3, "a\x81\x40"}, {"abc", 5, "abc"},
        {"abc", 0, ""},           {"abc", -1, ""},
        // A lead byte without its trail at the end stands alone and may be kept.
        {"ab\x81", 3, "ab\x81"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftWholeChars(c.text, c.bytes), CString(c.want)) << c.text << " " << c.bytes;
}
