// The local address lookup.
#include "LocalAddress.h"

#include "ServiceHost.h"
#include "afxsock.h"
#include "afxsockuser.h"

namespace {
// Whether StartWinsock holds a start of the library that StopWinsock must release.
bool g_bWinsockHeld = false;
// How long the first lookup of the server's name may hold the caller; later lookups
// never wait.
const int kFirstLookUpWaitMs = 2000;
} // namespace

BOOL StartWinsock()
{
    WSADATA data;
    WORD wanted = MAKEWORD(2, 0);
    if (WSAStartup(wanted, &data) != 0)
        return FALSE;
    if (data.wVersion != wanted) {
        WSACleanup();
        return FALSE;
    }
    g_bWinsockHeld = true;
    return TRUE;
}

void StopWinsock()
{
    // Only the start this routine made is released: the framework keeps its own.
    if (g_bWinsockHeld) {
        g_bWinsockHeld = false;
        WSACleanup();
    }
}

void LookUpLocalAddress(CString& address)
{
    StartWinsock();
    // Not the host name's address: a stock system lists the host name under 127.0.1.1,
    // yet answers to what is sent there come back from 127.0.0.1, and a check against
    // the looked-up address would take them for a stranger's. The address the machine
    // sends from towards the service's server is the one the server, the local sign-in
    // service and the child programs see. The server's name takes its one wait here.
    address = platform::OwnAddressTowards(kServerHost, kFirstLookUpWaitMs);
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
