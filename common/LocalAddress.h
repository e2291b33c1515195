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
// from the same addresses, but their sockets are theirs.
BOOL IsOwnUserProgram(const CString& address, UINT port);

// IsOwnUserProgram, and where it is true, the kernel's name for the one socket the program
// holds the port with in *socket: 0 where several sockets hold it or the kernel's socket
// table was read as text, which names none.
BOOL IsOwnUserProgram(const CString& address, UINT port, ULONGLONG* socket);

// Whether the socket named socket (from IsOwnUserProgram) still holds address:port, asked
// of the kernel for that one socket (no walk through its whole table); FALSE also where
// the kernel cannot be asked so. Where it is TRUE, no socket of another user can have taken
// the port since, nor can one share it but in the way told beside the hub's memory.
BOOL IsSameProgramSocket(const CString& address, UINT port, ULONGLONG socket);

// Whether a socket of this machine holds address:port (a datagram sent there is read):
// asked of the kernel for the one socket, or where it cannot tell, by binding the port.
BOOL IsLocalPortHeld(const CString& address, UINT port);
