// The local machine's host name and IPv4 address as dotted text, as the sign-in window
// and the child programs that address the main client by the machine's address need it.
#pragma once

#include "afxstr.h"

// Fills address with this machine's own IPv4 address as dotted text: the address its
// datagrams to the service's server leave from, which its peers and its own programs see
// (VORNASIL_ADDRESS when set). May wait once, briefly, for the first lookup of the
// server's name.
void LookUpLocalAddress(CString& address);

// True when a datagram from address came from a program of this machine: the address is
// one of this machine's own, all of 127.0.0.0/8 included (with VORNASIL_ADDRESS set,
// exactly that address and no other).
BOOL IsOwnMachineAddress(const CString& address);

// True when a datagram from address:port came from a program of this machine that runs
// as this program's own user: on a machine several people use, the others' programs send
// from the same addresses, but their sockets are theirs. Every socket at the port, at any
// address, must be the user's: a socket can name the address it sends from.
BOOL IsOwnUserProgram(const CString& address, UINT port);

// Whether a datagram sent to address:port reaches a socket of this program's own user (a
// child program that registered there and still runs), not one another user bound after
// the child let the port go: asked of the kernel for the one socket, or where it cannot
// tell, from every socket at the port.
BOOL IsOwnPortHeld(const CString& address, UINT port);
