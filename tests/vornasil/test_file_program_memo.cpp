// The hub's memory of the member's own file programs: the socket table is read again for
// another program, after a pause, a second after the last look, and after a no.
#include <gtest/gtest.h>

#include "FileProgramMemo.h"

namespace {

struct FileProgramMemoTest : ::testing::Test {
    // Asks the memory at tick now; counts the looks at the table, which answers own.
    bool Ask(const char* address, UINT port, DWORD now)
    {
        return memo.IsOwnProgram(address, port, now, [&](const CString&, UINT) {
            looks++;
            return own;
        });
    }
    CFileProgramMemo memo;
    bool own = true;
    int looks = 0;
};

TEST_F(FileProgramMemoTest, ADatagramStreamIsLookedUpOnceASecondAndEveryOtherSenderEachTime)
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
        {"127.0.0.5", 90, 1120, true, true, 3},   // and the first is looked up again
        {"127.0.0.6", 90, 1130, false, false, 4}, // another address
        {"127.0.0.5", 90, 1140, false, false, 5}, // the table says no now: no
        {"127.0.0.5", 90, 1150, true, true, 6},   // a no is not remembered
        {"127.0.0.5", 90, 1251, true, true, 7},   // after a pause of more than 100 ms
        {"127.0.0.5", 90, 1350, false, true, 7},
        {"127.0.0.5", 90, 1450, false, true, 7},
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
    EXPECT_EQ(looks, 7);
    EXPECT_FALSE(Ask("127.0.0.5", 90, 2300));
    EXPECT_EQ(looks, 8);
    // Over the tick count's wrap the memory holds as before.
    own = true;
    EXPECT_TRUE(Ask("127.0.0.5", 90, 0xFFFFFFF0u));
    own = false;
    EXPECT_TRUE(Ask("127.0.0.5", 90, 0x20u));
    EXPECT_EQ(looks, 9);
}

} // namespace
