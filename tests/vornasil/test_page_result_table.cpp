// The result table against sequences of search answers and pushed cards, and the row
// each entry becomes in the card list.
#include <gtest/gtest.h>

#include "CardTables.h"

namespace {

// One search-result record of 19 fields; the field values name their field.
CString Record(const CString& psId, const CString& psName = "答疑", const CString& star = "3",
               const CString& mail = "mail")
{
    const CString fields[19] = {"coname", "deletedate", mail,       "name",     "netadd", "subject " + psId,
                                psId,     psName,       "price",    "content",  "resetdate", "pstel",
                                "psaddress", "psusersay", "classify", "tradeway", "city",  "psstreet",
                                star};
    CString text;
    for (const CString& f : fields)
        text += f + "~@";
    return text;
}

CString Reply(const char* first, int count, const std::vector<CString>& ids)
{
    CString text;
    text.Format("%s~@%d~@", first, count);
    for (const CString& id : ids)
        text += Record(id);
    return text;
}

std::vector<CString> Ids(int from, int n)
{
    std::vector<CString> ids;
    for (int i = 0; i < n; i++) {
        CString id;
        id.Format("%d-1", from + i);
        ids.push_back(id);
    }
    return ids;
}

// A table of its own. Its twenty entries are on the heap, where the sanitizer build stops
// any write past the twentieth.
class ResultTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.Clear(); }

    ResultTable table;
};

TEST_F(ResultTableTest, ShowNowAnswerResetsStoresAndShows)
{
    table.StoreSearchReply(Reply("00", 2, Ids(500, 2)));
    ASSERT_EQ(table.StoreSearchReply(Reply("00", 3, {"100001-3", "100002-1", "100003-0"})), ReplyOutcome::Show);
    EXPECT_EQ(table.m_nPageCount, 3);
    EXPECT_EQ(table.StatusText(), CString("共：5个记录，查找完成！")); // the query's two earlier records count
    const CardSlot& e = table.Entry(0);
    EXPECT_EQ(e.psID, CString("100001-3"));
    EXPECT_EQ(e.subject, CString("subject 100001-3"));
    EXPECT_EQ(e.content, CString("content"));
    EXPECT_EQ(e.star, CString("3"));
    EXPECT_EQ(e.attributes, CString("coname]]deletedate]]mail]]name]]netadd]]答疑]]price]]resetdate]]pstel]]"
                                    "psaddress]]psusersay]]classify]]tradeway]]city]]psstreet]]"));
    EXPECT_EQ(ResultAttribute(e, "psusersay"), CString("psusersay"));
    EXPECT_EQ(ResultAttribute(e, "nosuch"), CString());
}

TEST_F(ResultTableTest, FirstFieldDecidesResetAndShow)
{
    // "0" resets and stores, a positive first appends, a negative first appends and shows.
    EXPECT_EQ(table.StoreSearchReply(Reply("0", 10, Ids(1, 10))), ReplyOutcome::Stored);
    EXPECT_EQ(table.StoreSearchReply(Reply("3", 4, Ids(11, 4))), ReplyOutcome::Stored);
    EXPECT_EQ(table.StoreSearchReply(Reply("-1", 4, Ids(15, 4))), ReplyOutcome::Show);
    EXPECT_EQ(table.m_nPageCount, 18);
    EXPECT_EQ(table.m_nFoundCount, 18);
    EXPECT_TRUE(table.LastPageFull());
    EXPECT_EQ(table.StatusText(), CString("找到：18个，请继续查找！"));
    EXPECT_EQ(table.Entry(17).psID, CString("18-1"));

    // The next page's first answer replaces the full page even with a positive first.
    table.StoreSearchReply(Reply("5", 2, Ids(19, 2)));
    EXPECT_EQ(table.m_nPageCount, 2);
    EXPECT_EQ(table.Entry(0).psID, CString("19-1"));
    EXPECT_EQ(table.m_nFoundCount, 20);
}

