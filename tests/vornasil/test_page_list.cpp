// The card list: what the rows show, what a click selects, and the owners' presence as
// the server reports it.
#include <gtest/gtest.h>

#include "page_fixture.h"

namespace {

using vtest::CardRecord;
using vtest::PageAloneTest;

// Feeds search answers straight into the page, bypassing any datagram routing, and reads the list
// control's cells.
class CardListTest : public PageAloneTest {
protected:
    // Shows one answer of records given whole.
    void ShowRecords(const std::vector<std::string>& records)
    {
        std::string payload = "00~@" + std::to_string(records.size()) + "~@";
        for (const std::string& r : records)
            payload += r;
        page->OnSearchResults("PS_had_get_data__ok_", CString(payload), 83, "127.0.0.1");
    }
    CString Cell(int row, int col) { return page->CardList().GetItemText(row, col); }
};

// The short name's marker picks the image: "* " gives 2, "$ " gives 4, and no marker gives 0. With
// the third CardRecord argument at "4" the star cell shows two stars, at "2" it shows "未知", and at
// "9" it is empty. Column 8 holds the card ID, and the status counts the three records.
TEST_F(CardListTest, RowsShowImageMarkerStarAndTheCardFields)
{
    ShowRecords({CardRecord("100001-1", "* 咨询", "4"), CardRecord("100002-2", "$ 答疑", "2"),
                 CardRecord("100003-3", "答疑", "9")});
    ASSERT_EQ(page->CardList().GetItemCount(), 3);
    EXPECT_EQ(page->ListedRows(), 3);
    EXPECT_EQ(RowImage(0), 2);
    EXPECT_EQ(RowImage(1), 4);
    EXPECT_EQ(RowImage(2), 0);
    EXPECT_EQ(Cell(0, 0), CString("* 咨询"));
    EXPECT_EQ(Cell(0, 1), CString("标题100001-1"));
    EXPECT_EQ(Cell(0, 2), CString("★★"));
    EXPECT_EQ(Cell(1, 2), CString("未知"));
    EXPECT_EQ(Cell(2, 2), CString(""));
    EXPECT_EQ(Cell(0, 3), CString("内容"));
    EXPECT_EQ(Cell(0, 4), CString("50"));
    EXPECT_EQ(Cell(0, 5), CString("地址"));
    EXPECT_EQ(Cell(0, 6), CString("公司"));
    EXPECT_EQ(Cell(0, 7), CString("答疑"));
    EXPECT_EQ(Cell(0, 8), CString("100001-1"));
    EXPECT_EQ(Cell(0, 9), CString("cls"));
    EXPECT_EQ(Status(), CString("共：3个记录，查找完成！"));
}

// A click loads the row's card with the "* " marker stripped from psName. A name that is nothing
// but the marker is kept whole.
TEST_F(CardListTest, ClickSelectsTheCardWithoutItsMarker)
{
    ShowRecords({CardRecord("100001-1", "* 咨询"), CardRecord("100002-2", "* ")});
    ListNotify(0, NM_CLICK);
    EXPECT_EQ(page->SelectedCardFields().psId, CString("100001-1"));
    EXPECT_EQ(page->SelectedCardFields().psName, CString("咨询"));
    EXPECT_EQ(page->SelectedCardFields().subject, CString("标题100001-1"));
    EXPECT_EQ(page->SelectedCardFields().content, CString("内容"));
    EXPECT_EQ(page->SelectedCardFields().userSay, CString("home"));
    EXPECT_EQ(page->SelectedCardFields().street, CString("餐饮100003"));
    EXPECT_EQ(page->SelectedCardFields().address, CString("地址"));
    EXPECT_EQ(page->SelectedCardFields().kind, 2);
    ListNotify(1, NM_CLICK);
    EXPECT_EQ(page->SelectedCardFields().psName, CString("* ")); // only the marker: kept

    // A row whose card left the table loads nothing.
    page->ClearResults();
    // After ClearResults the row's card is gone, so the click loads nothing and the selection
    // stays on 100002-2 from the previous click.
    ListNotify(0, NM_CLICK);
    EXPECT_EQ(page->SelectedCardFields().psId, CString("100002-2"));
}

// The second row's fourth field begins with "┈┈". A right click loads its ID, but kind stays at 2
// from the first row instead of taking a value from this card.
TEST_F(CardListTest, RightClickOnADividerLoadsItButKeepsTheKind)
{
    ShowRecords({CardRecord("100001-1"), CardRecord("100002-1", "$ 答疑", "3", "┈┈分隔")});
    ListNotify(0, NM_RCLICK);
    EXPECT_EQ(page->SelectedCardFields().kind, 2);
    ListNotify(1, NM_RCLICK);
    EXPECT_EQ(page->SelectedCardFields().psId, CString("100002-1"));
    EXPECT_EQ(page->SelectedCardFields().kind, 2);
}

// Only cards whose ID is exactly "100001-" followed by a number respond. 1000011-1 shares the
// leading digits but keeps image 2, as does 200002-1. The card whose content carries
// "(@@li]good@@)" gets image 6 rather than 1.
TEST_F(CardListTest, PresenceAnswerMarksTheOwnersCards)
{
    std::string withComments = CardRecord("100001-2");
    size_t at = withComments.find(std::string("内容"));
    withComments.replace(at, std::string("内容").size(), "(@@li]good@@)");
    ShowRecords({CardRecord("100001-1"), withComments, CardRecord("100001-3", "答疑"), CardRecord("1000011-1"),
                 CardRecord("200002-1")});
    page->MarkUserOnline("100001", "Online", 5);
    EXPECT_EQ(RowImage(0), 1);
    EXPECT_EQ(RowImage(1), 6);
    EXPECT_EQ(RowImage(2), 2);
    EXPECT_EQ(RowImage(3), 2); // another member whose ID begins the same
    EXPECT_EQ(RowImage(4), 2);
    EXPECT_EQ(Cell(0, 2), CString("★★★"));
    EXPECT_EQ(Cell(4, 2), CString("★"));

    // The answer to the member's own poll changes no card.
    page->MarkUserOnline("200002", "1", 0);
    // An answer for 200002 with "1" and 0 leaves that member's card at image 2.
    EXPECT_EQ(RowImage(4), 2);
}

// Presence scans the short name only up to its first '0'. In "A0* 咨询" the '*' comes after it, so
// the row keeps image 2 and its text. As the test counts it, the second name is 20 bytes: two for
// "* " and two per character. Keeping 19 bytes would split the ninth character, so the cut lands
// at 18.
TEST_F(CardListTest, PresenceLooksAtTheShortNameUpToItsFirstZeroAndKeeps19Bytes)
{
    ShowRecords({CardRecord("100001-1", "A0* 咨询"), CardRecord("100001-2", "* 一二三四五六七八九")});
    page->MarkUserOnline("100001", "Online", 3);
    EXPECT_EQ(RowImage(0), 2); // the "*" stands after the '0'
    EXPECT_EQ(Cell(0, 0), CString("A0* 咨询"));
    EXPECT_EQ(RowImage(1), 1);
    EXPECT_EQ(Cell(1, 0), CString("* 一二三四五六七八")); // 20 bytes cut to 18, between characters
}

} // namespace
