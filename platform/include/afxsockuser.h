// Whose program sent a datagram from this machine: the user a local datagram socket
// belongs to, as the kernel's socket tables tell, and the sockets that stay bound a while
// after their last send so that it can still be told once the sender has ended.
#pragma once

#include <vector>

#include "afxtypes.h"

namespace platform {

// The users (effective user ids) that own the local UDP sockets bound to dotted:port,
// those bound to every address at that port included (IPv6 ones at the address mapped
// into IPv6 or at the any address too), as the kernel lists them: its socket diagnostics,
// or its text tables (/proc/net/udp and udp6) where it refuses those. The user of a program
// that sent a datagram from that address and port. Empty when no socket is bound there (or
// neither can be read).
std::vector<unsigned> UdpSocketOwners(const char* dotted, UINT port);

// True when a datagram from dotted:port came from a socket of this process's own user: a
// socket is bound there and every socket bound there is the user's. Another user's
// program on the same machine sends from the same addresses, so the address alone does
// not tell.
bool IsOwnUserUdpSocket(const char* dotted, UINT port);

// The name the kernel gives one socket for its life (its socket cookie), never reused while
// the system runs; 0 for none.
using UdpSocketId = ULONGLONG;

// One whole look at the UDP sockets bound at dotted:port, as UdpSocketOwners reads them:
// their owners and, where the kernel's socket diagnostics found exactly one, its name.
struct UdpPortLook {
    std::vector<unsigned> owners;
    // 0 where several sockets hold the port, none does, or the text tables were read.
    UdpSocketId socket = 0;
};
UdpPortLook LookAtUdpPort(const char* dotted, UINT port);

// What the kernel answers when asked for the one socket a datagram to an address and port
// would reach.
enum class UdpPortHolder {
    Held,      // a socket holds it (the one named, where one was)
    NotHeld,   // no socket does (or, where one was named, another one does)
    CannotTell // the socket diagnostics are refused or their answer was not read
};

// Asks the kernel's socket diagnostics for the socket that a datagram to dotted:port would
// reach now, without listing the socket table: one look-up in its hash, where the whole
// look walks all of it. With socket not 0, Held means it is still that socket. A socket
// connected to a peer is found only by that peer's datagrams and counts here as not
// holding the port (the layer's sockets are never connected).
UdpPortHolder HolderOfUdpPort(const char* dotted, UINT port, UdpSocketId socket = 0);

// IsOwnUserUdpSocket, and where it is true, the name of the one socket bound there in
// *socket (0 where there are several or the kernel named none).
bool IsOwnUserUdpSocket(const char* dotted, UINT port, UdpSocketId* socket);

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
