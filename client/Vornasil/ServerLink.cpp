// The server send routine and the service's fixed names.
#include "ServerLink.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "afxsock.h"
#include "dgramSocket.h"

namespace {
// The words no datagram to the server may carry.
const char* const kBannedWords[3] = {"赌博网", "卖毒品", "买枪支"};
} // namespace

BOOL HoldsBannedWord(const CString& text)
{
    for (const char* word : kBannedWords)
        if (text.Find(word) >= 0)
            return TRUE;
    return FALSE;
}

void SendToServer(const CString& text, int port, const CString& host)
{
    (void)host;
    if (HoldsBannedWord(text))
        return;
    if (!g_pSocket)
        return;
    SendText(*g_pSocket, text, (UINT)port, kServerHost);
}

BOOL IsServerAddress(const CString& address)
{
    CString server;
    if (!platform::ResolveHost(kServerHost, server))
        return FALSE;
    return server == address;
}

CString ServicePage(const char* path)
{
    return CString("http://") + kWebHost + path;
}
