// The member's session: the chat slots' table and the socket the session owns.
#include <gtest/gtest.h>

#include <utility>

#include "MemberSession.h"
#include "dgramSocket.h"
#include "main_client_support.h"

namespace {

using vtest::Loopback;
using vtest::PeerSocket;

TEST(ChatSlotsTable, ReserveTakesTheFirstFreeSlotAndFindSeesOnlySlotsInUseByWholeId)
{
    ChatSlots chats;
    EXPECT_EQ(chats.Reserve("000777", false), 0);
    EXPECT_EQ(chats.Reserve("000888", true), 1);
    EXPECT_EQ(chats.At(1).brenkFlag, 1);
    EXPECT_EQ(chats.At(1).port, 0);
    chats.Register(0, 4000);
    EXPECT_EQ(chats.At(0).port, 4000);

    // IDs are text: "777" is another member; an empty ID names no window.
    EXPECT_EQ(chats.Find("000777"), 0);
    EXPECT_EQ(chats.Find("777"), -1);
    EXPECT_EQ(chats.Find(""), -1);

    // A released slot is found no more and is the next one reserved.
    chats.Release(0);
    EXPECT_EQ(chats.Find("000777"), -1);
    EXPECT_EQ(chats.At(0).peerId, "");
    EXPECT_EQ(chats.Reserve("000999", false), 0);

    for (const char* peer : {"000001", "000002", "000003"})
        EXPECT_GE(chats.Reserve(peer, false), 0);
    EXPECT_EQ(chats.Reserve("000004", false), -1);

    // A window taken back into its slot is in use whatever its launch record said.
    chats.Release(3);
    chats.Take(3, ChatSlot{0, 4100, "000555", 0});
    EXPECT_EQ(chats.Find("000555"), 3);
    EXPECT_EQ(chats.At(3).port, 4100);
}

// The session owns its socket: a moved session takes it along, and the port is free
// again once the session that holds it goes.
TEST(MemberSessionLink, TheSocketMovesWithTheSessionAndGoesWithIt)
{
    const std::string own = Loopback(0);
    PeerSocket probe;
    ASSERT_TRUE(probe.Open(own, 0));
    CString address;
    UINT port = 0;
    probe.GetSockName(address, port);
    probe.Close();
    {
        MemberSession first;
        auto* socket = new CDgramSocket;
        first.Link().Attach(socket);
        ASSERT_TRUE(socket->Create(port, SOCK_DGRAM, FD_READ, own.c_str()));
        MemberSession second(std::move(first));
        EXPECT_FALSE(first.Link().IsOpen());
        EXPECT_EQ(second.Link().Socket(), socket);
    }
    PeerSocket again;
    EXPECT_TRUE(again.Open(own, port));
}

} // namespace
