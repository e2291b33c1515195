// The stand-in's account statement and profile rules: the two statement conditions and
// nothing else, pages of ten in time order, the member file's sample payments, the
// profile update's fields, and the member-card clauses the find program's searches become.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AccountStatement.h"
#include "CardQuery.h"
#include "CardStore.h"
#include "MemberTable.h"

using namespace standin;

namespace {

TEST(StatementQuery, ReadsOnlyTheTwoConditions)
{
    StatementQuery q;
    // Both conditions come in one fixed layout, with two blanks after like, a two-digit year and a
    // "*" after the day. [attrib1] selects income and [psID] selects expense for the quoted
    // member.
    ASSERT_TRUE(ParseStatementQuery("[dateTime] like  '26-12-14*' and [attrib1] = '100002'", q));
    EXPECT_TRUE(q.income);
    EXPECT_EQ(q.day, "26-12-14");
    EXPECT_EQ(q.member, "100002");
    ASSERT_TRUE(ParseStatementQuery("[dateTime] like  '04-02-29*' and [psID] = '1'", q));
    EXPECT_FALSE(q.income);
    EXPECT_EQ(q.member, "1");

    // Anything outside that exact layout is refused: one blank, a four-digit year, slashes, an
    // empty or seven-character ID, a doubled quote, an extra "or" term, a trailing blank, another
    // column or a missing closing quote.
    const char* refused[] = {
        "",
        "[dateTime] like '26-12-14*' and [attrib1] = '100002'",     // one blank after like
        "[dateTime] like  '26-12-14' and [attrib1] = '100002'",     // no "*"
        "[dateTime] like  '2026-12-14*' and [attrib1] = '100002'",  // four-digit year
        "[dateTime] like  '26/12/14*' and [attrib1] = '100002'",
        "[dateTime] like  '26-12-14*' and [attrib1] = ''",          // no member
        "[dateTime] like  '26-12-14*' and [attrib1] = '1000021'",   // seven characters
        "[dateTime] like  '26-12-14*' and [attrib1] = '10''0002'",  // a quote
        "[dateTime] like  '26-12-14*' and [attrib1] = '100002' or [psID] = '100001'",
        "[dateTime] like  '26-12-14*' and [attrib1] = '100002' ",
        "[dateTime] like  '26-12-14*' and [psconfigure] = '100002'",
        "[dateTime] like  '26-12-14*' and [attrib1] = '100002",
    };
    for (const char* where : refused)
        EXPECT_FALSE(ParseStatementQuery(where, q)) << where;
}

// The records of a page, each five fields, as the answer carries them after "N~@".
std::vector<std::string> PageRecords(const CString& page, int& n)
{
    // A page answer is the 23-byte head, then the record count N, then "~@", then N records of
    // five fields, each ended by "~@".
    const std::string text = page.str();
    EXPECT_EQ(text.substr(0, 23), "Money_search_inOutOk0~@") << text;
    size_t mark = text.find("~@", 23);
    n = std::stoi(text.substr(23, mark - 23));
    std::vector<std::string> fields;
    // A field without its closing "~@" is reported and ends the scan, so the count check below
    // also fails.
    for (size_t from = mark + 2; from < text.size();) {
        size_t end = text.find("~@", from);
        EXPECT_NE(end, std::string::npos) << "a field not ended by ~@: " << text;
        if (end == std::string::npos)
            break;
        fields.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    EXPECT_EQ(fields.size(), (size_t)n * 5) << text;
    return fields;
}

TEST(AccountStatementPages, SelectsBySideAndDayAndPagesTenInTimeOrder)
{
    AccountStatement statement;
    // 23 payments from 100001 to 100002 today, kept newest first; one each way another
    // day; one to a third member.
    for (int i = 22; i >= 0; --i) {
        char time[32];
        std::snprintf(time, sizeof time, "26-12-14 %02d:%02d:00", 8 + i / 6, (i % 6) * 10);
        statement.Add(Payment{"100001", "100002", PaymentAmount(i + 1), "第" + CString(std::to_string(i)), time});
    }
    // These three miss the income query for 100002 on 26-12-14 by day, by direction and by
    // receiver.
    statement.Add(Payment{"100001", "100002", "K币:7", "昨天", "26-12-13 23:59:59"});
    statement.Add(Payment{"100002", "100001", "K币:8", "明天", "26-12-15 00:00:00"});
    statement.Add(Payment{"100001", "100003", "K币:9", "别人", "26-12-14 12:00:00"});

    StatementQuery income{true, "26-12-14", "100002"};
    std::vector<const Payment*> found = statement.Select(income);
    ASSERT_EQ(found.size(), 23u);
    // Each page is the start offset, the requested size, the expected count and the first record's
    // content. Sizes above ten are capped at ten (0/18 gives 10), and an offset at or past the end
    // gives an empty page. "第0" first means oldest-first order, although the payments were added
    // newest first.
    struct Page {
        int start, size, n;
        const char* firstContent;
    } pages[] = {
        {0, 10, 10, "第0"}, {10, 10, 10, "第10"}, {20, 10, 3, "第20"}, {23, 10, 0, nullptr},
        {500, 10, 0, nullptr}, {0, 4, 4, "第0"}, {0, 18, 10, "第0"}, {0, 0, 0, nullptr},
    };
    for (const Page& p : pages) {
        int n = -1;
        std::vector<std::string> f = PageRecords(StatementPage(found, p.start, p.size), n);
        EXPECT_EQ(n, p.n) << p.start << "/" << p.size;
        // The five fields are payer, receiver, amount, content and time.
        if (p.firstContent && f.size() >= 5) {
            EXPECT_EQ(f[3], p.firstContent) << p.start;
            EXPECT_EQ(f[0], "100001");
            EXPECT_EQ(f[1], "100002");
        }
    }
    int n = 0;
    std::vector<std::string> first = PageRecords(StatementPage(found, 0, 10), n);
    EXPECT_EQ(first[2], "K币:1");
    EXPECT_EQ(first[4], "26-12-14 08:00:00");
    EXPECT_EQ(first[4].substr(9), "08:00:00") << "the time of day starts at the tenth byte";

    // The expense for 100001 that day is the 23 payments plus the one to 100003. 100002's payment
    // on 26-12-15 is its only income for 100001, and the ID "10000" matches nothing.
    EXPECT_EQ(statement.Select(StatementQuery{false, "26-12-14", "100001"}).size(), 24u) << "expense: 23 and 别人";
    EXPECT_EQ(statement.Select(StatementQuery{true, "26-12-14", "100001"}).size(), 0u);
    EXPECT_EQ(statement.Select(StatementQuery{true, "26-12-15", "100001"}).size(), 1u);
    EXPECT_EQ(statement.Select(StatementQuery{true, "26-12-14", "10000"}).size(), 0u) << "IDs compare whole";
}

TEST(AccountStatementPages, LongContentIsCutAtACharacterEnd)
{
    AccountStatement statement;
    CString content;
    // "x" plus 150 two-byte characters is 301 bytes. The kept 199 bytes are the "x" and 99 whole
    // characters, because the cut never splits a character; CutText("对话", 3) likewise stops at 2
    // bytes.
    content += "x";
    for (int i = 0; i < 150; ++i)
        content += "帐";
    statement.Add(Payment{"1", "2", "K币:1", content, "26-12-14 08:00:00"});
    const CString& kept = statement.Payments()[0].content;
    EXPECT_EQ(kept.GetLength(), 199) << "x and 99 two-byte characters";
    EXPECT_EQ(kept, content.Left(199));
    EXPECT_EQ(CutText("对话", 3), "对");
    EXPECT_EQ(CutText("对话", 4), "对话");
    EXPECT_EQ(CutText("ab", 0), "");
}

TEST(AccountStatementPages, MemberFileSamplePayments)
{
    Payment p;
    // The value is receiver]]amount]]content]]hh:mm:ss. The payer comes from the member section,
    // and the time is the day, a blank and the time of day.
    ASSERT_TRUE(ParseSamplePayment("100001", "100002]]K币:120]]证件照拍摄]]09:15:00", "26-12-14", p));
    EXPECT_EQ(p.payer, "100001");
    EXPECT_EQ(p.receiver, "100002");
    EXPECT_EQ(p.amount, "K币:120");
    EXPECT_EQ(p.content, "证件照拍摄");
    EXPECT_EQ(p.time, "26-12-14 09:15:00");

    const char* refused[] = {
        "100002]]K币:120]]证件照拍摄",            // no time
        "100002]]K币:120]]证件照]]9:15:00",        // short time
        "100002]]K币:120]]证件照]]09-15-00",
        "100002]]]]证件照]]09:15:00",             // no amount
        "]]K币:120]]证件照]]09:15:00",             // no receiver
        "100002]]K币:120]]证件照]]09:15:00]]x",
    };
    for (const char* value : refused) {
        EXPECT_FALSE(ParseSamplePayment("100001", value, "26-12-14", p)) << value;
        MemberTable table;
        std::string error;
        EXPECT_FALSE(table.LoadText(CString("[100001]\npaid=") + value + "\n", error)) << value;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    MemberTable table;
    std::string error;
    // An empty content between amount and time is accepted, and repeated paid= lines add up.
    ASSERT_TRUE(table.LoadText("[100001]\npaid=100002]]K币:1]]]]09:00:00\npaid=100003]]K币:2]]b]]10:00:00\n"
                               "phone=1\naddress=路\nmail=m\nweb=w\ncompany=c\nprivacy=0\n",
                               error))
        << error;
    EXPECT_EQ(table.Find("100001")->paid.size(), 2u);
    EXPECT_EQ(table.Find("100001")->address, "路");
}

TEST(ProfileUpdateRules, TenFieldsAndAPasswordTheSignInAnswerCanCarry)
{
    // The ten fields, each ended by "~@", are ID, name, phone, address, mail, web, company, public
    // address, privacy and password.
    const CString good = "100001~@张明~@0571-1~@城东路1号~@m@example.com~@http://w~@明达~@127.0.0.3~@0~@new~@";
    ProfileUpdate u;
    std::string why;
    ASSERT_TRUE(ParseProfileUpdate(good, u, why)) << why;
    EXPECT_EQ(u.id, "100001");
    EXPECT_EQ(u.name, "张明");
    EXPECT_EQ(u.address, "城东路1号");
    EXPECT_EQ(u.company, "明达");
    EXPECT_EQ(u.publicAddress, "127.0.0.3");
    EXPECT_EQ(u.password, "new");

    struct Case {
        const char* payload;
        const char* why;
    } refused[] = {
        {"100001~@张明~@p~@a~@m~@w~@c~@pub~@0~@", "nine fields"},
        {"100001~@张明~@p~@a~@m~@w~@c~@pub~@0~@pw~@x~@", "eleven fields"},
        {"100001~@张明~@p~@a~@m~@w~@c~@pub~@0~@pw", "the password not ended"},
        {"~@张明~@p~@a~@m~@w~@c~@pub~@0~@pw~@", "no ID"},
        {"100001~@~@p~@a~@m~@w~@c~@pub~@0~@pw~@", "no name"},
        {"100001~@张明~@p~@a~@m~@w~@c~@pub~@0~@p]]w~@", "\"]]\" in the password"},
        {"100001~@张明~@p~@a~@m~@w~@c~@pub~@0~@pw]~@", "a \"]\" that would join the next \"]]\""},
    };
    for (const Case& c : refused) {
        why.clear();
        EXPECT_FALSE(ParseProfileUpdate(c.payload, u, why)) << c.why;
        // Every refused payload holds "pw" as its password, so finding "pw" in the reason would
        // mean the password was quoted.
        EXPECT_EQ(why.find("pw"), std::string::npos) << "the reason quotes no password: " << why;
    }

    // The update replaces the profile; an empty password field keeps the password.
    Member m;
    m.password = "old";
    m.name = "旧名";
    // The password field is empty here, so ApplyProfile keeps "old" while the name and privacy are
    // replaced.
    ASSERT_TRUE(ParseProfileUpdate("100001~@新名~@p~@a~@m~@w~@c~@pub~@1~@~@", u, why));
    m.ApplyProfile(u);
    EXPECT_EQ(m.password, "old");
    EXPECT_EQ(m.name, "新名");
    EXPECT_EQ(m.privacy, "1");
    ASSERT_TRUE(ParseProfileUpdate(good, u, why));
    m.ApplyProfile(u);
    EXPECT_EQ(m.password, "new");
}

// The clauses the hub builds for the find program's searches, against the sample cards:
// each sample member has one member card (slot 0, "团队成员——我是" and his name).
class FindClauses : public ::testing::Test {
protected:
    // Only the ID passed as online counts as online. The result is the psID of each selected card,
    // in CardSort::Taxis order.
    std::vector<std::string> Run(const CardStore& store, const std::string& where, const std::string& online)
    {
        CardQuery query;
        std::string error;
        EXPECT_TRUE(CardQuery::Parse(CString(where), query, error)) << where << ": " << error;
        std::vector<std::string> ids;
        for (const Card* c : store.Select(query, CardSort::Taxis, [&](const CString& id) { return id == online; }))
            ids.push_back(c->Get("psID").str());
        return ids;
    }
};

const std::string kOnline = "[online] = '是' and ";
// A member card's psattrib1 starts with "/"; a card with an empty psattrib1 is left out.
const std::string kMemberCards = "[psattrib1] like '/%' and ";

std::string ByName(const std::string& name)
{
    return kMemberCards + "[psconfigure] like '团队成员——我是%" + name + "%'";
}

std::string ById(const std::string& id)
{
    // Member cards sit in slot 0, so the ID clause matches psID exactly as the ID plus "-0".
    return kMemberCards + "[psconfigure] like '团队成员——我是%' and [psID] = '" + id + "-0'";
}

TEST_F(FindClauses, SampleCardsAnswerEverySearchScope)
{
    CardStore store;
    std::string error;
    ASSERT_TRUE(store.Load(VORNASIL_STANDIN_DATA "/cards.txt", error)) << error;
    struct Case {
        const char* name;
        std::string where;
        std::vector<std::string> ids;
    } cases[] = {
        {"by ID, all members", ById("100002"), {"100002-0"}},
        {"by ID, online: 100002 is", kOnline + ById("100002"), {"100002-0"}},
        {"by ID, online: 100001 is not", kOnline + ById("100001"), {}},
        {"by ID, nobody", ById("999999"), {}},
        {"by name", ByName("张明"), {"100001-0"}},
        {"part of a name", ByName("华"), {"100002-0"}},
        {"empty name: every member card", ByName(""), {"100001-0", "100002-0"}},
        {"staff listing: every online member", kOnline + ByName(""), {"100002-0"}},
        {"a name no card holds", ByName("王芳"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(store, c.where, "100002"), c.ids) << c.name << "\n  " << CString(c.where);
}

TEST_F(FindClauses, DoubledQuoteInANameIsOneQuote)
{
    CardStore store;
    std::string error;
    // Only 100005-0 passes both clauses: 100005-1's psconfigure lacks the member-card text, and
    // 100006-0 has an empty psattrib1.
    ASSERT_TRUE(store.LoadText("#fields psID]]psattrib1]]psconfigure\n"
                               "100005-0]]/个人名片100001/]]团队成员——我是Tom's\n"
                               "100005-1]]/个人名片100001/]]Tom's 咖啡\n"
                               "100006-0]]]]团队成员——我是Tom's\n", // unpublished
                               error))
        << error;
    // As in SQL, a doubled quote inside the quoted text stands for one quote, so "Tom''s" matches
    // "Tom's" and "''" matches any name containing a quote.
    EXPECT_EQ(Run(store, ByName("Tom''s"), ""), std::vector<std::string>{"100005-0"});
    EXPECT_EQ(Run(store, ByName("''"), ""), std::vector<std::string>{"100005-0"}) << "a lone doubled quote";
    CardQuery query;
    // An undoubled quote closes the text early, and the text left after it fails the parse.
    EXPECT_FALSE(CardQuery::Parse(CString(ByName("Tom's")), query, error)) << "an undoubled quote ends the text";
}

} // namespace
