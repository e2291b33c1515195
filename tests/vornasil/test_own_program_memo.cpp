// The hub's memory of the member's own programs: the socket table is read again for a
// program not remembered, after its pause, a second after its last look, and after a no.
#include <gtest/gtest.h>

#include "OwnProgramMemo.h"

namespace {

struct OwnProgramMemoTest : ::testing::Test {
    // Asks the memory at tick now; counts the looks at the table, which answers own.
    bool Ask(const char* address, UINT port, DWORD now)
    {
        return memo.IsOwnProgram(address, port, now, [&](const CString&, UINT) {
            looks++;
            return own;
        });
    }
    COwnProgramMemo memo;
    bool own = true;
    int looks = 0;
};

TEST_F(OwnProgramMemoTest, ADatagramStreamIsLookedUpOnceASecondAndEveryOtherSenderUntilFound)
{
    struct Step {
        const char* address;
        UINT port;
        DWORD at;
        bool own; // what the table says
        bool taken;
        int looks; // in all, after the step
    };
    const Step steps[] = {
        {"127.0.0.5", 90, 1000, true, true, 1},
        {"127.0.0.5", 90, 1100, true, true, 1},   // close behind: from memory
        {"127.0.0.5", 91, 1110, false, false, 2}, // another port is another program
        {"127.0.0.5", 90, 1120, false, true, 2},  // which leaves the first remembered
        {"127.0.0.6", 90, 1130, false, false, 3}, // another address
        {"127.0.0.5", 91, 1140, true, true, 4},   // a no is not remembered
        {"127.0.0.5", 90, 1150, false, true, 4},  // two programs remembered side by side
        {"127.0.0.5", 91, 1160, false, true, 4},
        {"127.0.0.5", 90, 1251, true, true, 5},   // after a pause of more than 100 ms
        {"127.0.0.5", 90, 1350, false, true, 5},
        {"127.0.0.5", 90, 1450, false, true, 5},
        {"127.0.0.5", 91, 1450, false, false, 6}, // its pause ended: the table says no now
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        own = s.own;
        EXPECT_EQ(Ask(s.address, s.port, s.at), s.taken);
        EXPECT_EQ(looks, s.looks);
    }
    // Datagrams that keep coming are looked up again a second after the last look.
    for (DWORD at = 1550; at <= 2250; at += 100)
        EXPECT_TRUE(Ask("127.0.0.5", 90, at));
    EXPECT_EQ(looks, 6);
    EXPECT_FALSE(Ask("127.0.0.5", 90, 2300));
    EXPECT_EQ(looks, 7);
    // Over the tick count's wrap the memory holds as before.
    own = true;
    EXPECT_TRUE(Ask("127.0.0.5", 90, 0xFFFFFFF0u));
    own = false;
    EXPECT_TRUE(Ask("127.0.0.5", 90, 0x20u));
    EXPECT_EQ(looks, 8);
}

TEST_F(OwnProgramMemoTest, ANewProgramTakesThePlaceOfTheOneHeardFromLeastLately)
{
    for (UINT port = 1; port <= COwnProgramMemo::kPrograms; port++)
        EXPECT_TRUE(Ask("127.0.0.5", port, 5000 + port));
    EXPECT_TRUE(Ask("127.0.0.5", 1, 5020)); // heard from again: now the latest
    EXPECT_TRUE(Ask("127.0.0.5", 100, 5021));
    const int looked = looks;
    own = false;
    EXPECT_TRUE(Ask("127.0.0.5", 1, 5030));
    EXPECT_TRUE(Ask("127.0.0.5", COwnProgramMemo::kPrograms, 5030));
    EXPECT_EQ(looks, looked);
    EXPECT_FALSE(Ask("127.0.0.5", 2, 5030)); // it gave its place to port 100
    EXPECT_EQ(looks, looked + 1);
}

} // namespace
