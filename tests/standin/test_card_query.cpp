// The stand-in's card query language: the clauses the workspace page builds select the
// right cards, quoting and GBK matching hold, and anything outside the vocabulary is
// refused.
#include <gtest/gtest.h>

#include <set>

#include "CardQuery.h"
#include "CardStore.h"

using namespace standin;

namespace {

// A small store whose cards each tell one piece of a clause from another. The member is
// 100001, his friend 100002 (online), 100003 and 100004 are strangers.
const char kStore[] =
    "#fields psID]]psattrib1]]tradeway]]classify]]psstreet]]psconfigure]]pspromotion]]mail]]psresetdate]]clicknum\n"
    "100001-1]]/个人名片100001/]]答疑]]个人名片]]个人名片100001]]张明的名片：咖啡]]]]]]2004-01-05 10:00:00]]10\n"
    "100001-0]]/个人名片100001/]]答疑]]个人名片]]个人名片100001]]团队成员——我是张明]]]]]]2004-01-01 10:00:00]]0\n"
    "100001-17]]/个人名片100001/]]咨询]]E卡藏100001]]个人名片100001]]系统卡]]]]]]2004-01-02 10:00:00]]0\n"
    "100002-1]]/企业100012/]]答疑]]企业]]企业100012]]华光摄影]]咖啡优惠]]]]2004-03-01 10:00:00]]300\n"
    "100002-2]]/咨询100006/]]答疑]]咨询]]咨询100006]]摄影咨询]]]]]]2004-01-10 10:00:00]]20\n"
    "100003-1]]/招聘100010/]]答疑]]招聘]]招聘100010]]招聘咖啡师]]]]]]2004-02-01 10:00:00]]50\n"
    "100003-2]]]]答疑]]游戏]]游戏456852]]草稿咖啡]]]]]]2004-02-02 10:00:00]]5\n"
    "a000101]]/留言/]]咨询]]E卡通100001]]留言]]周末聚会/三点见...(李华)]]]]n]]2004-02-03 10:00:00]]0\n"
    "a000102]]/留言/]]咨询]]E卡通100001]]留言]]回复：周末聚会/好的...(李华)]]]]m_read_]]2004-02-04 10:00:00]]0\n"
    "a000103]]/留言/]]咨询]]Viz100001]]留言]]申请加入/老乡...(王芳)]]]]n]]2004-02-05 10:00:00]]0\n"
    "a000104]]/记事/]]咨询]]E卡藏100001]]记事]]记事卡---交房租]]]]]]2004-02-06 10:00:00]]0\n"
    "a000105]]/收藏/]]咨询]]E卡藏100001]]收藏]]收藏卡---天气]]]]]]2004-02-07 10:00:00]]0\n"
    "100002-3]]/游戏456852/]]答疑]]游戏]]游戏456852]]Tom's 桌游]]]]]]2004-05-01 10:00:00]]40\n"
    "100002-4]]/二手市场100013/]]答疑]]二手市场]]二手市场100013]]中文相机]]]]]]2004-02-15 10:00:00]]60\n"
    "100002-5]]/个人名片100001/]]答疑]]个人名片]]个人名片100001]]李华的名片]]]]]]2004-04-01 10:00:00]]70\n"
    "100003-3]]/老乡会100001/]]答疑]]老乡会]]老乡会100001]]老乡聚会]]]]]]2004-02-20 10:00:00]]80\n"
    "100004-1]]/企业100012/]]答疑]]企业]]企业100012]]企业名录]]]]]]2004-02-21 10:00:00]]900\n"
    "100002-0]]/个人名片100001/]]答疑]]个人名片]]个人名片100001]]团队成员——我是李华]]]]]]2004-02-22 10:00:00]]0\n";

// The friend filter for the friend table (100002, then the member himself): one like
// term per friend joined by or, with the blank the cut of the last "or " leaves.
const std::string kFriends = "([psID] like '100002-%' or [psID] like '100001-%' ) and ";
const std::string kExclusion = "[psconfigure] not like '团队成员——我是%'";

struct ClauseCase {
    const char* name;
    std::string where;
    const char* sort;
    std::vector<std::string> ids; // in answer order
};

class CardQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_store.LoadText(kStore, error)) << error;
    }

    std::vector<std::string> Run(const std::string& where, const char* sortKey = "taxis")
    {
        CardQuery query;
        std::string error;
        EXPECT_TRUE(CardQuery::Parse(CString(where), query, error)) << where << ": " << error;
        CardSort sort;
        EXPECT_TRUE(ParseCardSort(sortKey, sort));
        std::vector<std::string> ids;
        for (const Card* c : m_store.Select(query, sort, [](const CString& id) { return id == "100002"; }))
            ids.push_back(c->Get("psID").str());
        return ids;
    }

    CardStore m_store;
};

