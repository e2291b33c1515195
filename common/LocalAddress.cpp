// The local address lookup.
#include "LocalAddress.h"

#include "afxsock.h"

namespace {
// Whether StartWinsock holds a start of the library that StopWinsock must release.
bool g_bWinsockHeld = false;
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

CString GetLocalHostName()
{
    CString name = platform::LocalHostName();
    return name.IsEmpty() ? CString("Not available") : name;
}

void GetHostAddressText(const CString& hostName, CString& address)
{
    CString dotted;
    if (platform::LookUpHostAddress(hostName, dotted) != 0) {
        address = "";
        return;
    }
    address = dotted.IsEmpty() ? CString("Not available") : dotted;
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
    GetHostAddressText(GetLocalHostName(), address);
    StopWinsock();
}
