// The local address lookup.
#include "LocalAddress.h"

#include "ServiceHost.h"
#include "afxsock.h"
#include "afxsockuser.h"

namespace {
// How long the first lookup of the server's name may hold the caller; later lookups
// never wait.
const int kFirstLookUpWaitMs = 2000;

// Starts the sockets library asking for 2.0; true when exactly 2.0 was granted (the
// library is then held until StopWinsock), otherwise it is released again at once.
bool StartWinsock()
{
    WSADATA data;
    WORD wanted = MAKEWORD(2, 0);
    if (WSAStartup(wanted, &data) != 0)
        return false;
    if (data.wVersion != wanted) {
        WSACleanup();
        return false;
    }
    return true;
}

// Releases a start StartWinsock holds: only that one, as the framework keeps its own.
void StopWinsock()
{
    WSACleanup();
}

} // namespace

void LookUpLocalAddress(CString& address)
{
    const bool held = StartWinsock();
    // Not the host name's address: a stock system lists the host name under 127.0.1.1,
    // yet answers to what is sent there come back from 127.0.0.1, and a check against
    // the looked-up address would take them for a stranger's. The address the machine
    // sends from towards the service's server is the one the server, the local sign-in
    // service and the child programs see. The server's name takes its one wait here.
    address = platform::OwnAddressTowards(kServerHost, kFirstLookUpWaitMs);
    if (held)
        StopWinsock();
}

BOOL IsOwnMachineAddress(const CString& address)
{
    return platform::IsOwnMachineAddress(address) ? TRUE : FALSE;
}

BOOL IsOwnUserProgram(const CString& address, UINT port)
{
    return platform::IsOwnMachineAddress(address) && platform::IsOwnUserUdpSocket(address, port) ? TRUE : FALSE;
}

BOOL IsOwnPortHeld(const CString& address, UINT port)
{
    switch (platform::HolderOfUdpPort(address, port)) {
    case platform::UdpPortHolder::OwnUser:
        return TRUE;
    case platform::UdpPortHolder::OtherUser:
    case platform::UdpPortHolder::NotHeld:
        return FALSE;
    case platform::UdpPortHolder::CannotTell:
        break;
    }
    // Every socket at the port, from the kernel's text tables: the program's own among them
    // only, where no other user holds it anywhere.
    return platform::IsOwnUserUdpSocket(address, port) ? TRUE : FALSE;
}
