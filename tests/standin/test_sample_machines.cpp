// The sample members' machines of the run command and the stand-in's sample cards: a
// member's ps_data.ini holds exactly the cards the stand-in gives him, slot for slot, so
// that a card he publishes takes a free slot and never replaces one the stand-in brings
// back at the next run; every sample message names its sender as the programs read him.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CardSlotStore.h"
#include "CardStore.h"
#include "ChatText.h"
#include "SenderBlock.h"

namespace {

namespace fs = std::filesystem;

// The slot's line as the stand-in's card gives it, in the file's field order.
CString ExpectedLine(const standin::Card& card)
{
    CString line;
    for (const char* f : {"coname", "deletedate", "mail", "name", "netadd", "psconfigure", "psID", "psname", "price",
                          "content", "psresetdate", "pstel", "psaddress", "psusersay", "classify", "tradeway", "city",
                          "psstreet"})
        line += card.Get(f) + "]]";
    return line + "]]]]\r\n";
}

TEST(SampleMachines, EveryMemberSlotHoldsTheCardTheStandinGivesHim)
{
    standin::CardStore cards;
    std::string error;
    ASSERT_TRUE(cards.Load(VORNASIL_STANDIN_DATA "/cards.txt", error)) << error;
    int machines = 0;
    for (const fs::directory_entry& dir : fs::directory_iterator(fs::path(VORNASIL_STANDIN_DATA) / "machines")) {
        ++machines;
        CString member = dir.path().filename().string().c_str();
        CardSlotTable table;
        ASSERT_EQ(ReadCardSlotFile((dir.path().string() + "/").c_str(), member, table), SlotFileStatus::Ok) << member;
        for (int slot = 0; slot < kCardSlotCount; ++slot) {
            CString id;
            id.Format("%s-%d", (LPCTSTR)member, slot);
            const CardSlot& held = table.slots[slot];
            if (const standin::Card* card = cards.Find(id))
                EXPECT_EQ(FormatCardSlotLine(held).str(), ExpectedLine(*card).str()) << id;
            else
                EXPECT_TRUE(held.subject.IsEmpty() && held.content.IsEmpty() && held.attributes == kEmptySlotAttributes)
                    << id << " is filled on the machine, not on the stand-in";
        }
        // Laid out as the store writes it, every slot's line in slot order: a program that
        // takes a line's place for its slot finds the card that is there.
        CString written;
        for (const CardSlot& slot : table.slots)
            written += FormatCardSlotLine(slot);
        std::ifstream file(dir.path() / "ps_data.ini", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), written.str()) << member;
    }
    EXPECT_EQ(machines, 2);
}

// A message card is opened and answered through its sender block: one the programs cannot
// read leaves the member a message he can neither read nor answer.
TEST(SampleMachines, EverySampleMessageNamesItsSender)
{
    standin::CardStore cards;
    std::string error;
    ASSERT_TRUE(cards.Load(VORNASIL_STANDIN_DATA "/cards.txt", error)) << error;
    int messages = 0;
    for (const standin::Card& card : cards.Cards()) {
        if (card.Get("psattrib1") != "/留言/")
            continue;
        ++messages;
        const sender::Block block = sender::ReadSenderBlock(card.Get("content"));
        EXPECT_TRUE(block.found && IsPlainMemberId(block.id) && block.name == card.Get("name"))
            << card.Get("psID").str();
    }
    EXPECT_GT(messages, 0);
}

} // namespace
