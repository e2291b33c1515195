// The local machine's host name and IPv4 address as dotted text, as the sign-in window
// and the child programs that address the main client by the machine's address need it.
#pragma once

#include "afxstr.h"

// Fills address with this machine's first IPv4 address as dotted text: "" when the host
// name does not resolve, "Not available" when its address text is empty.
void LookUpLocalAddress(CString& address);

// The steps of the lookup, for the programs that call them by name.
// Starts the sockets library asking for 2.0; TRUE when exactly 2.0 was granted (the
// library is then held until StopWinsock), otherwise it is released again at once.
BOOL StartWinsock();
// The machine's host name; "Not available" when it cannot be read.
CString GetLocalHostName();
// Resolves hostName into address: "" when it does not resolve, "Not available" when its
// dotted form is empty.
void GetHostAddressText(const CString& hostName, CString& address);
// Releases the sockets library once.
void StopWinsock();
