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
