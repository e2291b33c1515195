// The hub's memory of the member's own programs: the socket table is read again for a
// program not remembered, after its pause, a second after its last look, and after a no.
#include <gtest/gtest.h>

#include "OwnProgramMemo.h"

namespace {

struct OwnProgramMemoTest : ::testing::Test {
    // Asks the memory at tick now; counts the looks at the table, which answers own and
    // names the socket at the port (none unless a test sets one).
    bool Ask(const char* address, UINT port, DWORD now) { return memo.IsOwnProgram(address, port, now, lookUp); }
    COwnProgramMemo memo;
    bool own = true;
    ULONGLONG socket = 0;
    int looks = 0;       // whole looks
    int socketLooks = 0; // looks at one named socket
    const COwnProgramMemo::LookUp lookUp{[this](const CString&, UINT) {
                                             looks++;
                                             return COwnProgramMemo::Finding{own, socket};
                                         },
                                         [this](const CString&, UINT, ULONGLONG named) {
                                             socketLooks++;
                                             return named == socket;
                                         }};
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

namespace {

// A program whose socket the whole look named: after a pause, a look at that one socket
// takes its datagram while its last whole look is under a second old; a socket replaced,
// or several at the port, are looked up whole.
TEST_F(OwnProgramMemoTest, AfterAPauseTheNamedSocketIsAskedForAndAReplacedOneLookedUpWhole)
{
    struct Step {
        const char* what;
        DWORD at;
        bool own;           // what the whole look says
        ULONGLONG socket;   // the socket at the port now; 0: several
        bool taken;
        int looks;          // whole, in all after the step
        int socketLooks;    // in all after the step
    };
    const Step steps[] = {
        {"not yet known: whole", 1000, true, 7, true, 1, 0},
        {"close behind: from memory", 1050, true, 7, true, 1, 0},
        {"after a pause: its socket", 1400, true, 7, true, 1, 1},
        {"again", 1900, true, 7, true, 1, 2},
        {"a second after the whole look: whole", 2100, true, 7, true, 2, 2},
        {"close behind", 2150, false, 7, true, 2, 2},
        {"its socket replaced by another of his", 2500, true, 8, true, 3, 3},
        {"the new one is remembered", 2800, true, 8, true, 3, 4},
        {"another user's socket holds the port now", 3000, false, 9, false, 4, 5},
        {"a no is not remembered", 3010, false, 9, false, 5, 5},
        {"several sockets at the port", 3100, true, 0, true, 6, 5},
        {"close behind", 3150, true, 0, true, 6, 5},
        {"after a pause, whole: no socket was named", 3300, true, 0, true, 7, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        own = s.own;
        socket = s.socket;
        EXPECT_EQ(Ask("127.0.0.5", 90, s.at), s.taken);
        EXPECT_EQ(looks, s.looks);
        EXPECT_EQ(socketLooks, s.socketLooks);
    }
}

// The timer's looks keep a program heard from lately within its second, and its socket
// asked for within a pause, so that its datagrams after a pause, as a chat's messages are,
// need no look at all.
TEST_F(OwnProgramMemoTest, RenewingKeepsTheWholeLookWithinASecondWhileTheProgramIsHeardFrom)
{
    socket = 7;
    ASSERT_TRUE(Ask("127.0.0.5", 90, 1000));
    own = true;
    socket = 0; // several sockets: no name to renew
    ASSERT_TRUE(Ask("127.0.0.5", 91, 1000));
    socket = 7;
    // The hub's timer, every 70 ms.
    DWORD at = 1000;
    auto tickUntil = [&](DWORD end) {
        for (; at + 70 <= end; at += 70)
            memo.Renew(at + 70, lookUp);
    };
    tickUntil(1630);
    EXPECT_EQ(looks, 2) << "too soon";
    tickUntil(1770);
    EXPECT_EQ(looks, 3) << "one whole look, of the named socket's program";
    // Messages half a second apart, with no look in their way.
    const int before = looks, socketsBefore = socketLooks;
    for (DWORD message = 2300; message <= 5000; message += 550) {
        tickUntil(message);
        const int renewed = looks, asked = socketLooks;
        EXPECT_TRUE(Ask("127.0.0.5", 90, message));
        EXPECT_EQ(looks, renewed) << message;
        EXPECT_EQ(socketLooks, asked) << message;
    }
    EXPECT_GE(looks - before, 3);
    EXPECT_LE(looks - before, 6);
    // The socket asked for on the ticks between the whole looks.
    EXPECT_GE(socketLooks - socketsBefore, 25);

    // A tick that comes late leaves the datagram to ask for the socket itself.
    tickUntil(5100);
    const int lateTick = socketLooks;
    EXPECT_TRUE(Ask("127.0.0.5", 90, at + 150));
    EXPECT_EQ(socketLooks, lateTick + 1);

    // Half a minute unheard: no more looks, and the next datagram is looked up whole.
    tickUntil(40000);
    const int idle = looks, idleSockets = socketLooks;
    tickUntil(45000);
    EXPECT_EQ(looks, idle);
    EXPECT_EQ(socketLooks, idleSockets);
    EXPECT_TRUE(Ask("127.0.0.5", 90, 45000));
    EXPECT_EQ(looks, idle + 1);

    // A socket the renewing look finds replaced is forgotten: the next datagram is looked
    // up whole, and another user's socket there refused.
    tickUntil(45700);
    socket = 9;
    own = false;
    tickUntil(45800);
    const int found = looks;
    EXPECT_FALSE(Ask("127.0.0.5", 90, 45810));
    EXPECT_EQ(looks, found + 1);
}

} // namespace
