// Measures how many datagrams per second a receiver takes in on loopback: through
// CAsyncSocket and the event loop (one datagram per read notification, as the programs
// read) against a plain blocking recvfrom loop. A sender program of its own
// (bench_udp_sender) feeds both, as the other benchmarks' peers are processes of their own,
// with a bounded number of datagrams in flight so that none is lost and the receiver sets
// the pace: the receiver counts into a word shared with the sender. Each rate is taken from
// the first datagram to the last, so the sender's start stays out of it. Measured in
// rounds, one run of each receiver a round; prints the median rates, the median of the
// rounds' ratios and its spread.
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <fcntl.h>
#include <sys/mman.h>

#include "udpsupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "afxfile.h"
#include "afxloop.h"
#include "afxprocess.h"
#include "afxsock.h"
#include "benchsupport.h"

namespace {

constexpr int kDatagrams = 200000;
constexpr int kSize = 100;
constexpr int kInFlight = 64;
// A run takes about a third of a second: rounds until the median ratio settles.
const bench::RoundRule kRule{7, 21, 20, 0.02};
const char* const kAddress = "127.0.0.1";

// The words the receiver shares with the sender program: what it has counted, and a stop.
class SharedCount {
public:
    SharedCount()
    {
        m_path = (std::filesystem::temp_directory_path() / ("vornasil-bench-" + std::to_string(std::random_device{}())))
                     .string();
        int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ftruncate(fd, 8) != 0) {
            std::perror("shared count");
            std::exit(1);
        }
        m_words = static_cast<int*>(mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        close(fd);
        if (m_words == MAP_FAILED) {
            std::perror("shared count");
            std::exit(1);
        }
    }
    ~SharedCount()
    {
        munmap(m_words, 8);
        unlink(m_path.c_str());
    }
    SharedCount(const SharedCount&) = delete;
    SharedCount& operator=(const SharedCount&) = delete;

    const std::string& Path() const { return m_path; }
    std::atomic_ref<int> Received() { return std::atomic_ref<int>(m_words[0]); }
    std::atomic_ref<int> Stop() { return std::atomic_ref<int>(m_words[1]); }

private:
    std::string m_path;
    int* m_words = nullptr;
};

struct Result {
    int received = 0;
    double seconds = 0; // from the first datagram to the last
    double Rate() const { return seconds > 0 ? (received - 1) / seconds : 0; }
};

// Where a run's two parties go: the receiving thread on the idlest processor of the moment
// and the sender program on the next, the same for the layer and the plain loop. Left to the
// scheduler, the two met on one processor in some runs and not in others, and a round's ratio
// lay anywhere from 0.76 to 1.62 in one run of the benchmark. Pins the calling thread and
// answers the sender's processor (-1: anywhere).
int PlaceThisRun()
{
    const std::vector<int> idlest = bench::ProcessorsByIdleness(0.1);
    return idlest.size() >= 2 && bench::PinThisThread(idlest[0]) ? idlest[1] : -1;
}

// The sender program, started on port's receiver on the processor `at` (-1: anywhere); the
// count starts at zero.
class Sender {
public:
    Sender(SharedCount& count, UINT port, int at)
    {
        count.Received().store(0);
        count.Stop().store(0);
        std::string program = std::string((const char*)AfxGetProgramFolder()) + "bench_udp_sender";
        if (!m_process.Start(program, {kAddress, std::to_string(port), std::to_string(kDatagrams),
                                       std::to_string(kSize), std::to_string(kInFlight), count.Path()})) {
            std::fprintf(stderr, "%s did not start\n", program.c_str());
            std::exit(1);
        }
        if (at >= 0)
            bench::PinAllThreads(m_process.Pid(), at);
        m_count = &count;
    }
    ~Sender()
    {
        m_count->Stop().store(1);
        if (!m_process.Wait(5000))
            m_process.Kill();
    }

private:
    platform::Process m_process;
    SharedCount* m_count = nullptr;
};

// The layer's receiver: reads one datagram per notification, as the programs do.
class CountingSocket : public CAsyncSocket {
public:
    explicit CountingSocket(SharedCount& count) : m_count(count) {}
    void OnReceive(int) override
    {
        char buf[10000];
        CString from;
        UINT port = 0;
        if (ReceiveFrom(buf, sizeof buf, from, port) > 0) {
            if (m_count.Received().load(std::memory_order_relaxed) == 0)
                first = bench::Now();
            last = bench::Now();
            m_count.Received().fetch_add(1, std::memory_order_release);
        }
    }
    double first = 0, last = 0;

private:
    SharedCount& m_count;
};

Result RunLayer(SharedCount& count)
{
    CountingSocket s(count);
    if (!s.Create(0, SOCK_DGRAM, FD_READ, kAddress)) {
        std::fprintf(stderr, "layer socket: error %d\n", CAsyncSocket::GetLastError());
        std::exit(1);
    }
    CString name;
    UINT port = 0;
    s.GetSockName(name, port);
    Sender sender(count, port, PlaceThisRun());
    platform::PumpUntil([&] { return count.Received().load() >= kDatagrams; }, 60000);
    return Result{count.Received().load(), s.last - s.first};
}

Result RunPlain(SharedCount& count)
{
    int fd = bench::OpenSocket(kAddress);
    if (fd < 0) {
        std::perror("plain socket");
        std::exit(1);
    }
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    Sender sender(count, (UINT)bench::PortOf(fd), PlaceThisRun());
    std::vector<char> buf(10000);
    double first = 0, last = 0;
    while (count.Received().load(std::memory_order_relaxed) < kDatagrams) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        if (recvfrom(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen) <= 0)
            break;
        if (count.Received().load(std::memory_order_relaxed) == 0)
            first = bench::Now();
        last = bench::Now();
        count.Received().fetch_add(1, std::memory_order_release);
    }
    close(fd);
    return Result{count.Received().load(), last - first};
}

} // namespace

int main()
{
    bench::Rows(1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureApplication();
    std::printf("%d datagrams of %d bytes on %s from a sender program, at most %d in flight, in rounds\n",
                kDatagrams, kSize, kAddress, kInFlight);
    SharedCount count;
    int round = 0;
    Result layer, plain;
    // A run that lost datagrams does not count (not measured).
    auto rate = [](const Result& r) { return r.received >= kDatagrams ? r.Rate() : -1.0; };
    auto report = [&] {
        if (layer.received > 0 && plain.received > 0) {
            std::printf("round %d: layer %d in %.3f s (%.0f/s), plain %d in %.3f s (%.0f/s)\n", ++round,
                        layer.received, layer.seconds, layer.Rate(), plain.received, plain.seconds, plain.Rate());
            layer = plain = Result{};
        }
    };
    bench::Rounds r = bench::MeasureInRounds(
        [&] {
            layer = RunLayer(count);
            double v = rate(layer);
            report();
            return v;
        },
        [&] {
            plain = RunPlain(count);
            double v = rate(plain);
            report();
            return v;
        },
        kRule);
    bench::PinAllThreads(getpid(), -1);
    std::printf("CAsyncSocket + event loop: %.0f datagrams/s (median)\n", r.System());
    std::printf("plain recvfrom loop:       %.0f datagrams/s (median)\n", r.Reference());
    std::printf("ratio layer/plain: %.2f, rounds %s (goal >= 0.50)\n", r.Ratio(), r.Spread().c_str());
    bench::Row("datagrams received per second, layer socket", r, 0, "/s", "plain recvfrom loop", ">= 0.5");
    return 0;
}
