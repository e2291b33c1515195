// A long chat: the window keeps what it draws and what a resend needs, not every message.
#include <gtest/gtest.h>

#include <string>

#include "talk_fixture.h"

namespace {

using namespace ttest;

// Found by the soak: over an hour of chat the window's display entries and its memory of
// the peer's messages grew by every message, and with them the window.
TEST_F(TalkTest, ALongChatKeepsTheWindowsMemoryBounded)
{
    Open();
    // An own message whose acknowledgement is late stays until it comes.
    dlg->SendChatText("hello");
    const int messages = (int)kSeenMessagesKept + 50;
    auto idOf = [](int n) { return "[2603051" + std::to_string(10000 + n) + "]"; };
    for (int n = 0; n < messages; n++)
        Incoming(idOf(n), std::string("m").append(std::to_string(n)));
    EXPECT_EQ(dlg->Display().size(), (size_t)kDrawnEntries + 1);
    EXPECT_TRUE(dlg->Display().back().sending);
    Ack("[260305102030]");
    EXPECT_EQ(dlg->Display().size(), (size_t)kDrawnEntries);
    EXPECT_EQ(dlg->SeenMessageCount(), kSeenMessagesKept);

    // The newest message sent again after a lost acknowledgement is still taken once.
    const std::vector<std::string> lines = Lines();
    const std::string transcript = dir.Read(kMyId + "_" + kPeerId + ".txt");
    Incoming(idOf(messages - 1), "m" + std::to_string(messages - 1));
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(dir.Read(kMyId + "_" + kPeerId + ".txt"), transcript);
}

} // namespace
