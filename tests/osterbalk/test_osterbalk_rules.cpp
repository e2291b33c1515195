// The statement's rules without a window: the hand-over file, the query, the pages of an
// answer, the amounts and the time column.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "StatementRules.h"

namespace {

// A record is a slash, the id and a slash, within 49 bytes in all; bytes after the second slash
// are ignored. A quote or blank in the id, a missing end slash or an empty id is refused.
TEST(OsterbalkRules, LaunchFileGivesTheMemberIdOrNothing)
{
    // Forty-seven digits between two slashes make the longest record that is accepted.
    const std::string longest = "/" + std::string(47, '7') + "/";  // 49 bytes
    struct Case {
        std::string bytes;
        bool ok;
        std::string id;
    } cases[] = {
        {"/100001/", true, "100001"},
        {"/100001/trailing", true, "100001"},
        {longest, true, std::string(47, '7')},
        {longest + "x", false, ""},  // 50 bytes: not a record the workspace writes
        {"/100001", false, ""},
        {"//", false, ""},
        {"", false, ""},
        {"/10'01/", false, ""},
        {"/100 01/", false, ""},
    };
    for (const Case& c : cases) {
        // The id starts filled so that each case shows it is overwritten, with an empty string on
        // failure.
        CString id = "stale";
        EXPECT_EQ(ParseLaunchFile(CString(c.bytes), id), c.ok) << c.bytes;
        EXPECT_EQ(id.str(), c.id) << c.bytes;
    }
}

// Income matches attrib1 and expense matches psID against the id; the two blanks after like are
// kept as they stand.
TEST(OsterbalkRules, QueryAndRequestKeepTheServersBlanks)
{
    EXPECT_EQ(StatementQuery(kStatementIncome, "26-12-14", "100001").str(),
              "[dateTime] like  '26-12-14*' and [attrib1] = '100001'");
    EXPECT_EQ(StatementQuery(kStatementExpense, "26-12-14", "100001").str(),
              "[dateTime] like  '26-12-14*' and [psID] = '100001'");
    // A request is the prefix, the start row, 10 and the query, each field ended by ~@.
    EXPECT_EQ(StatementRequest(20, "Q").str(), "Money_search_inOut__20~@10~@Q~@");

    // Only the shape of today's date is checked: eight bytes with dashes at positions 2 and 5.
    std::string date = StatementDate().str();
    ASSERT_EQ(date.size(), 8u) << date;
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[5], '-');
}

// Digits are read after the first colon if there is one, else from the start, skipping blanks and
// stopping at the first other byte. So 1:2:3 gives 2, while x9 and -5 give 0 because no digit
// comes first, and too many digits stop at INT_MAX.
TEST(OsterbalkRules, AmountsAddTheirLeadingDigits)
{
    struct Case {
        const char* amount;
        int value;
    } cases[] = {
        {"K币:120", 120},      {"350元", 350},          {"abc", 0},      {"", 0},
        {"K币: 45", 45},       {"fee:x9", 0},          {"1:2:3", 2},    {"-5", 0},
        {"K币:12abc", 12},     {"99999999999", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmountValue(c.amount), c.value) << c.amount;
    // Totals stop at INT_MAX instead of wrapping: INT_MAX - 1 plus 5 stays INT_MAX.
    EXPECT_EQ(AddToTotal(INT_MAX - 1, 5), INT_MAX);
    EXPECT_EQ(AddToTotal(7, 5), 12);
}

// The time is everything from byte 9, after the eight-byte date and its blank; shorter text gives
// an empty column.
TEST(OsterbalkRules, TimeColumnStartsAtTheTenthByte)
{
    EXPECT_EQ(TimeOfDay("26-12-14 09:30:05").str(), "09:30:05");
    EXPECT_EQ(TimeOfDay("26-12-14 ").str(), "");
    EXPECT_EQ(TimeOfDay("").str(), "");
}

// A five-field record whose third field, the amount, is the given text.
std::string Rec(const std::string& amount)
{
    return "a~@b~@" + amount + "~@c~@26-12-14 10:00:00~@";
}

std::string Recs(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += Rec(std::to_string(i));
    return s;
}

// The second field announces the count. The rows listed are the fewest of that count, the whole
// records held and ten, and a page counts as full only with ten rows. A count that is not a number
// or is below zero lists nothing.
TEST(OsterbalkRules, PageListsOnlyTheWholeRecordsItHolds)
{
    struct Case {
        const char* what;
        std::string payload;
        size_t rows;
        bool full;
    } cases[] = {
        {"three", "0~@3~@" + Recs(3), 3, false},
        {"none", "0~@0~@", 0, false},
        {"ten", "0~@10~@" + Recs(10), 10, true},
        {"more than ten announced and held", "0~@12~@" + Recs(12), 10, true},
        {"announces more than it holds", "0~@5~@" + Recs(2), 2, false},
        {"last record cut short", "0~@10~@" + Recs(9) + "a~@b~@7~@", 9, false},
        {"holds more than it announces", "0~@2~@" + Recs(4), 2, false},
        {"count not a number", "0~@x~@" + Recs(3), 0, false},
        {"negative count", "0~@-3~@" + Recs(3), 0, false},
        {"no count at all", "", 0, false},
    };
    for (const Case& c : cases) {
        StatementPage page = ParseStatementPage(CString(c.payload));
        EXPECT_EQ(page.rows.size(), c.rows) << c.what;
        EXPECT_EQ(page.full, c.full) << c.what;
    }

    // The first field is 7 here rather than 0 and does not change how the record is read.
    StatementPage page = ParseStatementPage("7~@1~@张三~@李四~@K币:120~@会员卡~@26-12-14 09:30:05~@");
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].payer.str(), "张三");
    EXPECT_EQ(page.rows[0].receiver.str(), "李四");
    EXPECT_EQ(page.rows[0].amount.str(), "K币:120");
    EXPECT_EQ(page.rows[0].content.str(), "会员卡");
    EXPECT_EQ(page.rows[0].time.str(), "26-12-14 09:30:05");
}

// Fields are cut to 511 bytes, or one less when byte 511 would fall mid-character. After one ASCII
// byte, 511 bytes hold 255 whole characters; after two, the cut falls at 510 and keeps 254.
TEST(OsterbalkRules, LongFieldsAreCutWithoutSplittingACharacter)
{
    // One ASCII byte, then two-byte characters: byte 511 would be a first byte.
    std::string content = "x";
    for (int i = 0; i < 400; ++i)
        content += "货";
    StatementPage page = ParseStatementPage(CString("0~@1~@a~@b~@1~@" + content + "~@t~@"));
    ASSERT_EQ(page.rows.size(), 1u);
    // The content is 1 + 400 × 2 = 801 bytes, so it must be cut.
    EXPECT_EQ(page.rows[0].content.GetLength(), 511);
    EXPECT_EQ(page.rows[0].content.str(), content.substr(0, 511));

    std::string odd = "xx" + content.substr(1);
    page = ParseStatementPage(CString("0~@1~@a~@b~@1~@" + odd + "~@t~@"));
    ASSERT_EQ(page.rows.size(), 1u);
    EXPECT_EQ(page.rows[0].content.str(), odd.substr(0, 510));
}

} // namespace
