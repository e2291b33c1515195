// The main client under load, side by side with plain baselines in one run:
//  - presence polls answered per second: a peer on the server's address asks the signed-in
//    main client "Are_You_Online_uID?1" and counts its "CS_is_Online__Tel1__" answers,
//    against the same peer and datagrams with a plain UDP echo program (goal: at least 0.5);
//  - resident memory of the main client after sign-in against a bare Qt dialog program's
//    (goal: at most 1.5).
//  - the periods of the main window's 70 ms tick machine, watched in the stand-in's log while
//    the client is otherwise idle: the keep-alive pair every 300 ticks (21 s) and the
//    leave-word poll every 900 ticks (63 s; the first leaves 30 ticks after the start), against
//    those bounds (goal: within 5 %). A tick that comes late, or one the event loop drops,
//    shows as a longer period. This part takes about 65 s; --no-timers leaves it out.
// Prints the figures and ratios; asserts nothing. Needs root (UDP ports 80 to 83).
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "benchsupport.h"

namespace {

using bench::Median;
using bench::Seconds;
using Clock = std::chrono::steady_clock;

constexpr int kPolls = 100000;
constexpr int kInFlight = 32;
constexpr int kRounds = 3;
constexpr int kEchoPort = 7000;
const char kMember[] = "100001";

// A datagram socket of the bench on address, any port.
int OpenSocket(const std::string& address)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return -1;
    return fd;
}

