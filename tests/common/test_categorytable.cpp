// The category table and its text form.
#include <gtest/gtest.h>

#include "CategoryTable.h"

namespace {

TEST(CategoryTable, TextFormAndLookups)
{
    CString text = CategoryTableText();
    // The text is every row's key, a "]", its index and another "]"; only the first and last rows
    // are checked here.
    const CString head = "企业100012]8]优惠与促销100005]9]", tail = "二手市场100013]23]";
    EXPECT_EQ(text.Left(head.GetLength()), head);
    EXPECT_EQ(text.Right(tail.GetLength()), tail);
    for (const CategoryRow& row : kCategoryTable) {
        EXPECT_EQ(CategoryByIndex(row.index), &row);
        EXPECT_EQ(CategoryByKey(row.key), &row);
    }
    // Indexes 7 and 24 lie just outside the head's 8 and the tail's 23, and a name without its
    // digits is no key.
    EXPECT_EQ(CategoryByIndex(7), nullptr);
    EXPECT_EQ(CategoryByIndex(24), nullptr);
    EXPECT_EQ(CategoryByKey("企业"), nullptr);
    // The display name drops the key's trailing digits, so a key of digits alone gives an empty
    // name.
    EXPECT_EQ(CategoryDisplayName("影视在线009009"), CString("影视在线"));
    EXPECT_EQ(CategoryDisplayName("游戏456852"), CString("游戏"));
    EXPECT_EQ(CategoryDisplayName("123456"), CString());
}

} // namespace
