// CString holds GBK bytes: lengths, finds and cuts count bytes, and edits keep the
// two-byte characters whole.
#include <gtest/gtest.h>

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
