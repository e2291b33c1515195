// Whose program sent a datagram from this machine: the users that own the local UDP sockets
// at its port, asked of the kernel's socket diagnostics (a netlink dump of the sockets at
// that port), or read from its text tables (/proc/net/udp and udp6) where it refuses them.
// The text tables list every UDP socket of the machine and are formatted afresh for each
// read, which cost a relaying program more than the datagram it checked.
//
// Every socket at the port counts, whatever address it is bound to and of either family: a
// socket may send from any address of the machine that it names in the datagram's control
// data (IP_PKTINFO, or IPV6_PKTINFO with an IPv4 address mapped into IPv6), so a datagram
// from address:port may come from any socket that holds the port anywhere.
//
// Whether a port still reaches a socket of this user (a child program registered at it) is
// asked for the one socket a datagram sent there reaches (HolderOfUdpPort), one look-up in
// the kernel's hash, where a dump walks all of it.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "afxsockuser.h"

namespace {

// Appends the owners of the sockets of one of the kernel's text tables bound at port.
void AddTableOwners(const char* table, UINT port, std::vector<unsigned>& owners)
{
    FILE* f = std::fopen(table, "re");
    if (!f)
        return;
    char line[512];
    // The first line names the columns.
    bool header = true;
    while (std::fgets(line, sizeof line, f)) {
        if (header) {
            header = false;
            continue;
        }
        unsigned localPort = 0, uid = 0;
        //   sl  local_address rem_address   st tx_queue:rx_queue tr:tm->when retrnsmt   uid
        if (std::sscanf(line, " %*u: %*[0-9A-Fa-f]:%X %*s %*s %*s %*s %*s %u", &localPort, &uid) != 2)
            continue;
        if (localPort == port)
            owners.push_back(uid);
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

// A question to the diagnostics about the family's UDP sockets in every state, bound and
// connected alike as the text tables list them: a dump of those id matches, or the one
// socket id names.
struct DiagQuestion {
    nlmsghdr header;
    inet_diag_req_v2 request;
};

DiagQuestion Question(int family, bool dump, const inet_diag_sockid& id)
{
    DiagQuestion ask{};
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
    return ask;
}

// Sends count questions in one message: the kernel answers each in turn within the send.
bool Ask(int fd, const DiagQuestion* questions, size_t count)
{
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const ssize_t length = (ssize_t)(count * sizeof *questions);
    return ::sendto(fd, questions, (size_t)length, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == length;
}

// The messages of the answers waiting, one read each, in as few calls as the kernel allows:
// a dump that found sockets ends in a message of its own, made as the one before is read.
// The buffers are as large as any message the kernel makes for a reader of this size.
constexpr int kAnswerReads = 3;
constexpr size_t kAnswerSize = 8192;
alignas(nlmsghdr) char g_answers[kAnswerReads][kAnswerSize];

// Reads what is waiting (at least one message); the messages' lengths in lengths, their
// count returned, 0 on failure.
int ReadAnswers(int fd, int* lengths)
{
    mmsghdr reads[kAnswerReads]{};
    iovec parts[kAnswerReads];
    for (int i = 0; i < kAnswerReads; i++) {
        parts[i] = {g_answers[i], kAnswerSize};
        reads[i].msg_hdr.msg_iov = &parts[i];
        reads[i].msg_hdr.msg_iovlen = 1;
    }
    int got;
    do
        got = ::recvmmsg(fd, reads, kAnswerReads, MSG_WAITFORONE, nullptr);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return 0;
    for (int i = 0; i < got; i++) {
        // Cut short: sockets may be missing from it.
        if (reads[i].msg_hdr.msg_flags & MSG_TRUNC)
            return 0;
        lengths[i] = (int)reads[i].msg_len;
    }
    return got;
}

// Appends the owners of every UDP socket of both families whose local port is port, as
// the kernel's socket diagnostics list them; false when it refused or its answer could not
// be read whole. Both dumps go in one message, the IPv6 one first: it mostly finds nothing,
// and a dump that finds nothing has ended within the send, where one that found sockets is
// still under way and the kernel refuses a second (EBUSY) until it ends: then the IPv4 one
// is asked again after it.
bool AddDiagOwners(UINT port, std::vector<unsigned>& owners)
{
    const int fd = DiagSocket();
    if (fd < 0)
        return false;
    inet_diag_sockid id{};
    // The dumps hold only the sockets at this local port.
    id.idiag_sport = htons((uint16_t)port);
    DiagQuestion questions[2] = {Question(AF_INET6, true, id), Question(AF_INET, true, id)};
    if (!Ask(fd, questions, 2))
        return false;
    bool ended[2] = {false, false};
    bool askAgain = false;
    while (!ended[0] || !ended[1]) {
        int lengths[kAnswerReads];
        const int got = ReadAnswers(fd, lengths);
        if (got == 0)
            return false;
        for (int read = 0; read < got; read++) {
            int left = lengths[read];
            for (auto* h = reinterpret_cast<nlmsghdr*>(g_answers[read]); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                // An answer to an earlier question that was given up on.
                const int which = h->nlmsg_seq == questions[0].header.nlmsg_seq ? 0
                    : h->nlmsg_seq == questions[1].header.nlmsg_seq             ? 1
                                                                                : -1;
                if (which < 0 || ended[which])
                    continue;
                if (h->nlmsg_type == NLMSG_ERROR) {
                    if (which == 1 && h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))
                        && static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error == -EBUSY) {
                        askAgain = true;
                        ended[1] = true;
                        continue;
                    }
                    return false;
                }
                // A dump that failed (no UDP diagnostics in the kernel) ends with its error.
                if (h->nlmsg_type == NLMSG_DONE) {
                    if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(int)) && *static_cast<const int*>(NLMSG_DATA(h)) < 0)
                        return false;
                    ended[which] = true;
                    continue;
                }
                if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                    return false;
                const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (ntohs(socket->id.idiag_sport) == port)
                    owners.push_back(socket->idiag_uid);
            }
        }
        if (askAgain && ended[0]) {
            askAgain = false;
            questions[1] = Question(AF_INET, true, id);
            if (!Ask(fd, &questions[1], 1))
                return false;
            ended[1] = false;
        }
    }
    return true;
}

