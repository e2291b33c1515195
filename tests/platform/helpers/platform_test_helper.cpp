// A second process for the platform tests and the process tests: opens files and
// shared-memory blocks and sends and answers datagrams as another program would (started
// as another user, as another user's program). Exit codes say what happened.
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

// udp-hold AT PORT: holds AT:PORT for a minute or until it is stopped, sending nothing,
// as a program that took a port another let go; prints "bound" once it holds it. 6 when the
// socket could not be made.
int UdpHold(const char* at, const char* port)
{
    CAsyncSocket socket;
    if (!socket.Create((UINT)std::strtoul(port, nullptr, 10), SOCK_DGRAM, 0, at))
        return 6;
    std::printf("bound\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}

// udp-ask AT PORT TO TOPORT TEXT: sends TEXT from AT:PORT to TO:TOPORT, waits up to ten
// seconds for an answer and lets the port go the moment it comes, as a program of a fixed
// port that ends once answered; prints "bound" once it holds the port, then the answer. 6 when the socket could not be made or
// the datagram not sent, 7 when nothing answered.
int UdpAsk(const char* at, const char* port, const char* to, const char* toPort, const char* text)
{
    platform::EnsureApplication();
    CAsyncSocket socket;
    if (!socket.Create((UINT)std::strtoul(port, nullptr, 10), SOCK_DGRAM, 0, at))
        return 6;
    std::printf("bound\n");
    std::fflush(stdout);
    if (socket.SendTo(text, (int)std::strlen(text), (UINT)std::strtoul(toPort, nullptr, 10), to) == SOCKET_ERROR)
        return 6;
    char answer[2048];
    int n = -1;
    CString from;
    UINT fromPort = 0;
    platform::PumpUntil([&] { return (n = socket.ReceiveFrom(answer, sizeof answer, from, fromPort)) >= 0; }, 10000);
    socket.Close();
    if (n < 0)
        return 7;
    std::fwrite(answer, 1, (size_t)n, stdout);
    return 0;
}

// udp-forge BIND PORT SOURCE TO TOPORT TEXT: binds BIND:PORT (an IPv4 address, or an IPv6
// one) and sends TEXT to TO:TOPORT naming SOURCE, another address of the machine, as the
// address it sends from (IP_PKTINFO, IPV6_PKTINFO with SOURCE mapped into IPv6), which any
// program may do without privilege; the layer offers no way to, so the system calls are
// made here. Prints "bound" once it holds the port, then keeps it a minute or until it is
// stopped. 6 when the port could not be bound, 7 when the datagram could not be sent.
int UdpForge(const char* bind, const char* port, const char* source, const char* to, const char* toPort,
             const char* text)
{
    const uint16_t localPort = htons((uint16_t)std::strtoul(port, nullptr, 10));
    sockaddr_in6 at6{};
    sockaddr_in at4{};
    const bool six = inet_pton(AF_INET6, bind, &at6.sin6_addr) == 1;
    if (!six && inet_pton(AF_INET, bind, &at4.sin_addr) != 1)
        return 6;
    const int fd = ::socket(six ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 6;
    at6.sin6_family = AF_INET6;
    at6.sin6_port = localPort;
    at4.sin_family = AF_INET;
    at4.sin_port = localPort;
    const int bound = six ? ::bind(fd, reinterpret_cast<sockaddr*>(&at6), sizeof at6)
                          : ::bind(fd, reinterpret_cast<sockaddr*>(&at4), sizeof at4);
    if (bound != 0)
        return 6;
    std::printf("bound\n");
    std::fflush(stdout);
    in_addr from{}, dest{};
    if (inet_pton(AF_INET, source, &from) != 1 || inet_pton(AF_INET, to, &dest) != 1)
        return 7;
    sockaddr_in to4{};
    to4.sin_family = AF_INET;
    to4.sin_port = htons((uint16_t)std::strtoul(toPort, nullptr, 10));
    to4.sin_addr = dest;
    sockaddr_in6 to6{};
    to6.sin6_family = AF_INET6;
    to6.sin6_port = to4.sin_port;
    to6.sin6_addr.s6_addr[10] = to6.sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&to6.sin6_addr.s6_addr[12], &dest, sizeof dest);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in6_pktinfo))] = {};
    iovec part{const_cast<char*>(text), std::strlen(text)};
    msghdr message{};
    message.msg_name = six ? static_cast<void*>(&to6) : static_cast<void*>(&to4);
    message.msg_namelen = six ? sizeof to6 : sizeof to4;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    cmsghdr* c = reinterpret_cast<cmsghdr*>(control);
    if (six) {
        message.msg_controllen = CMSG_SPACE(sizeof(in6_pktinfo));
        c->cmsg_level = IPPROTO_IPV6;
        c->cmsg_type = IPV6_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in6_pktinfo));
        in6_pktinfo info{};
        info.ipi6_addr.s6_addr[10] = info.ipi6_addr.s6_addr[11] = 0xff;
        std::memcpy(&info.ipi6_addr.s6_addr[12], &from, sizeof from);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    } else {
        message.msg_controllen = CMSG_SPACE(sizeof(in_pktinfo));
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst = from;
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    const bool sent = ::sendmsg(fd, &message, 0) >= 0;
    std::this_thread::sleep_for(std::chrono::minutes(1));
    ::close(fd);
    return sent ? 0 : 7;
}

} // namespace

int main(int argc, char** argv)
{
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "shm-read" && argc == 3)
        return ShmRead(argv[2]);
    if (cmd == "shm-write" && argc == 4)
        return ShmWrite(argv[2], argv[3]);
    if (cmd == "shm-write-killed" && argc == 4) {
        // Killed holding the block it wrote, with no chance to let it go.
        ShmWrite(argv[2], argv[3]);
        raise(SIGKILL);
    }
    if (cmd == "open" && argc == 4)
        return OpenFile(argv[2], argv[3]);
    if (cmd == "udp-send" && argc == 6)
        return UdpSend(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "udp-echo" && argc == 4)
        return UdpEcho(argv[2], argv[3]);
    if (cmd == "udp-hold" && argc == 4)
        return UdpHold(argv[2], argv[3]);
    if (cmd == "udp-ask" && argc == 7)
        return UdpAsk(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (cmd == "udp-forge" && argc == 8)
        return UdpForge(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
    std::fprintf(stderr, "usage: platform_test_helper shm-read NAME | shm-write[-killed] NAME TEXT | open PATH FLAGS"
                         " | udp-send FROM TO PORT TEXT | udp-echo AT PORT | udp-hold AT PORT"
                         " | udp-ask AT PORT TO TOPORT TEXT | udp-forge BIND PORT SOURCE TO TOPORT TEXT\n");
    return 2;
}
