// The friend panel's paging: the rows of a page counted among the entries the filter
// passes, whether more follow, and where the page button turns to.
#include <gtest/gtest.h>

#include <string>

#include "FriendPanel.h"
#include "friend_page.h"

namespace {

TEST(FriendPanel, PagesCountOnlyPassingEntriesAndTheButtonTurnsOnePageBack)
{
    FriendPanel panel;
    // Forty entries; the blacklisted "名5" is not among all friends.
    for (int i = 0; i < 40; i++)
        panel.Put(i, vtest::Friend(std::to_string(100000 + i).c_str(), ("名" + std::to_string(i)).c_str(), 0, "朋友",
                                   i == 5 ? "/22/" : ""));
    struct Step {
        int start;
        size_t rows;
        const char* first;
        bool more;
        int turn;
        int next;
    };
    const Step steps[] = {
        {0, 18, "名0", true, 1, 18},
        {18, 18, "名19", true, 1, 36},
        // The last page turns back one page, not to the first.
        {36, 3, "名37", false, 2, 18},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.start);
        bool more = !s.more;
        std::vector<FriendRow> rows = panel.Rows("3**", s.start, 18, more);
        ASSERT_EQ(rows.size(), s.rows);
        EXPECT_EQ(rows[0].name, CString(s.first));
        EXPECT_EQ(more, s.more);
        EXPECT_EQ(panel.ShowPage(s.start, more), s.turn);
        EXPECT_EQ(panel.TurnPage(18), s.next);
        EXPECT_EQ(panel.PageStart(), s.next);
    }

    // One page only: the button goes to the first page.
    bool more = true;
    EXPECT_EQ(panel.Rows("2/22/", 0, 18, more).size(), 1u);
    EXPECT_FALSE(more);
    EXPECT_EQ(panel.ShowPage(0, more), 3);
    EXPECT_EQ(panel.TurnPage(18), 0);
}

} // namespace
