// CString holds GBK bytes: lengths, positions and cuts count bytes, searches match only
// where a character starts, and edits keep the two-byte characters whole.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "afxstr.h"

TEST(StringTest, LiteralsAreGbkBytes)
{
    CString s = "提示信息";
    EXPECT_EQ(s.GetLength(), 8);
    EXPECT_EQ((unsigned char)s[0], 0xCC);
    EXPECT_EQ((unsigned char)s[1], 0xE1);
    EXPECT_EQ(AfxGbkToUtf8(s), std::string("\xE6\x8F\x90\xE7\xA4\xBA\xE4\xBF\xA1\xE6\x81\xAF"));
    EXPECT_EQ(CString(AfxUtf8ToGbk("\xE5\xA5\x97\xE6\x8E\xA5\xE5\xAD\x97")), CString("套接字"));
}

TEST(StringTest, FindAndCutsCountBytes)
{
    CString s = "Are_You_Online_uID?1张三~@";
    EXPECT_EQ(s.GetLength(), 26);
    EXPECT_EQ(s.Left(20), CString("Are_You_Online_uID?1"));
    EXPECT_EQ(s.Mid(20), CString("张三~@"));
    EXPECT_EQ(s.Mid(20, 2), CString("张"));
    EXPECT_EQ(s.Find("~@"), 24);
    EXPECT_EQ(s.Find("~@", 25), -1);
    EXPECT_EQ(s.Find('_'), 3);
    EXPECT_EQ(s.ReverseFind('_'), 14);
    EXPECT_EQ(s.Right(2), CString("~@"));
}

TEST(StringTest, SearchesNeverMatchTheSecondByteOfACharacter)
{
    // 沒 is 9B 5D, 紐 BC 7E, 園 88 40, 傾 83 41 (僡 83 61): their second bytes read as
    // ']', '~', '@' and 'A' ('a') on their own.
    ASSERT_EQ(CString("沒紐園傾僡"), CString("\x9B\x5D\xBC\x7E\x88\x40\x83\x41\x83\x61"));
    struct Position {
        const char* what;
        int got;
        int want;
    } positions[] = {
        {"find ]]", CString("陳沒]]x").Find("]]"), 4},
        {"find ] from 1", CString("]沒]").Find(']', 1), 3},
        {"find ~@", CString("紐@~@").Find("~@"), 3},
        {"find none", CString("沒紐").Find(']'), -1},
        {"reverse find", CString("]沒").ReverseFind(']'), 0},
        {"find one of", CString("園沒@").FindOneOf("@]"), 4},
        {"find one of, two bytes", CString("a]沒").FindOneOf("沒"), 2},
        {"compare no case", CString("傾").CompareNoCase("僡") != 0, true},
    };
    for (const Position& p : positions)
        EXPECT_EQ(p.got, p.want) << p.what;

    struct Edit {
        const char* what;
        CString text;
        void (*edit)(CString&);
        const char* want;
    } edits[] = {
        {"replace", "沒]]紐~@", [](CString& s) { EXPECT_EQ(s.Replace("]]", "/"), 1); }, "沒/紐~@"},
        {"replace char", "沒]", [](CString& s) { EXPECT_EQ(s.Replace(']', '/'), 1); }, "沒/"},
        {"remove", "沒]紐~", [](CString& s) { EXPECT_EQ(s.Remove(']') + s.Remove('~'), 2); }, "沒紐"},
        {"trim", "]沒]", [](CString& s) { s.TrimRight("]"); s.TrimLeft("]"); }, "沒"},
        {"span excluding", "陳沒]x", [](CString& s) { s = s.SpanExcluding("]"); }, "陳沒"},
        {"span including", "]]沒", [](CString& s) { s = s.SpanIncluding("]"); }, "]]"},
    };
    for (Edit& e : edits) {
        e.edit(e.text);
        EXPECT_EQ(e.text, CString(e.want)) << e.what;
    }
}

