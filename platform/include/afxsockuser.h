// Whose program sent a datagram from this machine: the user a local datagram socket
// belongs to, as the kernel's socket tables tell, and the sockets that stay bound a while
// after their last send so that it can still be told once the sender has ended.
#pragma once

#include <vector>

#include "afxtypes.h"

namespace platform {

// The users (effective user ids) that own the local UDP sockets bound to dotted:port,
// those bound to every address at that port included, as the kernel's socket tables
// (/proc/net/udp and udp6) list them: the user of a program that sent a datagram from
// that address and port. Empty when no socket is bound there (or the tables can't be read).
std::vector<unsigned> UdpSocketOwners(const char* dotted, UINT port);

// True when a datagram from dotted:port came from a socket of this process's own user: a
// socket is bound there and every socket bound there is the user's. Another user's
// program on the same machine sends from the same addresses, so the address alone does
// not tell.
bool IsOwnUserUdpSocket(const char* dotted, UINT port);

// Waits until the sockets on ports the system chose, closed shortly after they sent, have
// stayed bound their while (two seconds after their last send), then closes them: called as
// a program ends, so that the receiver of its last datagram can still tell that it came
// from this user's program. Those of fixed ports close at once, freeing the port for the
// next program.
void EndLingeringSockets();

} // namespace platform
