// The own card slots on their own: a failed read keeps nothing and writes no card slot,
// the free-slot order with the slots held for running publishers, the two-step deletion's
// first answer, and the day's message count.
#include <gtest/gtest.h>

#include "OwnCardSlots.h"
#include "afxprocess.h"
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

// The page's own slots, the member card and the system card, are written after a failed
// read too: the store keeps every other slot as the file holds it. A card slot is not, nor
// over a card a publisher put there since the page read the file.
TEST(OwnCardSlotsTest, AfterAFailedReadOnlyThePagesOwnSlotsAreWrittenAndNeverOverAPublishersCard)
{
    testsupport::TempFolder dir;
    CardSlot card;
    card.psID = "000123-3";
    card.subject = "卖手机";
    card.attributes = kEmptySlotAttributes;
    dir.Write("ps_data.ini", FormatCardSlotLine(card).str() + std::string(kCardSlotFileMax, 'x'));
    OwnCardSlots own;
    ASSERT_EQ(own.Load(dir.Folder(), "000123"), SlotFileStatus::TooBig);
    // The file reads again (another program mended it); the page has not read it since.
    dir.Write("ps_data.ini", FormatCardSlotLine(card).str());
    own.Slot(17).subject = "留言";
    own.Slot(0).subject = "团队成员——我是王五";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 17), SlotFileStatus::Ok);
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 0), SlotFileStatus::Ok);
    own.Slot(3).subject = "空的";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 3), SlotFileStatus::Unreadable);
    CardSlotTable now;
    ASSERT_EQ(ReadCardSlotFile(dir.Folder(), "000123", now), SlotFileStatus::Ok);
    EXPECT_EQ(now.slots[3].subject, "卖手机");
    EXPECT_EQ(now.slots[17].subject, "留言");
    EXPECT_EQ(now.slots[0].subject, "团队成员——我是王五");

    // Read whole; then a publisher writes slot 5, and the page's write of it is refused,
    // while the slots it wrote itself stay its own to write again.
    ASSERT_EQ(own.Load(dir.Folder(), "000123"), SlotFileStatus::Ok);
    CardSlotTable publisher = now;
    publisher.slots[5].subject = "发布器的卡";
    ASSERT_EQ(WriteCardSlotFile(dir.Folder(), publisher, {5}), SlotFileStatus::Ok);
    own.Slot(5).subject = "申请只读会员";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 5), SlotFileStatus::Changed);
    own.Slot(3).subject = "卖二手手机";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 3), SlotFileStatus::Ok);
    own.Slot(3).subject = "卖新手机";
    EXPECT_EQ(own.Store(dir.Folder(), "000123", 3), SlotFileStatus::Ok);
    ASSERT_EQ(ReadCardSlotFile(dir.Folder(), "000123", now), SlotFileStatus::Ok);
    EXPECT_EQ(now.slots[5].subject, "发布器的卡");
    EXPECT_EQ(now.slots[3].subject, "卖新手机");
}

TEST(OwnCardSlotsTest, FreeSlotsComeInPublishingOrderAndAPublishersSlotIsHeldWhileItRuns)
{
    OwnCardSlots own;
    platform::Process publisher;
    ASSERT_TRUE(publisher.Start("/bin/sleep", {"600"}));
    const int order[16] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int expected : order) {
        int n = own.FreeSlot();
        ASSERT_EQ(n, expected);
        // Every other slot is taken by a card, the rest by a publisher.
        if (n % 2)
            own.Slot(n).subject = "卡";
        else
            own.Reserve(n, publisher.Pid());
    }
    EXPECT_EQ(own.FreeSlot(), -1);
    // Slot 0 and 17 are never handed out.
    EXPECT_EQ(own.Slot(0).subject, "");
    own.Release(12);
    EXPECT_EQ(own.FreeSlot(), 12);
    // A publisher that did not start holds nothing.
    own.Reserve(12, 0);
    EXPECT_EQ(own.FreeSlot(), 12);
    // One that runs holds its slots however long it takes; once it has ended, they are free.
    own.Reserve(12, publisher.Pid());
    EXPECT_EQ(own.FreeSlot(), -1);
    publisher.Kill();
    EXPECT_EQ(own.FreeSlot(), 10);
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