TEST_F(ResultTableTest, DuplicatesAreDroppedByWholeIdButStillCountAsReceived)
{
    auto ids = Ids(1, 17);
    ids.insert(ids.begin() + 5, "3-1"); // 18 records, one repeated
    table.StoreSearchReply(Reply("00", 18, ids));
    EXPECT_EQ(table.m_nPageCount, 17);
    EXPECT_EQ(table.Entry(5).psID, CString("6-1")); // the next record took the dropped one's place
    // The page came full, so paging goes on from offset 18.
    EXPECT_EQ(table.m_nFoundCount, 18);
    EXPECT_TRUE(table.LastPageFull());

    // "12-3" is not listed because "112-3" is.
    table.StoreSearchReply(Reply("00", 2, {"112-3", "12-3"}));
    EXPECT_EQ(table.m_nPageCount, 2);
    EXPECT_TRUE(table.IsListed("12-3"));
    EXPECT_FALSE(table.IsListed("2-3"));
}

TEST_F(ResultTableTest, CountOutsideAPageChangesNothing)
{
    table.StoreSearchReply(Reply("00", 2, Ids(1, 2)));
    // A first or count that is no number within int is no count: 4294967298 is 2 to a
    // reader that wraps, 4294967296 a first of 0 that would reset the table.
    const std::pair<const char*, const char*> cases[] = {
        {"00", "19"}, {"00", "-1"}, {"00", "4294967298"}, {"00", "2x"}, {"00", ""},
        {"4294967296", "1"}, {"x", "1"}, {"", "1"},
    };
    for (const auto& [first, count] : cases) {
        CString payload = CString(first) + "~@" + count + "~@" + Record("9-1") + Record("9-2");
        EXPECT_EQ(table.StoreSearchReply(payload), ReplyOutcome::BadCount) << first << " " << count;
        EXPECT_EQ(table.m_nPageCount, 2);
        EXPECT_EQ(table.m_nFoundCount, 2);
        EXPECT_EQ(table.Entry(0).psID, CString("1-1"));
    }
}

TEST_F(ResultTableTest, ACardIdHoldingAListMarkHidesNoOtherCard)
{
    // Each pair comes in one answer: the second card is another card, never a repeat.
    const std::pair<const char*, const char*> cases[] = {
        {"a]b-1", "b-1"}, {"x]", "x"}, {"]", "x"}, {"7-1]7-2", "7-2"}, {"b-1", "a]b-1"},
    };
    for (const auto& [listed, other] : cases) {
        table.StoreSearchReply(Reply("00", 2, {listed, other}));
        EXPECT_EQ(table.m_nPageCount, 2) << listed << " then " << other;
        EXPECT_EQ(table.Entry(1).psID, CString(other));
        EXPECT_TRUE(table.IsListed(listed));
        EXPECT_TRUE(table.IsListed(other));
    }
    // Repeats of such IDs are still repeats.
    table.StoreSearchReply(Reply("00", 3, {"a]b-1", "a]b-1", "b-1"}));
    EXPECT_EQ(table.m_nPageCount, 2);
}

TEST_F(ResultTableTest, NeverWritesPastTheTwentiethEntry)
{
    table.StoreSearchReply(Reply("0", 10, Ids(1, 10)));
    EXPECT_EQ(table.StoreSearchReply(Reply("-5", 18, Ids(11, 18))), ReplyOutcome::Show);
    EXPECT_EQ(table.m_nPageCount, kResultEntries);
    EXPECT_EQ(table.Entry(19).psID, CString("20-1"));
    EXPECT_EQ(table.m_nFoundCount, 28);
    EXPECT_FALSE(table.IsListed("21-1")); // not kept, so not listed
}