// From now on the text tables: the kernel refused the diagnostics.
void RefuseDiag()
{
    if (g_diagFd >= 0)
        ::close(g_diagFd);
    g_diagFd = -1;
    g_diagRefused = true;
}

// The owners from the diagnostics; false when the kernel refused them, and owners is as it
// was.
bool AddDiagOwners(UINT port, std::vector<unsigned>& owners, bool lockTaken)
{
    std::unique_lock<std::mutex> lock(g_diagMutex, std::defer_lock);
    if (!lockTaken)
        lock.lock();
    if (g_diagRefused || g_textTablesOnly)
        return false;
    const size_t before = owners.size();
    if (AddDiagOwners(port, owners)) {
        g_diagAnswered = true;
        return true;
    }
    owners.resize(before);
    RefuseDiag();
    return false;
}

// Asks for the socket a datagram to addr:port would reach, and whose it is.
platform::UdpPortHolder AskHolder(const in_addr& addr, UINT port)
{
    std::lock_guard<std::mutex> lock(g_diagMutex);
    if (g_diagRefused || g_textTablesOnly)
        return platform::UdpPortHolder::CannotTell;
    if (!g_diagAnswered) {
        std::vector<unsigned> owners;
        if (!AddDiagOwners(port, owners, true))
            return platform::UdpPortHolder::CannotTell;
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
    id.idiag_cookie[0] = id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    // No dump: the kernel looks the one socket up as it would for a datagram, a socket
    // bound to every address and an IPv6 one that takes IPv4 included, and answers with it
    // or with an error.
    const DiagQuestion question = Question(AF_INET, false, id);
    if (!Ask(fd, &question, 1))
        return platform::UdpPortHolder::CannotTell;
    for (;;) {
        int lengths[kAnswerReads];
        const int got = ReadAnswers(fd, lengths);
        if (got == 0)
            return platform::UdpPortHolder::CannotTell;
        for (int read = 0; read < got; read++) {
            int left = lengths[read];
            for (auto* h = reinterpret_cast<nlmsghdr*>(g_answers[read]); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                // An answer to an earlier question that was given up on.
                if (h->nlmsg_seq != question.header.nlmsg_seq)
                    continue;
                if (h->nlmsg_type == NLMSG_ERROR) {
                    if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
                        return platform::UdpPortHolder::CannotTell;
                    const int error = -static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
                    return error == ENOENT ? platform::UdpPortHolder::NotHeld : platform::UdpPortHolder::CannotTell;
                }
                if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                    return platform::UdpPortHolder::CannotTell;
                const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                return found->idiag_uid == (unsigned)geteuid() ? platform::UdpPortHolder::OwnUser
                                                                : platform::UdpPortHolder::OtherUser;
            }
        }
    }
}

// A UDP port of an IPv4 address given as dotted text; false for anything else.
bool ReadAddressAndPort(const char* dotted, UINT port, in_addr& addr)
{
    return dotted && inet_pton(AF_INET, dotted, &addr) == 1 && port != 0 && port <= 0xffff;
}

} // namespace

namespace platform {

std::vector<unsigned> UdpSocketOwners(const char* dotted, UINT port)
{
    std::vector<unsigned> owners;
    in_addr addr{};
    if (!ReadAddressAndPort(dotted, port, addr))
        return owners;
    if (!AddDiagOwners(port, owners, false)) {
        AddTableOwners("/proc/net/udp", port, owners);
        AddTableOwners("/proc/net/udp6", port, owners);
    }
    return owners;
}

UdpPortHolder HolderOfUdpPort(const char* dotted, UINT port)
{
    in_addr addr{};
    if (!ReadAddressAndPort(dotted, port, addr))
        return UdpPortHolder::CannotTell;
    return AskHolder(addr, port);
}

bool IsOwnUserUdpSocket(const char* dotted, UINT port)
{
    const std::vector<unsigned> owners = UdpSocketOwners(dotted, port);
    if (owners.empty())
        return false;
    const unsigned own = (unsigned)geteuid();
    for (unsigned uid : owners)
        if (uid != own)
            return false;
    return true;
}

void SetUdpOwnersFromTextTables(bool on)
{
    std::lock_guard<std::mutex> lock(g_diagMutex);
    g_textTablesOnly = on;
}

} // namespace platform
