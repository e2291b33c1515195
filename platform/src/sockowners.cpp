// Whose program sent a datagram from this machine: the users that own the local UDP sockets
// at an address and port, asked of the kernel's socket diagnostics (a netlink dump of the
// sockets at that port), or read from its text tables (/proc/net/udp and udp6) where it
// refuses them. The text tables list every UDP socket of the machine and are formatted
// afresh for each read, which cost a relaying program more than the datagram it checked.
// A dump still walks the kernel's whole UDP hash table; the one socket that holds an address
// and port is asked for by name instead (HolderOfUdpPort), one look-up in the hash.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "afxsockuser.h"

namespace {

// The local addresses a socket of one family may be bound to and still send from an IPv4
// address: the address itself and the any address; for an IPv6 socket, the address mapped
// into IPv6 and the any address.
struct Bindings {
    int family = AF_INET;
    size_t length = 4;
    unsigned char address[2][16] = {};
};

Bindings BindingsFor(int family, const in_addr& addr)
{
    Bindings b;
    b.family = family;
    if (family == AF_INET) {
        b.length = sizeof addr;
        std::memcpy(b.address[0], &addr, sizeof addr);
    } else {
        b.length = 16;
        b.address[0][10] = 0xff;
        b.address[0][11] = 0xff;
        std::memcpy(&b.address[0][12], &addr, sizeof addr);
    }
    return b;
}

bool Matches(const Bindings& b, const void* local)
{
    for (const unsigned char* a : b.address)
        if (std::memcmp(a, local, b.length) == 0)
            return true;
    return false;
}

// An address as the kernel's text tables write it: each 32-bit word in hex, as the machine
// stores it.
std::string TableText(const unsigned char* address, size_t length)
{
    std::string text;
    for (size_t at = 0; at + 4 <= length; at += 4) {
        uint32_t word = 0;
        std::memcpy(&word, address + at, 4);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", word);
        text += hex;
    }
    return text;
}

// Appends the owners of the sockets of one of the kernel's text tables bound at port to one
// of b's addresses.
void AddTableOwners(const char* table, const Bindings& b, UINT port, std::vector<unsigned>& owners)
{
    FILE* f = std::fopen(table, "re");
    if (!f)
        return;
    const std::string addresses[2] = {TableText(b.address[0], b.length), TableText(b.address[1], b.length)};
    char line[512];
    // The first line names the columns.
    bool header = true;
    while (std::fgets(line, sizeof line, f)) {
        if (header) {
            header = false;
            continue;
        }
        char local[64] = {};
        unsigned localPort = 0, uid = 0;
        //   sl  local_address rem_address   st tx_queue:rx_queue tr:tm->when retrnsmt   uid
        if (std::sscanf(line, " %*u: %63[0-9A-Fa-f]:%X %*s %*s %*s %*s %*s %u", local, &localPort, &uid) != 3)
            continue;
        if (localPort != port)
            continue;
        for (const std::string& a : addresses)
            if (strcasecmp(a.c_str(), local) == 0) {
                owners.push_back(uid);
                break;
            }
    }
    std::fclose(f);
}

// The netlink socket to the kernel's socket diagnostics, kept open: opening one for every
// look cost as much as the look itself. Everything below is used under g_diagMutex.
std::mutex g_diagMutex;
int g_diagFd = -1;
unsigned g_diagSequence = 0;
// The kernel refused the diagnostics once (no netlink, or no UDP diagnostics in it): the
// text tables are read from then on.
bool g_diagRefused = false;
// Tests: the text tables only.
bool g_textTablesOnly = false;
// A dump was answered: the kernel has UDP diagnostics. Without them it answers a question
// for one socket with ENOENT too, as it does where no socket holds the port.
bool g_diagAnswered = false;

// A socket's name as the diagnostics give it, in two halves.
platform::UdpSocketId SocketId(const inet_diag_sockid& id)
{
    return (platform::UdpSocketId)id.idiag_cookie[0] | (platform::UdpSocketId)id.idiag_cookie[1] << 32;
}

int DiagSocket()
{
    if (g_diagFd < 0) {
        g_diagFd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        // The kernel answers within the send; the limit is against an answer that never ends.
        timeval limit{1, 0};
        if (g_diagFd >= 0)
            ::setsockopt(g_diagFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    return g_diagFd;
}

// Asks the diagnostics about the family's UDP sockets in every state, bound and connected
// alike as the text tables list them: a dump of those id matches, or the one socket id
// names. The question's sequence number, 0 when it could not be sent.
unsigned AskDiag(int fd, int family, bool dump, const inet_diag_sockid& id)
{
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    if (++g_diagSequence == 0)
        ++g_diagSequence;
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
    ask.header.nlmsg_seq = g_diagSequence;
    ask.request.sdiag_family = (unsigned char)family;
    ask.request.sdiag_protocol = IPPROTO_UDP;
    ask.request.idiag_states = ~0u;
    ask.request.id = id;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) != (ssize_t)sizeof ask)
        return 0;
    return ask.header.nlmsg_seq;
}

// Appends the owners of one family's UDP sockets bound at port to one of b's addresses, as
// the kernel's socket diagnostics list them, and their names to sockets; false when it
// refused or its answer could not be read whole.
bool AddDiagOwners(const Bindings& b, UINT port, std::vector<unsigned>& owners, std::vector<platform::UdpSocketId>& sockets)
{
    const int fd = DiagSocket();
    if (fd < 0)
        return false;
    inet_diag_sockid id{};
    // The dump holds only the sockets at this local port.
    id.idiag_sport = htons((uint16_t)port);
    const unsigned sequence = AskDiag(fd, b.family, true, id);
    if (!sequence)
        return false;
    alignas(nlmsghdr) static char answer[32768];
    for (;;) {
        ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        int left = (int)n;
        for (auto* h = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
            if (h->nlmsg_seq != sequence)
                continue;
            // A dump that failed (no UDP diagnostics in the kernel) ends with its error.
            if (h->nlmsg_type == NLMSG_DONE)
                return h->nlmsg_len < NLMSG_LENGTH(sizeof(int)) || *static_cast<const int*>(NLMSG_DATA(h)) >= 0;
            if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return false;
            const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            if (socket->idiag_family == b.family && ntohs(socket->id.idiag_sport) == port
                && Matches(b, socket->id.idiag_src)) {
                owners.push_back(socket->idiag_uid);
                sockets.push_back(SocketId(socket->id));
            }
        }
    }
}

// From now on the text tables: the kernel refused the diagnostics.
void RefuseDiag()
{
    if (g_diagFd >= 0)
        ::close(g_diagFd);
    g_diagFd = -1;
    g_diagRefused = true;
}

// The owners and the sockets' names from the diagnostics of both families; false when the
// kernel refused them, and both are as they were.
bool AddDiagOwners(const Bindings& v4, const Bindings& v6, UINT port, std::vector<unsigned>& owners,
                   std::vector<platform::UdpSocketId>& sockets)
{
    std::lock_guard<std::mutex> lock(g_diagMutex);
    if (g_diagRefused || g_textTablesOnly)
        return false;
    const size_t before = owners.size();
    if (AddDiagOwners(v4, port, owners, sockets) && AddDiagOwners(v6, port, owners, sockets)) {
        g_diagAnswered = true;
        return true;
    }
    owners.resize(before);
    sockets.clear();
    RefuseDiag();
    return false;
}

// Asks for the socket a datagram to addr:port would reach, and where socket is not 0,
// whether it is that one.
platform::UdpPortHolder AskHolder(const in_addr& addr, UINT port, platform::UdpSocketId socket)
{
    std::lock_guard<std::mutex> lock(g_diagMutex);
    if (g_diagRefused || g_textTablesOnly)
        return platform::UdpPortHolder::CannotTell;
    if (!g_diagAnswered) {
        std::vector<unsigned> owners;
        std::vector<platform::UdpSocketId> sockets;
        if (!AddDiagOwners(BindingsFor(AF_INET, addr), port, owners, sockets)) {
            RefuseDiag();
            return platform::UdpPortHolder::CannotTell;
        }
        g_diagAnswered = true;
    }
    const int fd = DiagSocket();
    if (fd < 0)
        return platform::UdpPortHolder::CannotTell;
    // The kernel reads the request's source as the datagram's destination and the other way
    // round. The datagram's sender: any peer suits a socket that is not connected.
    inet_diag_sockid id{};
    std::memcpy(id.idiag_dst, &addr, sizeof addr);
    id.idiag_dport = htons((uint16_t)port);
    std::memcpy(id.idiag_src, &addr, sizeof addr);
    // With a socket's name the kernel answers ESTALE when another socket is found.
    id.idiag_cookie[0] = socket ? (uint32_t)socket : INET_DIAG_NOCOOKIE;
    id.idiag_cookie[1] = socket ? (uint32_t)(socket >> 32) : INET_DIAG_NOCOOKIE;
    // No dump: the kernel looks the one socket up as it would for a datagram, a socket
    // bound to every address and an IPv6 one that takes IPv4 included, and answers with it
    // or with an error.
    const unsigned sequence = AskDiag(fd, AF_INET, false, id);
    if (!sequence)
        return platform::UdpPortHolder::CannotTell;
    alignas(nlmsghdr) static char answer[8192];
    for (;;) {
        ssize_t n = ::recv(fd, answer, sizeof answer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return platform::UdpPortHolder::CannotTell;
        int left = (int)n;
        for (auto* h = reinterpret_cast<nlmsghdr*>(answer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
            // An answer to an earlier question that was given up on.
            if (h->nlmsg_seq != sequence)
                continue;
            if (h->nlmsg_type == NLMSG_ERROR) {
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
                    return platform::UdpPortHolder::CannotTell;
                const int error = -static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
                if (error == ENOENT || error == ESTALE)
                    return platform::UdpPortHolder::NotHeld;
                return platform::UdpPortHolder::CannotTell;
            }
            if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                return platform::UdpPortHolder::CannotTell;
            const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            return !socket || SocketId(found->id) == socket ? platform::UdpPortHolder::Held
                                                             : platform::UdpPortHolder::NotHeld;
        }
    }
}

} // namespace

namespace platform {

UdpPortLook LookAtUdpPort(const char* dotted, UINT port)
{
    UdpPortLook look;
    in_addr addr{};
    if (!dotted || inet_pton(AF_INET, dotted, &addr) != 1 || port == 0 || port > 0xffff)
        return look;
    // A socket bound to every address sends from each of them; an IPv6 socket sends IPv4
    // from the any address or from the IPv4 address mapped into IPv6.
    const Bindings v4 = BindingsFor(AF_INET, addr), v6 = BindingsFor(AF_INET6, addr);
    std::vector<UdpSocketId> sockets;
    if (AddDiagOwners(v4, v6, port, look.owners, sockets)) {
        if (sockets.size() == 1)
            look.socket = sockets[0];
    } else {
        AddTableOwners("/proc/net/udp", v4, port, look.owners);
        AddTableOwners("/proc/net/udp6", v6, port, look.owners);
    }
    return look;
}

std::vector<unsigned> UdpSocketOwners(const char* dotted, UINT port)
{
    return LookAtUdpPort(dotted, port).owners;
}

UdpPortHolder HolderOfUdpPort(const char* dotted, UINT port, UdpSocketId socket)
{
    in_addr addr{};
    if (!dotted || inet_pton(AF_INET, dotted, &addr) != 1 || port == 0 || port > 0xffff)
        return UdpPortHolder::CannotTell;
    return AskHolder(addr, port, socket);
}

bool IsOwnUserUdpSocket(const char* dotted, UINT port)
{
    return IsOwnUserUdpSocket(dotted, port, nullptr);
}

bool IsOwnUserUdpSocket(const char* dotted, UINT port, UdpSocketId* socket)
{
    UdpPortLook look = LookAtUdpPort(dotted, port);
    if (socket)
        *socket = 0;
    if (look.owners.empty())
        return false;
    const unsigned own = (unsigned)geteuid();
    for (unsigned uid : look.owners)
        if (uid != own)
            return false;
    if (socket)
        *socket = look.socket;
    return true;
}

void SetUdpOwnersFromTextTables(bool on)
{
    std::lock_guard<std::mutex> lock(g_diagMutex);
    g_textTablesOnly = on;
}

} // namespace platform
