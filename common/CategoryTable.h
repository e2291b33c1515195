// The sixteen fixed categories of the service. Each key is the category's display name
// followed by a six-character number; the navigation index (8 to 23) is also the
// position of the member's publish right for the category.
#pragma once

#include "afxstr.h"

struct CategoryRow {
    int index;        // navigation index, 8 to 23
    const char* key;  // display name + six-character number
};

constexpr int kCategoryCount = 16;
constexpr int kFirstCategoryNavIndex = 8;
constexpr int kLastCategoryNavIndex = 23;

// The rows in index order.
extern const CategoryRow kCategoryTable[kCategoryCount];

// The row of a navigation index, or null.
const CategoryRow* CategoryByIndex(int index);
// The row whose key equals key, or null.
const CategoryRow* CategoryByKey(const CString& key);
// The display name of a key: the key without its last six characters ("" when shorter).
CString CategoryDisplayName(const CString& key);
// The table as one text: per row key "]" index "]", in index order.
CString CategoryTableText();
