// The search answer's card record: the server's writing and the client's reading meet.
#include <gtest/gtest.h>

#include "CardRecord.h"

namespace {

CardRecord Sample(const CString& psId)
{
    CardRecord r;
    r.coname = "公司";
    r.name = "张三";
    r.psconfigure = "咨询";
    r.psID = psId;
    r.content = "内容]]有标记]";
    r.star = "3";
    return r;
}

TEST(CardRecord, RecordsWrittenInARowReadBackFieldByField)
{
    CString rest = FormatCardRecord(Sample("000123-1")) + FormatCardRecord(Sample("000456-2")) + "tail";
    CardRecord first, second;
    ASSERT_TRUE(TakeCardRecord(rest, first));
    ASSERT_TRUE(TakeCardRecord(rest, second));
    EXPECT_EQ(rest, "tail");
    EXPECT_EQ(first.psID, "000123-1");
    EXPECT_EQ(second.psID, "000456-2");
    EXPECT_EQ(second.coname, "公司");
    EXPECT_EQ(second.psconfigure, "咨询");
    EXPECT_EQ(second.content, "内容]]有标记]");
    EXPECT_EQ(second.star, "3");
    EXPECT_EQ(FormatCardRecord(second), FormatCardRecord(Sample("000456-2")));
}

TEST(CardRecord, ARecordCutShortIsNotTaken)
{
    const CString whole = FormatCardRecord(Sample("000123-1"));
    // Without its last mark, the record stays where it is, and what was read before stays.
    CString rest = whole.Left(whole.GetLength() - 1);
    CardRecord got = Sample("kept");
    EXPECT_FALSE(TakeCardRecord(rest, got));
    EXPECT_EQ(rest, whole.Left(whole.GetLength() - 1));
    EXPECT_EQ(got.psID, "kept");
}

}  // namespace
