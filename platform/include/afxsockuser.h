// Whose program sent a datagram from this machine: the users the local datagram sockets at
// its port belong to, as the kernel's socket tables tell, and the sockets that stay bound a
// while after their last send so that it can still be told once the sender has ended.
#pragma once

#include <vector>

#include "afxtypes.h"

namespace platform {

// The users (effective user ids) that own the local UDP sockets at port, bound to any
// address of either family, as the kernel lists them: its socket diagnostics, or its text
// tables (/proc/net/udp and udp6) where it refuses those. Any of them may have sent a
// datagram from dotted:port, since a socket can name the address it sends from. Empty when
// no socket holds the port, dotted is no IPv4 address (or neither list can be read).
std::vector<unsigned> UdpSocketOwners(const char* dotted, UINT port);

// True when a datagram from dotted:port came from a socket of this process's own user: a
// socket holds the port and every socket that holds it, at any address, is the user's.
// Another user's program on the same machine sends from the same addresses, so the address
// alone does not tell.
bool IsOwnUserUdpSocket(const char* dotted, UINT port);

// What the kernel answers when asked for the one socket a datagram to an address and port
// would reach.
enum class UdpPortHolder {
    OwnUser,   // a socket of this process's own user
    OtherUser, // another user's socket
    NotHeld,   // no socket
    CannotTell // the socket diagnostics are refused or their answer was not read
};

// Asks the kernel's socket diagnostics for the socket that a datagram to dotted:port would
// reach now, and whose it is, without listing the socket table: one look-up in its hash. A
// socket connected to a peer is found only by that peer's datagrams and counts here as not
// holding the port (the layer's sockets are never connected).
UdpPortHolder HolderOfUdpPort(const char* dotted, UINT port);

// Waits until the sockets on ports the system chose, closed shortly after they sent, have
// stayed bound their while (two seconds after their last send), then closes them: called as
// a program ends, so that the receiver of its last datagram can still tell that it came
// from this user's program. Those of fixed ports close at once, freeing the port for the
// next program.
void EndLingeringSockets();

// While on, the owners are read from the kernel's text tables alone, as where its socket
// diagnostics are refused (tests that both ways tell the same).
void SetUdpOwnersFromTextTables(bool on);

} // namespace platform
