// The card queries' WHERE clauses and request, against the exact texts they must have.
#include <gtest/gtest.h>

#include "QueryClauses.h"

using namespace cardquery;

namespace {

// Builds a Scope with own ID 100001 and, by default, friends 100001 and 200002. The flags switch
// on the online-only prefix and the promotion search.
Scope Member(bool online = false, bool promotion = false, std::vector<CString> friends = {"100001", "200002"})
{
    Scope s;
    s.ownId = "100001";
    s.onlineOnly = online;
    s.searchPromotion = promotion;
    s.friendIds = std::move(friends);
    return s;
}

// Pairs the name printed on failure with the produced clause and the exact text it must equal.
struct ClauseCase {
    const char* name;
    CString actual;
    const char* expected;
};

TEST(QueryClauses, EveryClauseHasItsExactText)
{
    // The comparison is exact, trailing spaces included: the all-groups and selector clauses end
    // in a space, while the friends, own and category keyword clauses do not. Online adds
    // "[online] = '是' and " first. The promotion flag widens the keyword test to pspromotion or
    // psconfigure.
    const ClauseCase cases[] = {
        {"keyword, all groups", KeywordClause(Member(), "--全部--", "手机"),
         "[psconfigure] like '%手机%' and [psattrib1] like '/%' and [tradeway] = '答疑' and "
         "[psconfigure] not like '团队成员——我是%' "},
        {"keyword, all groups, online, promotion", KeywordClause(Member(true, true), "--全部--", "手机"),
         "[online] = '是' and ([pspromotion] like '%手机%' or [psconfigure] like '%手机%') and "
         "[psattrib1] like '/%' and [tradeway] = '答疑' and [psconfigure] not like '团队成员——我是%' "},
        {"keyword, friends' cards", KeywordClause(Member(), "好友信息", "手机"),
         "([psID] like '100001-%' or [psID] like '200002-%' ) and [psconfigure] like '%手机%' and "
         "[psattrib1] like '/%' and [psconfigure] not like '团队成员——我是%'"},
        {"keyword, own cards", KeywordClause(Member(), "我的信息", "手机"),
         "[psID] like '100001-%' and [psconfigure] like '%手机%' and [psattrib1] like '/%' and "
         "[psconfigure] not like '团队成员——我是%'"},
        {"keyword, category", KeywordClause(Member(true), "餐饮100003", "手机"),
         "[online] = '是' and [psstreet] = '餐饮100003' and [tradeway] = '答疑' and [psconfigure] like "
         "'%手机%' and [psattrib1] like '/%' and [psconfigure] not like '团队成员——我是%'"},
        {"empty keyword", KeywordClause(Member(), "--全部--", ""),
         "[psconfigure] like '%%' and [psattrib1] like '/%' and [tradeway] = '答疑' and "
         "[psconfigure] not like '团队成员——我是%' "},
        {"two words are one pattern", KeywordPiece("red car", false), "[psconfigure] like '%red car%' and "},
        {"quotes in the keyword are doubled", KeywordPiece("O'Neil's", true),
         "([pspromotion] like '%O''Neil''s%' or [psconfigure] like '%O''Neil''s%') and "},
        {"favourites (1328)", CollectedCardsClause("100001"),
         "[psattrib1] like '/%' and [tradeway] = '咨询' and [classify] = 'E卡藏100001' and "
         "[psconfigure] not like '团队成员——我是%'"},
        {"message cards (1329)", MessageCardsClause("100001"),
         "[psattrib1] like '/%' and [tradeway] = '咨询' and ([classify] = 'E卡通100001' or "
         "[classify] = 'Viz100001') and [psconfigure] not like '团队成员——我是%'"},
        {"newest, all groups, online (1330)", RankedClause(Member(true), "--全部--"),
         "[online] = '是' and [psattrib1] like '/%' and [tradeway] = '答疑' and "
         "[psconfigure] not like '团队成员——我是%' "},
        {"most clicked, category (1332)", RankedClause(Member(), "咨询100006"),
         "[psstreet] = '咨询100006' and [tradeway] = '答疑' and [psattrib1] like '/%' and "
         "[psconfigure] not like '团队成员——我是%'"},
        {"most clicked, own cards", RankedClause(Member(), "我的信息"),
         "[psID] like '100001-%' and [psattrib1] like '/%' and [psconfigure] not like '团队成员——我是%'"},
        {"group selector, all", GroupClause(Member(), "--全部--"),
         "[psattrib1] like '/%' and [tradeway] = '答疑' and [psconfigure] not like '团队成员——我是%' "},
        {"group selector, friends (only the member)", GroupClause(Member(false, false, {"100001"}), "好友信息"),
         "([psID] like '100001-%' ) and [psattrib1] like '/%' and [psconfigure] not like '团队成员——我是%' "},
        {"group selector, own cards, online", GroupClause(Member(true), "我的信息"),
         "[online] = '是' and [psID] like '100001-%' and [psattrib1] like '/%' and "
         "[psconfigure] not like '团队成员——我是%' "},
        {"group key, online", GroupClause(Member(true), "学习000123"),
         "[online] = '是' and [psattrib1] = '/学习000123/' and [psstreet] = '学习000123' and [tradeway] = '答疑'"},
        {"category key as a group", GroupClause(Member(), "影视在线009009"),
         "[psattrib1] = '/影视在线009009/' and [psstreet] = '影视在线009009' and [tradeway] = '答疑'"},
        {"group key with a quote", GroupClause(Member(), "Bob's000123"),
         "[psattrib1] = '/Bob''s000123/' and [psstreet] = 'Bob''s000123' and [tradeway] = '答疑'"},
        {"friend filter without friends", FriendFilter({}), "([psID] = '') and "},
        {"friend filter leaves out what is no member ID", FriendFilter({"", "12'or'1", "1234567", "ab12"}),
         "([psID] like 'ab12-%' ) and "},
    };
    // Each friend appears as "[psID] like 'id-%' ", joined by "or" and closed with ")". Single
    // quotes in keywords and keys are doubled. The filter keeps only "ab12", dropping the empty,
    // quoted and seven-character IDs that IsMemberId refuses.
    for (const ClauseCase& c : cases)
        EXPECT_EQ(c.actual, CString(c.expected)) << c.name;
}

TEST(QueryClauses, RequestCarriesOffsetPageSizeClauseAndSort)
{
    // A request is "PS_get_data_Tel_Ip__" plus the ID, then the offset, page size 18, the clause
    // and the sort field, each ended by "~@". kSortServer sorts on "taxis", and kSortNewest on
    // "psresetdate desc".
    EXPECT_EQ(Request("100001", 0, "W", kSortServer), CString("PS_get_data_Tel_Ip__100001~@0~@18~@W~@taxis~@"));
    EXPECT_EQ(Request("100001", 90, "W", kSortNewest),
              CString("PS_get_data_Tel_Ip__100001~@90~@18~@W~@psresetdate desc~@"));
    // Nothing may be sent for an ID that is no member ID or a clause with a field mark.
    EXPECT_EQ(Request("", 0, "W", kSortServer), CString());
    // An invalid member ID, or a clause containing "~@", gives an empty request instead of a
    // shortened one.
    EXPECT_EQ(Request("1000011", 0, "W", kSortServer), CString());
    EXPECT_EQ(Request("100001", 0, "a~@b", kSortServer), CString());
}

TEST(QueryClauses, MemberIdIsOneToSixLettersOrDigits)
{
    // IDs of one to six ASCII letters or digits are accepted. Empty, seven-character, dashed,
    // quoted and non-ASCII IDs are refused.
    const std::pair<const char*, bool> cases[] = {
        {"100001", true}, {"a", true},   {"Ab12Z9", true},   {"", false},
        {"1000011", false}, {"12-3", false}, {"1'", false}, {"中文", false},
    };
    for (const auto& [id, ok] : cases)
        EXPECT_EQ(IsMemberId(id), ok) << id;
}

} // namespace
