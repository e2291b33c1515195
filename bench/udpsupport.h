// The plain UDP shapes the benchmarks' baselines and drivers share: an address and port as
// the system's sockets take it, a datagram socket bound on loopback, one datagram sent,
// what is waiting taken, and the blocking receive loop of the baseline programs.
//
// It includes the system's socket headers, so a bench that also includes the layer's
// afxsock.h (through Harness.h) includes this first: afxsock.h leaves their definitions
// alone.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "benchsupport.h"

namespace bench {

// address (dotted) and port as a socket address in *out; false when the address is not
// a dotted IPv4 address.
inline bool SocketAddress(const std::string& address, int port, sockaddr_in* out)
{
    *out = sockaddr_in{};
    out->sin_family = AF_INET;
    out->sin_port = htons((uint16_t)port);
    return inet_pton(AF_INET, address.c_str(), &out->sin_addr) == 1;
}

// A datagram socket bound on address:port (0: any free port); -1 when it cannot be.
inline int OpenSocket(const std::string& address, int port = 0)
{
    sockaddr_in at;
    if (!SocketAddress(address, port, &at))
        return -1;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The port a socket is bound on (0 when it cannot be read).
inline int PortOf(int fd)
{
    sockaddr_in at{};
    socklen_t len = sizeof at;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len) != 0)
        return 0;
    return ntohs(at.sin_port);
}

// Sends length bytes as one datagram to `to`.
inline void SendTo(int fd, const char* data, size_t length, const sockaddr_in& to)
{
    sendto(fd, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

inline void SendTo(int fd, const std::string& text, const std::string& address, int port)
{
    sockaddr_in to;
    if (SocketAddress(address, port, &to))
        SendTo(fd, text.data(), text.size(), to);
}

// Takes every datagram waiting on fd without waiting for more.
inline void TakeWaiting(int fd)
{
    char buf[10100];
    while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
}

// One side of a rate of answered (or relayed) datagrams: `datagram` sent from the socket
// `from` to address:port, the answers beginning with `code` counted on `sink`.
struct RateSide {
    int from = -1;
    int sink = -1;
    std::string address;
    int port = 0;
    std::string datagram;
    std::string code;
};

// Puts the calling thread on the nth processor allowed (PinAllThreads' count); false when
// there are not that many or it could not be moved.
inline bool PinThisThread(int nth)
{
    cpu_set_t allowed = AllowedProcessors(), set;
    CPU_ZERO(&set);
    int seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &allowed) && seen++ == nth)
            CPU_SET(cpu, &set);
    return CPU_COUNT(&set) != 0 && sched_setaffinity(0, sizeof set, &set) == 0;
}

// One turn of RatesInTurns: n datagrams to a side, sent by the calling thread, never more
// than inFlight unanswered, and their answers counted by a thread of their own on the
// processor `counter` (-1: where the caller runs). Sending and counting each cost the bench
// less than answering costs the program, so the answering program sets the pace on either
// side; a bench that sent and counted on one processor spent about what a plain echo
// spends per datagram, and the plain side's rate then followed whichever of the two
// processors was the slower at the moment. The seconds from the first sending to the last
// answer, and the answers; a turn that loses answers ends once none came for a second,
// and that second counts.
inline std::pair<double, int> Turn(const RateSide& s, const sockaddr_in& to, int n, int inFlight, int counter)
{
    using Clock = std::chrono::steady_clock;
    if (n <= 0)
        return {0, 0};
    constexpr int kBatch = 64;
    std::atomic<int> arrived{0};
    std::atomic<bool> over{false};
    // Every change the sender may wait for (answers counted, the turn over) steps this on.
    std::atomic<unsigned> progress{0};
    std::atomic<bool> counting{false};
    Clock::time_point last{};
    std::thread count([&] {
        if (counter >= 0)
            PinThisThread(counter);
        // Only the code is looked at: the rest of a longer answer is cut off.
        const size_t width = std::max<size_t>(s.code.size(), 64);
        std::vector<char> bufs(kBatch * width);
        iovec iov[kBatch];
        mmsghdr msgs[kBatch];
        for (int k = 0; k < kBatch; k++) {
            iov[k] = {&bufs[k * width], width};
            msgs[k] = {};
            msgs[k].msg_hdr.msg_iov = &iov[k];
            msgs[k].msg_hdr.msg_iovlen = 1;
        }
        counting = true;
        counting.notify_one();
        int seen = 0;
        while (seen < n) {
            int got = recvmmsg(s.sink, msgs, kBatch, MSG_DONTWAIT, nullptr);
            if (got <= 0) {
                pollfd p{s.sink, POLLIN, 0};
                if (poll(&p, 1, 1000) <= 0) {
                    // Answers were lost: the turn's time runs to here, as the asker waited.
                    last = Clock::now();
                    break;
                }
                continue;
            }
            int matched = 0;
            for (int k = 0; k < got; k++)
                matched += msgs[k].msg_len >= s.code.size()
                    && std::memcmp(&bufs[k * width], s.code.data(), s.code.size()) == 0;
            if (matched > 0) {
                seen += matched;
                last = Clock::now();
                arrived.fetch_add(matched);
                progress.fetch_add(1);
                progress.notify_one();
            }
        }
        over = true;
        progress.fetch_add(1);
        progress.notify_one();
    });
    counting.wait(false);

    mmsghdr msgs[kBatch];
    iovec iov{const_cast<char*>(s.datagram.data()), s.datagram.size()};
    for (mmsghdr& m : msgs) {
        m = {};
        m.msg_hdr.msg_name = const_cast<sockaddr_in*>(&to);
        m.msg_hdr.msg_namelen = sizeof to;
        m.msg_hdr.msg_iov = &iov;
        m.msg_hdr.msg_iovlen = 1;
    }
    const auto from = Clock::now();
    int sent = 0;
    while (sent < n && !over) {
        const unsigned before = progress.load();
        const int room = std::min({n - sent, inFlight - (sent - arrived.load()), kBatch});
        if (room > 0) {
            int went = sendmmsg(s.from, msgs, (unsigned)room, 0);
            sent += went > 0 ? went : 0;
        } else {
            progress.wait(before);
        }
    }
    count.join();
    return {std::chrono::duration<double>(last - from).count(), arrived.load()};
}

