// A second process for the platform tests and the process tests: opens files and
// shared-memory blocks and sends and answers datagrams as another program would (started
// as another user, as another user's program). Exit codes say what happened.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "afxerr.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxshm.h"
#include "afxsock.h"

namespace {

// shm-read NAME: prints the block's text; 3 when there is no block.
int ShmRead(const char* name)
{
    HANDLE h = OpenFileMapping(FILE_MAP_READ, FALSE, name);
    if (!h)
        return 3;
    const char* view = static_cast<const char*>(MapViewOfFile(h, FILE_MAP_READ, 0, 0, 0));
    if (!view)
        return 4;
    std::fwrite(view, 1, strnlen(view, AFX_SHM_BLOCK_SIZE), stdout);
    UnmapViewOfFile(view);
    CloseHandle(h);
    return 0;
}

// shm-write NAME TEXT: writes TEXT into the block; 0 when the block existed, 5 when this
// process made it (and so removes it again when it ends).
int ShmWrite(const char* name, const char* text)
{
    HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256, name);
    if (!h)
        return 4;
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    char* view = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!view)
        return 4;
    std::strncpy(view, text, AFX_SHM_BLOCK_SIZE - 1);
    UnmapViewOfFile(view);
    // The handle stays open until the process ends, as the main client keeps its own.
    return existed ? 0 : 5;
}

// open PATH FLAGS: 0 when CFile opens the file with the flags (decimal), 1 when not.
int OpenFile(const char* path, const char* flags)
{
    CFile f;
    return f.Open(path, (UINT)std::strtoul(flags, nullptr, 10)) ? 0 : 1;
}

// udp-send FROM TO PORT TEXT: sends TEXT from a socket on address FROM to TO:PORT, then
// keeps the socket open for a minute (a program's socket outlives its datagram) or until
// it is stopped; 6 when the socket could not be made or the datagram not sent.
int UdpSend(const char* from, const char* to, const char* port, const char* text)
{
    CAsyncSocket socket;
    if (!socket.Create(0, SOCK_DGRAM, 0, from))
        return 6;
    if (socket.SendTo(text, (int)std::strlen(text), (UINT)std::strtoul(port, nullptr, 10), to) == SOCKET_ERROR)
        return 6;
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}

// udp-echo AT PORT: answers every datagram that comes to AT:PORT at once with the same
// text, from its event loop, except one that begins with "quiet"; for a minute or until it
// is stopped. 6 when the socket could not be made.
int UdpEcho(const char* at, const char* port)
{
    class Echo : public CAsyncSocket {
    public:
        void OnReceive(int) override
        {
            char buf[2048];
            CString from;
            UINT fromPort = 0;
            int n = ReceiveFrom(buf, sizeof buf, from, fromPort);
            if (n >= 0 && std::strncmp(buf, "quiet", std::min(n, 5)) != 0)
                SendTo(buf, n, fromPort, from);
        }
    };
    platform::EnsureApplication();
    Echo echo;
    if (!echo.Create((UINT)std::strtoul(port, nullptr, 10), SOCK_DGRAM, FD_READ, at))
        return 6;
    platform::PumpEvents(60000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "shm-read" && argc == 3)
        return ShmRead(argv[2]);
    if (cmd == "shm-write" && argc == 4)
        return ShmWrite(argv[2], argv[3]);
    if (cmd == "open" && argc == 4)
        return OpenFile(argv[2], argv[3]);
    if (cmd == "udp-send" && argc == 6)
        return UdpSend(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "udp-echo" && argc == 4)
        return UdpEcho(argv[2], argv[3]);
    std::fprintf(stderr, "usage: platform_test_helper shm-read NAME | shm-write NAME TEXT | open PATH FLAGS"
                         " | udp-send FROM TO PORT TEXT | udp-echo AT PORT\n");
    return 2;
}