// Sends kPolls questions to address:port, never more than kInFlight unanswered, and counts
// the answers that begin with answerCode; answers per second (0 when they stopped coming).
double AnswersPerSecond(int fd, const std::string& address, int port, const std::string& question,
                        const std::string& answerCode)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    char buf[10000];
    // Whatever an earlier round left behind is not counted.
    while (recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
    int sent = 0, answered = 0;
    auto start = Clock::now();
    while (answered < kPolls) {
        while (sent < kPolls && sent - answered < kInFlight) {
            sendto(fd, question.data(), question.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            sent++;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            return 0;
        ssize_t n;
        while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            if ((size_t)n >= answerCode.size() && std::memcmp(buf, answerCode.data(), answerCode.size()) == 0)
                answered++;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return kPolls / seconds;
}

// The resident set of a process in KiB (0 when it cannot be read).
long ResidentKiB(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

size_t Count(harness::Harness& h, const std::string& code)
{
    size_t n = 0;
    for (const platform::json::Value& line : h.ServerLogLines())
        n += line["dir"].AsString() == "in" && line["code"].AsString() == code;
    return n;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The periods of the hub's timed datagrams to the server, from the moments they show in the
// stand-in's log (looked at every 10 ms): the keep-alive's first of a pair (port 80) and the
// leave-word poll. Watches until two polls and three keep-alives have come or timeoutS
// passed; the medians of the intervals seen, -1 where fewer than two came.
struct Periods {
    double keepAlive = -1;
    double poll = -1;
};

Periods WatchTimedDatagrams(harness::Harness& h, double timeoutS)
{
    std::vector<double> keepAlives, polls;
    size_t seenKeepAlive = 0, seenPoll = 0;
    auto start = Clock::now();
    while ((polls.size() < 2 || keepAlives.size() < 3) && Seconds(start) < timeoutS) {
        size_t keepAlive = 0, poll = 0;
        for (const platform::json::Value& line : h.ServerLogLines()) {
            if (line["dir"].AsString() != "in")
                continue;
            const std::string code = line["code"].AsString();
            keepAlive += code == "My_Ipadd_Change_____" && line["local_port"].AsInt() == 80;
            poll += code == "if_have_leave_word__";
        }
        double now = Seconds(start);
        if (keepAlive > seenKeepAlive)
            keepAlives.push_back(now);
        if (poll > seenPoll)
            polls.push_back(now);
        seenKeepAlive = keepAlive;
        seenPoll = poll;
        usleep(10 * 1000);
    }
    auto period = [](const std::vector<double>& at) {
        std::vector<double> intervals;
        for (size_t i = 1; i < at.size(); i++)
            intervals.push_back(at[i] - at[i - 1]);
        return intervals.empty() ? -1.0 : Median(intervals);
    };
    return {period(keepAlives), period(polls)};
}

bool TraceHas(const std::string& path, const char* event)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find(event) != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    bool timers = !(argc > 1 && std::strcmp(argv[1], "--no-timers") == 0);
    bench::Rows(timers ? 4 : 2);
    harness::Harness h;
    std::string machine = h.NewMachineAddress();
    WriteFile(h.ProgramFolder() + "hoskandel.ini", std::string(20, '0'));
    // An empty card-slot file: without one the main window stops at a box before its timer runs.
    WriteFile(h.ProgramFolder() + "ps_data.ini", "");
    WriteFile(h.ProgramFolder() + "my_data.ini", std::string("bench]]]]]]]]]]]]") + kMember + "]]]]" + harness::kServerHost
                                                     + "]]]]]]" + machine + "]]]]]]/1/]]");
    if (!h.StartStandin({machine + "=" + kMember})) {
        std::fprintf(stderr, "the stand-in did not start (ports 80 to 83 need root)\n");
        return 1;
    }
    int client = h.Start("Vornasil", machine);
    // Signed in and online: the announcement went to both of the server's ports.
    if (!client || !harness::WaitFor([&] { return Count(h, "Ipadd_Login_Change__") >= 2; }, 20000)) {
        std::fprintf(stderr, "the main client did not sign in\n");
        return 1;
    }
    // The tick machine's periods are watched from the start, and the polls wait for them, so
    // nothing but the memory figure's bare dialog runs beside the client meanwhile.
    Periods periods;
    std::thread watcher;
    if (timers)
        watcher = std::thread([&] { periods = WatchTimedDatagrams(h, 75); });

    std::string echoAddress = h.NewMachineAddress();
    int echo = h.Start("bench_udp_echo", echoAddress, {echoAddress, std::to_string(kEchoPort)});

    std::string bareTrace = h.Root() + "bare.jsonl";
    int bare = h.Start("bench_bare_qt", h.NewMachineAddress(), {}, {{"VORNASIL_TRACE", bareTrace}});
    harness::WaitFor([&] { return TraceHas(bareTrace, "window_shown"); }, 20000);
    usleep(500 * 1000);
    long clientKiB = ResidentKiB(client);
    long bareKiB = ResidentKiB(bare);
    if (watcher.joinable())
        watcher.join();

    // The questions come from the server's address, as the main client accepts them only
    // from there; the answers go back to the asking port.
    int fd = OpenSocket(h.ServerAddress());
    if (fd < 0 || !echo) {
        std::fprintf(stderr, "the bench peer or the echo program could not start\n");
        return 1;
    }
    std::string question = std::string("Are_You_Online_uID?1") + kMember + "~@200001~@200001~@";
    std::vector<double> clientRates, echoRates;
    for (int round = 0; round < kRounds; round++) {
        clientRates.push_back(AnswersPerSecond(fd, machine, 80, question, "CS_is_Online__Tel1__"));
        echoRates.push_back(AnswersPerSecond(fd, echoAddress, kEchoPort, question, "Are_You_Online_uID?1"));
    }
    close(fd);

    double clientRate = Median(clientRates), echoRate = Median(echoRates);
    std::printf("presence polls answered per second, median of %d rounds of %d (%d in flight)\n", kRounds, kPolls,
                kInFlight);
    std::printf("  main client     %10.0f /s\n", clientRate);
    std::printf("  plain UDP echo  %10.0f /s\n", echoRate);
    std::printf("  ratio           %10.2f (goal: at least 0.5)\n", echoRate > 0 ? clientRate / echoRate : 0.0);
    std::printf("resident memory\n");
    std::printf("  main client after sign-in %8ld KiB\n", clientKiB);
    std::printf("  bare Qt dialog            %8ld KiB\n", bareKiB);
    std::printf("  ratio                     %8.2f (goal: at most 1.5)\n",
                bareKiB > 0 ? (double)clientKiB / (double)bareKiB : 0.0);
    if (timers) {
        std::printf("periods of the main window's 70 ms tick machine (goal: within 5 %% of the ticks' bound)\n");
        std::printf("  keep-alive        %8.2f s, bound 21.00 s (300 ticks)\n", periods.keepAlive);
        std::printf("  leave-word poll   %8.2f s, bound 63.00 s (900 ticks)\n", periods.poll);
    }
    bench::Row("presence polls answered per second, main client", bench::Value(clientRate, 0, "/s"),
               bench::Value(echoRate, 0, "/s"), "plain UDP echo", bench::Ratio(clientRate, echoRate), ">= 0.5");
    bench::Row("resident memory after sign-in, main client", bench::Value((double)clientKiB, 0, "KiB"),
               bench::Value((double)bareKiB, 0, "KiB"), "bare Qt dialog", bench::Ratio(clientKiB, bareKiB),
               "<= 1.5");
    if (timers) {
        bench::Row("keep-alive period, main client", bench::Value(periods.keepAlive, 2, "s"), "21.00 s",
                   "300 ticks of 70 ms", bench::Ratio(periods.keepAlive, 21.0), "0.95..1.05");
        bench::Row("leave-word poll period, main client", bench::Value(periods.poll, 2, "s"), "63.00 s",
                   "900 ticks of 70 ms", bench::Ratio(periods.poll, 63.0), "0.95..1.05");
    }
    return 0;
}
