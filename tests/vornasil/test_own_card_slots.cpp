// The own card slots on their own: a failed read keeps nothing and writes nothing, the
// free-slot order with its reservations, the two-step deletion's first answer, and the
// day's message count.
#include <gtest/gtest.h>

#include "OwnCardSlots.h"
#include "tempfolder.h"

namespace {

TEST(OwnCardSlotsTest, AFailedReadKeepsOnlyTheCardIdsAndNeverWrites)
{
    testsupport::TempFolder dir;
    CardSlot card;
    card.psID = "000123-3";
    card.subject = "卖手机";
    card.content = "内容";
    card.attributes = kEmptySlotAttributes;
    const std::string tooBig = FormatCardSlotLine(card).str() + std::string(kCardSlotFileMax, 'x');
    dir.Write("ps_data.ini", tooBig);

    OwnCardSlots own;
    own.Slot(3).subject = "旧的";
    EXPECT_EQ(own.Load(dir.Folder(), "000123"), SlotFileStatus::TooBig);
    EXPECT_FALSE(own.IsLoaded());
    for (int k : {0, 3, 17}) {
        EXPECT_EQ(own.Slot(k).psID, CString("000123-" + std::to_string(k)));
        EXPECT_EQ(own.Slot(k).attributes, "");
    }
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 3), SlotFileStatus::Unreadable);
    EXPECT_EQ(dir.Read("ps_data.ini"), tooBig);

    // Once the file reads, the slot is written and found by its card ID.
    dir.Write("ps_data.ini", FormatCardSlotLine(card).str());
    ASSERT_EQ(own.Load(dir.Folder(), "000123"), SlotFileStatus::Ok);
    EXPECT_EQ(own.SlotOf("000123-3"), 3);
    EXPECT_EQ(own.SlotOf("000123-30"), -1);
    own.Slot(4) = card;
    own.Slot(4).psID = "000123-4";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 4), SlotFileStatus::Ok);
    EXPECT_NE(dir.Read("ps_data.ini").find("000123-4]]"), std::string::npos);
}

TEST(OwnCardSlotsTest, FreeSlotsComeInPublishingOrderAndReservationsHoldUntilReleasedOrTimedOut)
{
    OwnCardSlots own;
    const CTime now(1800000000);
    const int order[16] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int expected : order) {
        int n = own.FreeSlot(now);
        ASSERT_EQ(n, expected);
        // Every other slot is taken by a card, the rest by a publisher.
        if (n % 2)
            own.Slot(n).subject = "卡";
        else
            own.Reserve(n, now);
    }
    EXPECT_EQ(own.FreeSlot(now), -1);
    // Slot 0 and 17 are never handed out.
    EXPECT_EQ(own.Slot(0).subject, "");
    own.Release(12);
    EXPECT_EQ(own.FreeSlot(now), 12);
    own.Reserve(12, now);
    EXPECT_EQ(own.FreeSlot(now + CTimeSpan(15 * 60 - 1)), -1);
    EXPECT_EQ(own.FreeSlot(now + CTimeSpan(15 * 60)), 10);
}

TEST(OwnCardSlotsTest, OnlyTheFirstStepsAnswerForTheCardMovesTheDeletionOn)
{
    OwnCardSlots own;
    EXPECT_FALSE(own.TakeFirstDeleteAnswer("2"));
    own.BeginDelete("000123-3");
    for (const char* other : {"2000123-4", "0000123-3", "2000123-3x", ""})
        EXPECT_FALSE(own.TakeFirstDeleteAnswer(other)) << other;
    EXPECT_EQ(own.DeleteStep(), 1);
    EXPECT_TRUE(own.TakeFirstDeleteAnswer("2000123-3"));
    EXPECT_EQ(own.DeleteStep(), 2);
    // A repeat of the first answer is the final one.
    EXPECT_FALSE(own.TakeFirstDeleteAnswer("2000123-3"));
}

TEST(OwnCardSlotsTest, TheMessageCountStartsAgainOnANewDay)
{
    OwnCardSlots own;
    EXPECT_EQ(own.LeaveWordsOn("20261215"), 0);
    own.CountLeaveWord();
    own.CountLeaveWord();
    EXPECT_EQ(own.LeaveWordsOn("20261215"), 2);
    EXPECT_EQ(own.LeaveWordsOn("20261216"), 0);
    own.CountLeaveWord();
    EXPECT_EQ(own.LeaveWordsOn("20261216"), 1);
    EXPECT_EQ(own.LeaveWordsOn("20261215"), 0);
}

} // namespace
