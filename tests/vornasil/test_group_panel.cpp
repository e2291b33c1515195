// The group panel's answers: the key of a selector entry, and the marks and plain looks
// of the navigation indexes.
#include <gtest/gtest.h>

#include "GroupPanel.h"

namespace {

TEST(GroupPanel, KeyOfASelectorEntry)
{
    const CString list = "]]学习0004562]科技0007893]]";
    struct Case {
        const char* text;
        const char* extraKey;
        const char* key;
    } cases[] = {
        {"--全部--", "", "--全部--"},
        {"好友信息", "好友信息000002", "好友信息"},
        {"我的信息", "", "我的信息"},
        {"科技", "", "科技000789"},
        // The extra entry wins over a listed group of the same name.
        {"学习", "学习000999", "学习000999"},
        {"餐饮", "餐饮100003", "餐饮100003"},
        // Nothing named: no key, the empty text included, whatever the extra key.
        {"餐饮", "", ""},
        {"", "000002", ""},
        {"科", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupPanel::KeyOfEntry(c.text, c.extraKey, list), CString(c.key)) << c.text;
}

TEST(GroupPanel, MarksAndThePlainLookOfEachIndex)
{
    GroupPanel panel;
    char rights[16] = {'0', '0', '0', '1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '1'};
    panel.TakeCategoryRights(rights);
    GroupEntry publisher{"学习", "000456", '2'}, reader{"科技", "000789", '3'};
    panel.ShowGroupOnButton(1, publisher);
    panel.ShowGroupOnButton(2, reader);
    panel.ShowGroupOnButton(8, publisher); // no group button there: the category's mark stays
    panel.MarkPublisher(9);
    panel.MarkPublisher(kNavMarkCount); // no mark there: nothing changes

    using Look = GroupPanel::PlainLook;
    struct Case {
        int index;
        char mark;
        Look look;
    } cases[] = {
        {-1, 0, Look::Group},     {0, 0, Look::Group},  {1, 1, Look::Marked},
        {2, 0, Look::Group},      {8, 0, Look::Group},  {9, 1, Look::Marked},
        {11, 1, Look::Marked},    {23, 1, Look::Marked}, {kNavFriendsCards, 0, Look::View},
        {kNavMostClicked, 0, Look::View}, {kNavMostClicked + 1, 0, Look::Group},
    };
    for (const Case& c : cases) {
        panel.MoveNav(c.index);
        EXPECT_EQ(panel.MarkOf(c.index), c.mark) << c.index;
        EXPECT_EQ(panel.PlainLookHere(), c.look) << c.index;
    }

    // A reload clears the group buttons' marks, not the categories'.
    panel.ClearGroupMarks();
    EXPECT_EQ(panel.MarkOf(1), 0);
    EXPECT_EQ(panel.MarkOf(9), 1);
    EXPECT_EQ(panel.MarkOf(11), 1);
}

} // namespace
