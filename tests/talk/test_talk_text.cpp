// The chat window's text rules and its display layout, as tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "TalkDisplay.h"
#include "TalkText.h"
#include "resource.h"

namespace {

// Line breaks (CR LF pairs) and blanks are stripped from the end in any mix until neither is left,
// so "你好\r\n \r\n" loses "\r\n", then " ", then "\r\n". Leading blanks and inner breaks stay.
TEST(TalkText, MessageEndLosesLineBreaksThenBlanks)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"你好\r\n\r\n", "你好"},
        {"你好 \r\n", "你好"},
        {"你好\r\n \r\n", "你好"},
        {" \r\n  ", ""},
        {"  你好", "  你好"},
        {"a\r\nb", "a\r\nb"},
        {"a\n", "a\n"},             // a lone LF is no line break
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripMessageEnd(c.in), c.out) << c.in;
}

// The blank goes after byte 65 unless a two-byte character would be split there. In that case it
// goes before the character. With a64 + "a中", byte 65 is the 'a', so the blank follows it.
TEST(TalkText, BlankAfterByte65NeverSplitsACharacter)
{
    std::string a64(64, 'a'), a65(65, 'a');
    struct Case {
        std::string in, out;
    } cases[] = {
        {a65 + "bc", a65 + " bc"},
        {a64 + "中文", a64 + " 中文"},   // 中 stands on bytes 65 and 66
        {a64 + "a中", a64 + "a 中"},
        {"短", "短 "},                  // 65 bytes or fewer: the blank at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertBlankAfter(c.in.c_str(), 65).str(), c.out) << c.in;
}

TEST(TalkText, EdgeBracketsGetBlanksButCharactersEndingInTheirByteDoNot)
{
    EXPECT_EQ(PadEdgeBrackets("]ab]"), " ]ab] ");
    EXPECT_EQ(PadEdgeBrackets("a]b"), "a]b");
    // 乚 is 0x81 0x5D in GBK: its second byte is a "]" that is not one.
    EXPECT_EQ(PadEdgeBrackets("\x81\x5D"), "\x81\x5D");
}

// Only an optional minus followed by digits that fit in an int is accepted. A leading blank, a
// bare "-" or "9999999999" all fail, and v is checked only on success.
TEST(TalkText, WholeNumbers)
{
    struct Case {
        const char* in;
        bool ok;
        int value;
    } cases[] = {
        {"20", true, 20}, {"-5", true, -5}, {"0", true, 0}, {"", false, 0}, {"12a", false, 0},
        {"-", false, 0},  {" 7", false, 0}, {"9999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ParseWholeNumber(c.in, v), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.in;
        }
    }
}

// The ids 32774 and 32789, just outside the phrase commands, give null. Captions other than the
// three phrase menus give 0.
TEST(TalkText, PhraseCommandsSendTheirTexts)
{
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {32775, "你好！"},     {32777, "谢谢！"},      {32776, "很高兴认识你！"}, {32778, "好久没见了"},
        {32779, "在吗?"},      {32780, "在那里?"},     {32782, "是吗?"},          {32788, "知道了吗?"},
        {32781, "有谁参加？"}, {32784, "YES,I KNOW!"}, {32785, "知道了"},         {32787, "一会见"},
        {32783, "在公司"},     {32786, "在家里"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PhraseText(c.id), c.text) << c.id;
    EXPECT_EQ(PhraseText(32774), nullptr);
    EXPECT_EQ(PhraseText(32789), nullptr);
    EXPECT_EQ(PhraseMenuForCaption("问候..."), 133u);
    EXPECT_EQ(PhraseMenuForCaption("提问..."), 134u);
    EXPECT_EQ(PhraseMenuForCaption("应答..."), 135u);
    EXPECT_EQ(PhraseMenuForCaption("发送"), 0u);
}

// Pieces hold at most 66 bytes. A two-byte character that would take bytes 66 and 67 moves whole
// to the next piece. An empty line still yields one empty piece.
TEST(TalkDisplay, LinesWrapAt66BytesOnCharacterBoundaries)
{
    std::string a65(65, 'a'), a66(66, 'a');
    struct Case {
        std::string line;
        std::vector<std::string> pieces;
    } cases[] = {
        {a66, {a66}},
        {a66 + "b", {a66, "b"}},
        {a65 + "中", {a65, "中"}},   // 中 on bytes 66 and 67 moves to the next line
        {"", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CString& p : WrapDisplayLine(c.line.c_str()))
            got.push_back(p.str());
        EXPECT_EQ(got, c.pieces) << c.line;
    }
}

// The deque's front entry is laid out first, bottom-up. Its text lines come in reverse order, then
// its header with any marker, then an empty separator, and every line carries its entry's own
// flag.
TEST(TalkDisplay, EntriesAreDrawnBottomUpWithTheirOwnFlag)
{
    std::deque<ChatEntry> entries;
    ChatEntry older;
    older.header = "甲方 （26-03-05  10:20:30）";
    older.marker = "  正在发送...";
    older.text = "一\r\n二";
    older.own = true;
    ChatEntry newer;
    // The peer's name holds the member's: the flag, not the name, decides the colour.
    newer.header = "甲方乙 （26-03-05  10:20:31）";
    newer.text = "三";
    newer.own = false;
    entries.push_back(newer);
    entries.push_back(older);

    std::vector<DisplayLine> lines = LayoutChatLines(entries);
    std::vector<std::pair<std::string, bool>> got;
    for (const DisplayLine& l : lines)
        got.emplace_back(l.text.str(), l.own);
    std::vector<std::pair<std::string, bool>> expected{
        {"三", false},
        {"甲方乙 （26-03-05  10:20:31）", false},
        {"", false},
        {"二", true},
        {"一", true},
        {"甲方 （26-03-05  10:20:30）  正在发送...", true},
        {"", true},
    };
    EXPECT_EQ(got, expected);

    // The bottom lines alone, cut anywhere, even inside an entry, are the same lines.
    for (size_t most : {0, 1, 3, 5, 7, 100}) {
        SCOPED_TRACE(most);
        std::vector<std::pair<std::string, bool>> bottom;
        for (const DisplayLine& l : LayoutChatLines(entries, most))
            bottom.emplace_back(l.text.str(), l.own);
        const auto cut = expected.begin() + (long)std::min(most, expected.size());
        EXPECT_EQ(bottom, (std::vector<std::pair<std::string, bool>>(expected.begin(), cut)));
    }
}

} // namespace