// The rates per second of two sides measured in turns (Turn): `turn` datagrams to one side,
// all of them answered, then as many to the other, the first side first, until each has
// sent `total` (no pair of turns begun after `seconds`), never more than `inFlight`
// unanswered, the answers counted on the processor `counter`. Both thus meet the machine's
// other work of the same moments, where two sides measured one after the other, a second
// or more each, met a processor now free and now shared. A side's rate is what it answered
// over the time of its own turns. Negative for a side that answered nothing.
inline std::pair<double, double> RatesInTurns(const RateSide& first, const RateSide& second, int total, int turn,
                                              int inFlight, double seconds, int counter = -1)
{
    using Clock = std::chrono::steady_clock;
    const RateSide* sides[2] = {&first, &second};
    sockaddr_in to[2];
    for (int i = 0; i < 2; i++)
        SocketAddress(sides[i]->address, sides[i]->port, &to[i]);
    double spent[2] = {0, 0};
    long answered[2] = {0, 0};
    int sentAll[2] = {0, 0};
    const auto start = Clock::now();
    for (int i = 0; sentAll[1] < total; i ^= 1) {
        // Only between pairs of turns, so that both sides have as many.
        if (i == 0 && std::chrono::duration<double>(Clock::now() - start).count() > seconds)
            break;
        const RateSide& s = *sides[i];
        const int n = std::min(turn, total - sentAll[i]);
        TakeWaiting(s.sink);
        const auto [took, arrived] = Turn(s, to[i], n, inFlight, counter);
        spent[i] += took;
        answered[i] += arrived;
        sentAll[i] += n;
    }
    auto rate = [&](int i) { return answered[i] > 0 && spent[i] > 0 ? answered[i] / spent[i] : -1.0; };
    return {rate(0), rate(1)};
}

// Rounds of a program's rate against a plain program's, in turns (RatesInTurns): as each
// round begins, both answering programs go on the idlest processor, the bench's sending on
// the next and its counting on the third, as the machine's other work moves between
// processors from round to round; the side MeasureInRounds asks first goes first. One
// warm-up round comes first, not counted, so that neither's first round pays for pages and
// caches the other found warm. `pinned` ends false if a pin failed.
inline Rounds RateRoundsInTurns(int systemPid, const RateSide& system, int referencePid, const RateSide& reference,
                                int total, int turn, int inFlight, double seconds, const RoundRule& rule, bool& pinned)
{
    AllowedProcessors();
    pinned = true;
    int sides = 0;
    std::pair<double, double> round; // the system's rate and the reference's
    auto measure = [&](bool systemFirst) {
        if (sides++ % 2 != 0)
            return;
        const std::vector<int> idlest = ProcessorsByIdleness();
        pinned = idlest.size() >= 3 && PinAllThreads(systemPid, idlest[0]) && PinAllThreads(referencePid, idlest[0])
            && PinAllThreads(getpid(), idlest[1]) && pinned;
        round = RatesInTurns(systemFirst ? system : reference, systemFirst ? reference : system, total, turn, inFlight,
                             seconds, idlest.size() >= 3 ? idlest[2] : -1);
        if (!systemFirst)
            std::swap(round.first, round.second);
    };
    measure(true);
    sides = 0;
    return MeasureInRounds(
        [&] {
            measure(true);
            return round.first;
        },
        [&] {
            measure(false);
            return round.second;
        },
        rule);
}

// The largest datagram the baseline programs take (a file block and its head fit, with
// room to spare).
inline constexpr size_t kLargestDatagram = 10100;

// The baseline programs' loop: binds address:port (or says why not on standard error,
// with the program's name, and returns 1) and hands every datagram that arrives, from one
// blocking receive, to answer(fd, bytes, length, from). The bytes are writable and have
// room for one more past their end.
template <class Answer>
int ServeDatagrams(const char* program, const std::string& address, int port, Answer&& answer)
{
    int fd = OpenSocket(address, port);
    if (fd < 0) {
        std::string what = std::string(program) + ": bind";
        std::perror(what.c_str());
        return 1;
    }
    static char buf[kLargestDatagram + 1];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(fd, buf, kLargestDatagram, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            continue;
        answer(fd, buf, (size_t)n, from);
    }
}

} // namespace bench
