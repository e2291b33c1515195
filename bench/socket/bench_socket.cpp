// Measures how many datagrams per second a receiver takes in on loopback: through
// CAsyncSocket and the event loop (one datagram per read notification, as the programs
// read) against a plain blocking recvfrom loop. The same sender thread feeds both, with
// a bounded number of datagrams in flight so that none is lost and the receiver sets the
// pace. Prints the rates and their ratio.
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "afxloop.h"
#include "afxsock.h"
#include "benchsupport.h"

namespace {

constexpr int kDatagrams = 200000;
constexpr int kSize = 100;
constexpr int kInFlight = 64;
constexpr int kRounds = 3;
const char* const kAddress = "127.0.0.1";

// Sends kDatagrams datagrams of kSize bytes to port, never more than kInFlight ahead of
// what the receiver has counted.
void Send(UINT port, const std::atomic<int>& received, std::atomic<bool>& stop)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, kAddress, &to.sin_addr);
    char buf[kSize];
    std::memset(buf, 'x', sizeof buf);
    for (int i = 0; i < kDatagrams && !stop; ++i) {
        while (i - received.load(std::memory_order_acquire) >= kInFlight && !stop)
            sched_yield();
        sendto(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(fd);
}

struct Result {
    int received = 0;
    double seconds = 0;
    double Rate() const { return seconds > 0 ? received / seconds : 0; }
};

// The layer's receiver: reads one datagram per notification, as the programs do.
class CountingSocket : public CAsyncSocket {
public:
    void OnReceive(int) override
    {
        char buf[10000];
        CString from;
        UINT port = 0;
        if (ReceiveFrom(buf, sizeof buf, from, port) > 0)
            count.fetch_add(1, std::memory_order_release);
    }
    std::atomic<int> count{0};
};

Result RunLayer()
{
    CountingSocket s;
    if (!s.Create(0, SOCK_DGRAM, FD_READ, kAddress)) {
        std::fprintf(stderr, "layer socket: error %d\n", CAsyncSocket::GetLastError());
        std::exit(1);
    }
    CString name;
    UINT port = 0;
    s.GetSockName(name, port);
    std::atomic<bool> stop{false};
    double start = bench::Now();
    std::thread sender(Send, port, std::cref(s.count), std::ref(stop));
    platform::PumpUntil([&] { return s.count.load() >= kDatagrams; }, 60000);
    Result r{s.count.load(), bench::Now() - start};
    stop = true;
    sender.join();
    return r;
}

Result RunPlain()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, kAddress, &local.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("plain socket");
        std::exit(1);
    }
    socklen_t len = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    std::atomic<int> count{0};
    std::atomic<bool> stop{false};
    double start = bench::Now();
    std::thread sender(Send, ntohs(local.sin_port), std::cref(count), std::ref(stop));
    std::vector<char> buf(10000);
    while (count.load() < kDatagrams) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        if (recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen) <= 0)
            break;
        count.fetch_add(1, std::memory_order_release);
    }
    Result r{count.load(), bench::Now() - start};
    stop = true;
    sender.join();
    close(fd);
    return r;
}

} // namespace

int main()
{
    bench::Rows(1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureApplication();
    std::printf("%d datagrams of %d bytes on %s, at most %d in flight, best of %d rounds\n",
                kDatagrams, kSize, kAddress, kInFlight, kRounds);
    Result bestLayer, bestPlain;
    for (int round = 1; round <= kRounds; ++round) {
        Result layer = RunLayer();
        Result plain = RunPlain();
        std::printf("round %d: layer %d in %.3f s (%.0f/s), plain %d in %.3f s (%.0f/s)\n", round,
                    layer.received, layer.seconds, layer.Rate(), plain.received, plain.seconds, plain.Rate());
        if (layer.Rate() > bestLayer.Rate())
            bestLayer = layer;
        if (plain.Rate() > bestPlain.Rate())
            bestPlain = plain;
    }
    std::printf("CAsyncSocket + event loop: %.0f datagrams/s\n", bestLayer.Rate());
    std::printf("plain recvfrom loop:       %.0f datagrams/s\n", bestPlain.Rate());
    std::printf("ratio layer/plain: %.2f (goal >= 0.50)\n",
                bestPlain.Rate() > 0 ? bestLayer.Rate() / bestPlain.Rate() : 0.0);
    bench::Row("datagrams received per second, layer socket", bench::Value(bestLayer.Rate(), 0, "/s"),
               bench::Value(bestPlain.Rate(), 0, "/s"), "plain recvfrom loop",
               bench::Ratio(bestLayer.Rate(), bestPlain.Rate()), ">= 0.5");
    return 0;
}