TEST_F(ResultTableTest, PushedCardsReplaceTheResultsAndEachOther)
{
    table.StoreSearchReply(Reply("00", 5, Ids(1, 5)));
    // psID, deletedate, mail, name, netadd, subject, coname, psname, price, content,
    // resetdate, pstel, psaddress, psusersay, classify, tradeway, city, psstreet, star, talk psID
    auto pushed = [](const char* psId, const char* subject) {
        CString t = CString(psId) + "~@96~@m~@Li~@net~@" + subject +
                    "~@Co~@答疑~@50~@body~@rd~@tel~@addr~@srv~@cls~@tw~@city~@st~@4~@200002-17~@";
        return t;
    };
    EXPECT_EQ(table.StorePushedCard(pushed("200002-17", "first")), 0);
    EXPECT_EQ(table.m_nPageCount, 1);
    const CardSlot& e = table.Entry(0);
    EXPECT_EQ(ResultAttribute(e, "coname"), CString("Co"));
    EXPECT_EQ(ResultAttribute(e, "psname"), CString("$ 答疑"));
    EXPECT_EQ(ResultAttribute(e, "psstreet"), CString("st"));
    EXPECT_EQ(e.attributes.Right(18), CString("st]]4]]200002-17]]")); // the asker's star and the talk's card
    EXPECT_EQ(e.star, CString());
    EXPECT_EQ(table.Entry(1).psID, CString()); // the search results are gone

    // The same card again replaces its entry; another card is added.
    EXPECT_EQ(table.StorePushedCard(pushed("200002-17", "newer")), 0);
    EXPECT_EQ(table.Entry(0).subject, CString("newer"));
    EXPECT_EQ(table.StorePushedCard(pushed("300003-17", "other")), 1);
    EXPECT_EQ(table.m_nPageCount, 2);

    // The twenty-first pushed card starts the table afresh.
    for (int i = 2; i < kResultEntries; i++) {
        CString id;
        id.Format("%d-17", 400000 + i);
        table.StorePushedCard(pushed(id, "x"));
    }
    EXPECT_EQ(table.m_nPageCount, kResultEntries);
    EXPECT_EQ(table.StorePushedCard(pushed("500005-17", "fresh")), 0);
    EXPECT_EQ(table.m_nPageCount, 1);
}

TEST(CardRows, ImagesStarsAndCellsOfAnEntry)
{
    CardSlot e;
    e.attributes = "Co]]1]]m_read_]]n]]w]]答疑]]9]]r]]t]]addr]]s]]cls]]tw]]c]]st]]";
    e.subject = "标题";
    e.psID = "100001-3";
    e.star = "2";
    e.content = CString('a', 998) + "中";
    CardListRow row = CardRowOf(e);
    EXPECT_EQ(row.image, 6); // a read leave word
    const char* expected[10] = {"答疑", "标题", "未知", nullptr, "9", "addr", "Co", "tw", "100001-3", "cls"};
    for (int c = 0; c < 10; c++) {
        if (expected[c]) {
            EXPECT_EQ(row.cells[c], CString(expected[c])) << "column " << c;
        }
    }
    // 1000 bytes do not fit the 999 of a cell; the cut keeps whole characters.
    EXPECT_EQ(row.cells[3], CString('a', 998));

    SetResultAttribute(e, "psname", "* 咨询");
    EXPECT_EQ(CardRowOf(e).image, 2);
    SetResultAttribute(e, "psname", "$ 答疑");
    EXPECT_EQ(CardRowOf(e).image, 4);
    SetResultAttribute(e, "mail", "n");
    SetResultAttribute(e, "psname", "答疑");
    EXPECT_EQ(CardRowOf(e).image, 0);

    const std::pair<const char*, const char*> stars[] = {{"1", "差"}, {"2", "未知"}, {"3", "★"}, {"4", "★★"},
                                                         {"5", "★★★"}, {"0", ""}, {"", ""}, {"9", ""}};
    for (const auto& [star, text] : stars)
        EXPECT_EQ(StarText(star), CString(text)) << star;
}

TEST(CardRows, KindsOwnersAndMarkers)
{
    const int kinds[] = {0, 1, 2, 3, 4, 5, 1, 0, -1};
    for (int image = 0; image <= 8; image++)
        EXPECT_EQ(RowKindOf(image), kinds[image]) << image;
    EXPECT_EQ(OwnerIdOf("100001-3"), CString("100001"));
    EXPECT_EQ(OwnerIdOf("100001"), CString());
    EXPECT_EQ(PsNameWithoutMarker("* 咨询"), CString("咨询"));
    EXPECT_EQ(PsNameWithoutMarker("$ 答疑"), CString("答疑"));
    EXPECT_EQ(PsNameWithoutMarker("* "), CString("* "));
}

} // namespace
