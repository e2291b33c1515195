// The member's session: the socket the session owns.
#include <gtest/gtest.h>

#include <utility>

#include "MemberSession.h"
#include "dgramSocket.h"
#include "main_client_support.h"

namespace {

using vtest::Loopback;
using vtest::PeerSocket;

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