TEST(StringTest, BadGbkBytesReadAsOneMarkEachAndTheRestStaysReadable)
{
    // U+FFFD in UTF-8.
    const std::string mark = "\xEF\xBF\xBD";
    struct Case {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        // A lead byte before a byte that cannot follow it, and one at the end.
        {"A\x81 B中", "A" + mark + " B" + AfxGbkToUtf8(std::string("中"))},
        {"A\x81\x7F", "A" + mark + "\x7F"},
        {"中\xD6", AfxGbkToUtf8(std::string("中")) + mark},
        // 0xFF starts nothing; 0x80 alone is the euro sign.
        {"\xFF\x80中文", mark + "\xE2\x82\xAC" + AfxGbkToUtf8(std::string("中文"))},
        // Unassigned pairs: a second byte that is a lead byte goes with the mark, an ASCII
        // one is read again on its own.
        {"\xA2\xA0中文", mark + AfxGbkToUtf8(std::string("中文"))},
        {"\xA1\x40中", mark + "@" + AfxGbkToUtf8(std::string("中"))},
        // A lead byte before any trail byte, 'B' among them, is a character.
        {"A\x81\x42", "A\xE4\xB8\x85"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxGbkToUtf8(c.gbk), c.utf8) << AfxGbkToUtf8(c.gbk);

    // A mark handed back by a window is one unknown character.
    EXPECT_EQ(AfxUtf8ToGbk("A" + mark + "B"), "A?B");
}

// The characters of a lead byte are read from the system's converter the first time a text
// has it: every pair of the first lead byte and others, met first in the middle of a text
// and again alone, reads as the character that turns back into that pair (the first and
// last trail bytes too). Rows with unassigned pairs among the assigned ones (at their start,
// in their middle, at their end) keep every pair after a hole in its own place.
TEST(StringTest, EveryPairOfALeadByteReadsAsItsOwnCharacter)
{
    const std::string mark = "\xEF\xBF\xBD";
    const struct {
        int lead;
        int assigned;
    } rows[] = {{0x81, 190}, {0xB0, 190}, {0xF7, 190}, {0xA1, 94}, {0xA8, 152}, {0xD7, 185}};
    for (auto [lead, expected] : rows) {
        std::string all = "A";
        for (int trail = 0x40; trail <= 0xFE; trail++)
            if (trail != 0x7F)
                all += {(char)lead, (char)trail};
        const std::string read = AfxGbkToUtf8(all);
        std::string again = "A";
        int assigned = 0;
        for (int trail = 0x40; trail <= 0xFE; trail++) {
            if (trail == 0x7F)
                continue;
            const std::string pair = {(char)lead, (char)trail};
            const std::string utf8 = AfxGbkToUtf8(pair);
            again += utf8;
            if (utf8.rfind(mark, 0) != 0) {
                assigned++;
                EXPECT_EQ(AfxUtf8ToGbk(utf8), pair) << lead << " " << trail;
            }
        }
        EXPECT_EQ(read, again) << lead;
        EXPECT_EQ(assigned, expected) << lead;
    }
}

TEST(StringTest, OutOfRangeCutsAreClamped)
{
    struct Case {
        const char* what;
        CString got;
        const char* want;
    } cases[] = {
        {"left past end", CString("abc").Left(10), "abc"},
        {"left negative", CString("abc").Left(-1), ""},
        {"mid past end", CString("abc").Mid(5), ""},
        {"mid negative first", CString("abc").Mid(-2, 2), "ab"},
        {"mid count past end", CString("abc").Mid(1, 10), "bc"},
        {"right past start", CString("abc").Right(7), "abc"},
        {"right negative", CString("abc").Right(-3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, CString(c.want)) << c.what;
}

TEST(StringTest, EditsInPlace)
{
    CString s = "a]]b]]c";
    EXPECT_EQ(s.Replace("]]", "~@"), 2);
    EXPECT_EQ(s, CString("a~@b~@c"));
    EXPECT_EQ(s.Delete(0, 3), 4);
    EXPECT_EQ(s, CString("b~@c"));
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Insert(0, "名"), 5);
    EXPECT_EQ(s, CString("名b~@"));
    CString t = "  \r\n 正在进入 \r\n";
    t.TrimLeft();
    t.TrimRight();
    EXPECT_EQ(t, CString("正在进入"));
}

TEST(StringTest, CaseChangesLeaveTwoByteCharactersAlone)
{
    // A two-byte character whose second byte is the ASCII letter a, which must stay a..
    CString s = "\xD3\x61x";
    s.MakeUpper();
    EXPECT_EQ(s, CString("\xD3\x61X"));
    s.MakeLower();
    EXPECT_EQ(s, CString("\xD3\x61x"));
}

TEST(StringTest, FormatAndAtoi)
{
    CString s;
    s.Format("%d K币", 1234);
    EXPECT_EQ(s, CString("1234 K币"));
    s.Format("%s%06d", "共：", 42);
    EXPECT_EQ(s, CString("共：000042"));
    EXPECT_EQ(AfxAtoi(CString("  -17xyz")), -17);
    EXPECT_EQ(AfxAtoi(CString("abc")), 0);
}

TEST(StringTest, BufferRoundTrip)
{
    CString s;
    char* p = s.GetBuffer(10);
    p[0] = 'o';
    p[1] = 'k';
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString("ok"));
    EXPECT_EQ(s.GetLength(), 2);
}

TEST(StringTest, PairsAndTuplesOrderByTheText)
{
    // Made in the order that puts "b" at the lower address on most allocators.
    std::pair<CString, int> b(CString("b"), 1), a(CString("a"), 1);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    std::set<std::pair<CString, int>> seen = {b, a, std::pair<CString, int>(CString("a"), 1)};
    EXPECT_EQ(seen.size(), 2u);
}
