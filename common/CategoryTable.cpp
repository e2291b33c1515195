// The sixteen categories.
#include "CategoryTable.h"

// The rows stay in index order from 8 to 23, so CategoryByIndex finds a row by subtracting 8
// rather than searching.
const CategoryRow kCategoryTable[kCategoryCount] = {
    {8, "企业100012"},       {9, "优惠与促销100005"}, {10, "娱乐与运动100004"}, {11, "餐饮100003"},
    {12, "旅游100011"},      {13, "培训100007"},      {14, "服务100002"},       {15, "新品推荐100014"},
    {16, "个人名片100001"},  {17, "招聘100010"},      {18, "咨询100006"},       {19, "游戏456852"},
    {20, "影视在线009009"},  {21, "房产100009"},      {22, "笑话集锦009001"},   {23, "二手市场100013"},
};

const CategoryRow* CategoryByIndex(int index)
{
    if (index < kFirstCategoryNavIndex || index > kLastCategoryNavIndex)
        return nullptr;
    // For example, index 8 gives row 0 and index 23 gives row 15.
    return &kCategoryTable[index - kFirstCategoryNavIndex];
}

const CategoryRow* CategoryByKey(const CString& key)
{
    for (const CategoryRow& row : kCategoryTable)
        if (key == row.key)
            return &row;
    return nullptr;
}

CString CategoryDisplayName(const CString& key)
{
    // The test is strictly greater, so a key of exactly six characters also gives "".
    return key.GetLength() > 6 ? key.Left(key.GetLength() - 6) : CString();
}

CString CategoryTableText()
{
    CString text;
    for (const CategoryRow& row : kCategoryTable) {
        CString part;
        // Each row adds its key, "]", its index and "]", so the first row's part ends in "]8]".
        part.Format("%s]%d]", row.key, row.index);
        text += part;
    }
    return text;
}