TEST_F(CardQueryTest, ClausesOfThePageSelectTheirCards)
{
    const std::vector<ClauseCase> cases = {
        {"keyword, all groups",
         "[psconfigure] like '%咖啡%' and [psattrib1] like '/%' and [tradeway] = '答疑' and " + kExclusion + " ",
         "taxis", {"100001-1", "100003-1"}},
        {"keyword with promotion texts, online only",
         "[online] = '是' and ([pspromotion] like '%咖啡%' or [psconfigure] like '%咖啡%') and "
         "[psattrib1] like '/%' and [tradeway] = '答疑' and " + kExclusion + " ",
         "taxis", {"100002-1"}},
        {"keyword among friends' cards",
         kFriends + "[psconfigure] like '%摄影%' and [psattrib1] like '/%' and " + kExclusion,
         "taxis", {"100002-1", "100002-2"}},
        {"empty keyword among own cards lists own system cards too",
         "[psID] like '100001-%' and [psconfigure] like '%%' and [psattrib1] like '/%' and " + kExclusion,
         "taxis", {"100001-1", "100001-17"}},
        {"keyword in a category",
         "[psstreet] = '企业100012' and [tradeway] = '答疑' and [psconfigure] like '%%' and "
         "[psattrib1] like '/%' and " + kExclusion,
         "taxis", {"100002-1", "100004-1"}},
        {"favourites",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡藏100001' and " + kExclusion,
         "taxis", {"100001-17", "a000104", "a000105"}},
        {"leave words and group messages",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and ([classify] = 'E卡通100001' or "
         "[classify] = 'Viz100001') and " + kExclusion,
         "taxis", {"a000101", "a000102", "a000103"}},
        {"newest of all groups, online only",
         "[online] = '是' and [psattrib1] like '/%' and [tradeway] = '答疑' and " + kExclusion + " ",
         "psresetdate desc", {"100002-3", "100002-5", "100002-1", "100002-4", "100002-2"}},
        {"most clicked of a category",
         "[psstreet] = '企业100012' and [tradeway] = '答疑' and [psattrib1] like '/%' and " + kExclusion,
         "clicknum desc", {"100004-1", "100002-1"}},
        {"friends' name cards",
         kFriends + "([psstreet] = '个人名片100001' or [psstreet] = '企业100012') and [tradeway] = '答疑' and "
         "[psattrib1] like '/%' and " + kExclusion,
         "taxis", {"100001-1", "100002-1", "100002-5"}},
        {"friends' games, online only",
         "[online] = '是' and " + kFriends + "[psstreet] = '游戏456852' and [tradeway] = '答疑' and "
         "[psattrib1] like '/%' and " + kExclusion,
         "taxis", {"100002-3"}},
        {"one member's cards without slots 0 and 17",
         "[psID] <> '100001-0'  and [psID] <> '100001-17' and [psattrib1] like '/%' and [psID] like '100001-%' ",
         "taxis", {"100001-1"}},
        {"one member's member card", "[psID] = '100002-0' and [psattrib1] like '/%'", "taxis", {"100002-0"}},
        {"new leave words",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and ([classify] = 'E卡通100001' or [classify] = 'Viz100001') "
         "and [mail] = 'n' and " + kExclusion,
         "taxis", {"a000101", "a000103"}},
        {"read leave words",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡通100001' and [mail] = 'm_read_' and "
         + kExclusion,
         "taxis", {"a000102"}},
        {"notes cards",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡藏100001' and "
         "[psconfigure] like '记事卡---%'",
         "taxis", {"a000104"}},
        {"site cards",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡藏100001' and "
         "[psconfigure] like '收藏卡---%'",
         "taxis", {"a000105"}},
        {"same topic and its replies",
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡通100001' and "
         "([psconfigure] like '周末聚会%' or [psconfigure] like '回复：周末聚会%')",
         "taxis", {"a000101", "a000102"}},
        {"a group's cards",
         "[psattrib1] = '/老乡会100001/' and [psstreet] = '老乡会100001' and [tradeway] = '答疑'", "taxis",
         {"100003-3"}},
        {"the friends pseudo-group",
         kFriends + "[psattrib1] like '/%' and " + kExclusion + " ", "taxis",
         {"100001-1", "100001-17", "100002-1", "100002-2", "100002-3", "100002-4", "100002-5"}},
        {"all groups from the selector",
         "[psattrib1] like '/%' and [tradeway] = '答疑' and " + kExclusion + " ", "taxis",
         {"100001-1", "100002-1", "100002-2", "100003-1", "100002-3", "100002-4", "100002-5", "100003-3",
          "100004-1"}},
        {"doubled quote inside a literal", "[psconfigure] like '%Tom''s%'", "taxis", {"100002-3"}},
        {"doubled quote in an equality", "[psconfigure] = 'Tom''s 桌游'", "taxis", {"100002-3"}},
        {"a pattern never matches across two characters", "[psconfigure] like '%形%'", "taxis", {}},
        {"the same text as whole characters", "[psconfigure] like '%中文%'", "taxis", {"100002-4"}},
        {"and binds before or",
         "[psID] = '100003-1' or [psID] = '100002-1' and [psstreet] = '企业100012'", "taxis",
         {"100002-1", "100003-1"}},
        {"upper-case words and field names", "[PSID] = '100004-1' AND [TradeWay] LIKE '答%'", "taxis", {"100004-1"}},
    };
    for (const ClauseCase& c : cases)
        EXPECT_EQ(Run(c.where, c.sort), c.ids) << c.name << "\n  " << CString(c.where);
}

TEST(CardQueryLanguage, RefusesEverythingOutsideTheVocabulary)
{
    const char* refused[] = {
        "",
        "   ",
        "[psID] = '1'; delete from cards",
        "[psID] = '1' ;",
        "[psID] in (select psID from cards)",
        "[psID] = (select psID from cards)",
        "select * from cards",
        "[password] = 'x'",
        "[psID] = 1",
        "[psID] == '1'",
        "[psID] = '1' -- comment",
        "[psID] = '1' /* comment */",
        "[psID] = '1' or 1 = 1",
        "[psID] = 'unclosed",
        "[psID = '1'",
        "([psID] = '1'",
        "[psID] = '1')",
        "[psID] = '1' and",
        "and [psID] = '1'",
        "[psID] not '1'",
        "[psID] like",
        "'1' = [psID]",
        "[psID] = '1' union select [psID]",
        "[psID] = \"1\"",
        "[psID] = '1' exec xp_cmdshell",
    };
    for (const char* where : refused) {
        CardQuery query;
        std::string error;
        EXPECT_FALSE(CardQuery::Parse(CString(where), query, error)) << where;
        EXPECT_FALSE(error.empty()) << where;
        EXPECT_FALSE(query.Matches([](const std::string&) { return CString("1"); })) << where;
    }
}

TEST(CardQueryLanguage, LikePatterns)
{
    struct Case {
        const char* value;
        const char* pattern;
        bool match;
    } cases[] = {
        {"", "%", true},         {"abc", "%", true},       {"abc", "%%", true},     {"abc", "abc", true},
        {"abc", "ab", false},    {"abc", "a%", true},      {"abc", "%c", true},     {"abc", "a%c", true},
        {"ac", "a%c", true},     {"a", "a%a", false},      {"abab", "a%b%b", true}, {"abc", "%b%", true},
        {"abc", "%d%", false},   {"ABC", "abc", false},    {"a_c", "a_c", true},    {"abc", "a_c", true},
        {"中文相机", "中%机", true}, {"中文", "%形%", false}, {"回复：周末", "回复：%", true},
        {"中文", "中_", true},      {"中文", "___", false},
        // Sets: a mark inside brackets stands for itself, so an escaped name matches
        // only what it says.
        {"100%", "100[%]", true},  {"1000", "100[%]", false}, {"a_c", "a[_]c", true},   {"abc", "a[_]c", false},
        {"a[b", "a[[]b", true},    {"abc", "a[a-c]c", true},  {"abc", "a[^b]c", false}, {"axc", "a[^b]c", true},
        {"a[", "a[", true},        {"ab", "a[", false},
        // A GBK character whose trail byte is "[" or "_" is one character, never a mark.
        {"\x81[x", "\x81[x", true}, {"\x81[x", "%[x", false}, {"\x81_", "__", false}, {"\x81_", "_", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LikeMatches(c.value, c.pattern), c.match) << CString(c.value) << " like " << CString(c.pattern);
}

TEST(CardQueryLanguage, SortKeys)
{
    CardSort sort;
    EXPECT_TRUE(ParseCardSort("taxis", sort));
    EXPECT_EQ(sort, CardSort::Taxis);
    EXPECT_TRUE(ParseCardSort(" psresetdate  desc ", sort));
    EXPECT_EQ(sort, CardSort::ResetDateDesc);
    EXPECT_TRUE(ParseCardSort("clicknum desc", sort));
    EXPECT_EQ(sort, CardSort::ClickNumDesc);
    for (const char* bad : {"", "psresetdate", "clicknum asc", "taxis; drop", "name desc", "clicknum desc, psID"})
        EXPECT_FALSE(ParseCardSort(bad, sort)) << bad;
}

TEST(CardStoreFile, RefusesLinesThatDoNotFitTheHeader)
{
    CardStore store;
    std::string error;
    EXPECT_FALSE(store.LoadText("100001-1]]x\n", error)) << "card before the header";
    EXPECT_FALSE(store.LoadText("#fields psID]]password\n", error)) << "unknown field";
    EXPECT_FALSE(store.LoadText("#fields psID]]online\n", error)) << "online is never stored";
    EXPECT_FALSE(store.LoadText("#fields psID]]psstreet\n100001-1\n", error)) << "too few values";
    EXPECT_TRUE(store.LoadText("# comment\n#fields psID]]psstreet\r\n100001-1]]企业100012\r\n", error)) << error;
    ASSERT_EQ(store.Cards().size(), 1u);
    EXPECT_EQ(store.Cards()[0].Get("psstreet"), "企业100012");
}

} // namespace
