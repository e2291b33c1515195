// The main client under load, side by side with plain baselines in one run, each figure with
// a goal measured in rounds, the system and its reference alternately (bench::MeasureInRounds):
//  - presence polls answered per second: a peer on the server's address asks the signed-in
//    main client "Are_You_Online_uID?1" and counts its "CS_is_Online__Tel1__" answers,
//    against the same peer and datagrams with a plain UDP echo program, a round being one
//    run of polls at each (goal: at least 0.5);
//  - resident memory of the main client after sign-in against a bare Qt dialog program's
//    after its window shows, a round being one start of each (goal: at most 1.5);
//  - the periods of the main window's 70 ms tick machine, watched in the stand-in's log while
//    the client is otherwise idle: the keep-alive pair every 300 ticks (21 s) and the
//    leave-word poll every 900 ticks (63 s; the first leaves 30 ticks after the start), against
//    those bounds (goal: within 5 %). A tick that comes late, or one the event loop drops,
//    shows as a longer period. This part takes about 65 s; --no-timers leaves it out.
//  - the client idle for 60 s of that watch, against the bare dialog idle the same minute:
//    processor time (the run time of all threads, from /proc/<pid>/task/*/schedstat) as a
//    share of the minute, wake-ups per second (voluntary and involuntary context switches
//    of all threads) and resident memory at its end. No goal: rows to follow.
//  - a double-click on a search result to the card centre's window shown, against a bare
//    dialog's start to its window shown, the bare dialog showing the centre's card and
//    contact texts in the same face, sizes and places, a round being one of each (goal: at
//    most 1.2).
// Prints the figures and ratios; asserts nothing. Needs root (UDP ports 80 to 83).
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <poll.h>

#include "udpsupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "benchsupport.h"

namespace {

using bench::Median;
using bench::OpenSocket;
using bench::Seconds;
using Clock = std::chrono::steady_clock;

constexpr int kPolls = 100000;
// A presence round: kPolls to each side in turns of kTurn, kInFlight at most unanswered, over
// kPollSeconds at most. The echo answers a poll in about 6 us: 64 unanswered keep it busy
// for some 400 us, longer than the bench's counting takes to wake its sending on a busy
// machine, so that neither answering program waits for the next poll.
constexpr int kTurn = 2000;
constexpr int kInFlight = 64;
constexpr double kPollSeconds = 5;
constexpr int kEchoPort = 7000;
// How long a program is left after its milestone (signed in, window shown) before its
// resident memory is read.
constexpr useconds_t kSettleMicros = 500 * 1000;
const char kMember[] = "100001";

// The resident set of a process in KiB (0 when it cannot be read).
long ResidentKiB(int pid)
{
    return bench::StatusKiB(pid, "VmRSS:");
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

// A process's use over an idle stretch.
struct Idle {
    double cpuPercent = -1;
    double wakeUpsPerSecond = -1;
    long residentKiB = -1;
};

Idle IdleBetween(const bench::Usage& from, const bench::Usage& to, double seconds, int pid)
{
    return {100 * (to.seconds - from.seconds) / seconds, (double)(to.switches - from.switches) / seconds,
            ResidentKiB(pid)};
}

// The bytes a file holds past offset.
std::string TailOf(const std::string& path, std::streamoff offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id of the first "window_shown" line past offset in the trace, of a process
// other than skip; 0 when none is there.
int ShownPast(const std::string& trace, std::streamoff offset, int skip)
{
    const std::string tail = TailOf(trace, offset);
    for (size_t at = 0; (at = tail.find("\"event\":\"window_shown\"", at)) != std::string::npos; at++) {
        size_t pid = tail.find("\"pid\":", at);
        int shown = pid == std::string::npos ? 0 : std::atoi(tail.c_str() + pid + 6);
        if (shown != 0 && shown != skip)
            return shown;
    }
    return 0;
}

std::streamoff SizeOf(const std::string& path)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : (std::streamoff)size;
}

// Waits up to 20 s for cond, looking every half millisecond; the seconds since start, or
// -1 when it did not come.
template <typename Cond>
double SecondsUntil(Clock::time_point start, Cond cond)
{
    while (!cond()) {
        if (Seconds(start) > 20)
            return -1;
        usleep(500);
    }
    return Seconds(start);
}

// Starts the bare dialog and waits for its window shown; the seconds that took (-1 when it
// did not show) and, half a second later, its resident memory. It is ended before this
// returns.
struct BareRun {
    double shownS = -1;
    long residentKiB = -1;
};

BareRun StartBare(harness::Harness& h, bool memory, const std::vector<std::string>& args = {})
{
    BareRun run;
    const std::string trace = h.Root() + "bare-start.jsonl";
    std::filesystem::remove(trace);
    auto start = Clock::now();
    int pid = h.Start("bench_bare_qt", h.NewMachineAddress(), args, {{"VORNASIL_TRACE", trace}});
    if (!pid)
        return run;
    run.shownS = SecondsUntil(start, [&] { return TraceHas(trace, "window_shown"); });
    if (memory && run.shownS >= 0) {
        usleep(kSettleMicros);
        run.residentKiB = ResidentKiB(pid);
    }
    h.Terminate(pid);
    h.WaitExit(pid, 5000);
    return run;
}

// One start of the main client on machine: signed in (its announcement went to both of the
// server's ports) and half a second later its resident memory in KiB, -1 when it did not
// sign in. It is ended before this returns.
double ClientResidentAfterSignIn(harness::Harness& h, const std::string& machine)
{
    const size_t before = Count(h, "Ipadd_Login_Change__");
    int pid = h.Start("Vornasil", machine);
    if (!pid)
        return -1;
    double kib = -1;
    if (harness::WaitFor([&] { return Count(h, "Ipadd_Login_Change__") >= before + 2; }, 20000)) {
        usleep(kSettleMicros);
        kib = (double)ResidentKiB(pid);
    }
    h.Terminate(pid);
    h.WaitExit(pid, 10000);
    return kib;
}

// The card centre's start: the member lists the 个人名片 cards and finds another member's
// card; then each round clicks it and double-clicks it, timed from the double-click to the
// centre's window shown (the programs' shared trace), and ends the centre. Its reference,
// the bare dialog, shows the centre's two card texts as the centre shows them: in the same
// face, at the same sizes and wrapping (BareArgs).
constexpr int kCatNameCards = 1318;
constexpr int kCardList = 1001;
constexpr int kPage = 103;
constexpr size_t kPsIdColumn = 8;
constexpr int kCentreWarmUps = 3;
constexpr int kCentreDialog = 102;
// The centre's window as it first shows (pixels), and its card text (wrapped at the edit's
// width) and contact text (not wrapped) where its template puts them, a dialog unit being
// 1.5 pixels each way in its face.
constexpr const char* kCentreSize = "448,273";
constexpr struct {
    int id;
    const char* place;
} kCentreTexts[] = {{1002, "0,35,326,239,1"}, {1010, "0,276,446,152,0"}};

// The text as a multi-line edit holds it: one character for each line break.
std::string EditLines(std::string text)
{
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

class CardCentreStart {
public:
    CardCentreStart(harness::Harness& h, int client, const std::string& machine)
        : m_h(h), m_client(client), m_machine(machine)
    {
    }

    // Lists the cards; false when no card of another member came.
    bool Prepare()
    {
        Page({{"cmd", "click"}, {"control", kCatNameCards}, {"window", kPage}});
        CloseMenu();
        harness::WaitFor(
            [&] {
                const platform::json::Value list =
                    harness::ControlOf(m_h.Dump("Vornasil", m_client), kCardList, kPage);
                int i = 0;
                for (const platform::json::Value& r : list["rows"].elements()) {
                    const std::string psId = r.at(kPsIdColumn).AsString();
                    if (!psId.empty() && psId.rfind(std::string(kMember) + "-", 0) != 0) {
                        m_row = i;
                        return true;
                    }
                    i++;
                }
                return false;
            },
            10000);
        if (m_row < 0)
            std::fprintf(stderr, "no card of another member came in the search answer\n");
        return m_row >= 0;
    }

    // One double-click to the centre's window shown, in ms; -1 when it did not show.
    double Round()
    {
        Page({{"cmd", "select"}, {"control", kCardList}, {"row", m_row}, {"how", "click"}, {"window", kPage}});
        CloseMenu();
        const std::streamoff before = SizeOf(m_h.TraceFile());
        int shown = 0;
        auto start = Clock::now();
        Page({{"cmd", "select"}, {"control", kCardList}, {"row", m_row}, {"how", "dblclick"}, {"window", kPage}});
        double s = SecondsUntil(start, [&] { return (shown = ShownPast(m_h.TraceFile(), before, m_client)) != 0; });
        if (s < 0) {
            std::fprintf(stderr, "the card centre did not show its window\n");
            return -1;
        }
        if (m_bareArgs.empty())
            LearnTexts(shown);
        kill(shown, SIGTERM);
        harness::WaitFor([&] { return m_h.DrivePids("Plimb", m_machine).empty(); }, 10000);
        return s * 1000;
    }

    // The bare dialog's arguments that show the centre's texts as the centre shows them
    // (empty until a centre has shown them).
    const std::vector<std::string>& BareArgs() const { return m_bareArgs; }
    // The sizes of the texts it shows, in UTF-8 bytes.
    const std::vector<size_t>& TextBytes() const { return m_textBytes; }

private:
    bool Page(std::initializer_list<std::pair<const char*, platform::json::Value>> request)
    {
        return m_h.Drive("Vornasil", m_client, harness::Request(request))["ok"].AsBool();
    }

    // Reads the centre's two texts into files beside the trace, and makes the bare
    // dialog's arguments that show them.
    void LearnTexts(int centre)
    {
        const platform::json::Value dump = m_h.Dump("Plimb", centre);
        std::vector<std::string> args{"--size", kCentreSize};
        m_textBytes.clear();
        for (const auto& text : kCentreTexts) {
            const platform::json::Value c = harness::ControlOf(dump, text.id, kCentreDialog);
            if (!c.IsObject())
                return;
            const std::string file = m_h.Root() + "centre-text-" + std::to_string(text.id) + ".txt";
            const std::string lines = EditLines(c["text"].AsString());
            WriteFile(file, lines);
            m_textBytes.push_back(lines.size());
            args.push_back("--edit");
            args.push_back(std::string(text.place) + "," + file);
        }
        m_bareArgs = args;
    }

    // The menu a click opens a few ticks later, closed and gone before the next step.
    void CloseMenu()
    {
        if (harness::WaitFor([&] { return m_h.Dump("Vornasil", m_client)["menu"].IsArray(); }, 5000))
            Page({{"cmd", "close"}});
        harness::WaitFor([&] { return m_h.Dump("Vornasil", m_client)["menu"].IsNull(); }, 5000);
    }

    harness::Harness& m_h;
    int m_client;
    std::string m_machine;
    int m_row = -1;
    std::vector<std::string> m_bareArgs;
    std::vector<size_t> m_textBytes;
};

} // namespace

int main(int argc, char** argv)
{
    bool timers = !(argc > 1 && std::strcmp(argv[1], "--no-timers") == 0);
    bench::Rows(timers ? 8 : 3);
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
    // nothing but the idle figures' bare dialog runs beside the client meanwhile.
    Periods periods;
    std::thread watcher;
    if (timers)
        watcher = std::thread([&] { periods = WatchTimedDatagrams(h, 75); });

    std::string echoAddress = h.NewMachineAddress();
    int echo = h.Start("bench_udp_echo", echoAddress, {echoAddress, std::to_string(kEchoPort)});

    // A minute of the watch, the client and a bare dialog both idle.
    constexpr double kIdleSeconds = 60;
    Idle clientIdle, bareIdle;
    if (timers) {
        std::string bareTrace = h.Root() + "bare.jsonl";
        int bare = h.Start("bench_bare_qt", h.NewMachineAddress(), {}, {{"VORNASIL_TRACE", bareTrace}});
        harness::WaitFor([&] { return TraceHas(bareTrace, "window_shown"); }, 20000);
        usleep(kSettleMicros);
        bench::Usage clientFrom = bench::UsageOf(client), bareFrom = bench::UsageOf(bare);
        auto start = Clock::now();
        usleep((useconds_t)(kIdleSeconds * 1e6));
        double seconds = Seconds(start);
        clientIdle = IdleBetween(clientFrom, bench::UsageOf(client), seconds, client);
        bareIdle = IdleBetween(bareFrom, bench::UsageOf(bare), seconds, bare);
        h.Terminate(bare);
        h.WaitExit(bare, 5000);
    }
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
    // The answering program, the client or the echo, runs on one processor and the asking
    // peer's sending and counting on two others, the same for both: where the scheduler
    // puts them otherwise changes the rate by half from one round to the next, and a peer
    // that sent and counted on one processor set the echo's pace rather than the echo. The
    // idlest three as each round begins, as the machine's other work moves between
    // processors from round to round and run to run; within a round the two answer in turns
    // (bench::RatesInTurns), the client first in every other round. A warm-up round comes
    // first, not counted.
    const bench::RateSide clientSide{fd, fd, machine, 80, question, "CS_is_Online__Tel1__"};
    const bench::RateSide echoSide{fd, fd, echoAddress, kEchoPort, question, "Are_You_Online_uID?1"};
    bool pinned = true;
    const bench::Rounds presence = bench::RateRoundsInTurns(client, clientSide, echo, echoSide, kPolls, kTurn, kInFlight,
                                                            kPollSeconds, {.least = 9, .most = 19, .seconds = 30},
                                                            pinned);
    close(fd);
    for (int pid : {client, echo, (int)getpid()})
        bench::PinAllThreads(pid, -1);

    // One double-click against one start of the bare dialog a round. A round's ratio moves
    // with whatever else wakes during two starts of a program, on a busy machine from half
    // to one and a half: at least 41 rounds (21 left medians 0.15 apart from run to run),
    // so that the median holds still from run to run.
    // The centre has not run before its first round and the bare dialog has: warm-up
    // starts of each, alternately and not counted, so that neither pays alone for a cold
    // file cache, as in the start-up benchmark.
    bench::Rounds centre;
    CardCentreStart centreStart(h, client, machine);
    if (centreStart.Prepare()) {
        for (int i = 0; i < kCentreWarmUps; i++) {
            centreStart.Round();
            StartBare(h, false, centreStart.BareArgs());
        }
        if (centreStart.BareArgs().empty())
            std::fprintf(stderr, "the card centre's texts could not be read\n");
        else
            centre = bench::MeasureInRounds([&] { return centreStart.Round(); },
                                            [&] { return StartBare(h, false, centreStart.BareArgs()).shownS * 1000; },
                                            {.least = 41, .most = 81, .seconds = 60});
    }

    // The memory after sign-in: one start of the client against one start of the bare dialog
    // a round, the client of the figures above ended first, as its machine's port is the
    // one a new start binds.
    h.Terminate(client);
    h.WaitExit(client, 10000);
    const bench::Rounds memory = bench::MeasureInRounds(
        [&] { return ClientResidentAfterSignIn(h, machine); }, [&] { return (double)StartBare(h, true).residentKiB; },
        {.least = 5, .most = 9, .seconds = 30});

    std::printf("presence polls answered per second, %zu rounds of %d in turns of %d (%d in flight)%s\n",
                presence.ratios.size(), kPolls, kTurn, kInFlight,
                pinned ? ", answering on the idlest processor, asking on the next and counting on the third" : "");
    std::printf("  main client     %10.0f /s (median)\n", presence.System());
    std::printf("  plain UDP echo  %10.0f /s (median)\n", presence.Reference());
    std::printf("  ratio           %10.2f, %s (goal: at least 0.5)\n", presence.Ratio(), presence.Spread().c_str());
    std::printf("resident memory, %zu starts of each\n", memory.ratios.size());
    std::printf("  main client after sign-in %8.0f KiB (median)\n", memory.System());
    std::printf("  bare Qt dialog            %8.0f KiB (median)\n", memory.Reference());
    std::printf("  ratio                     %8.2f, %s (goal: at most 1.5)\n", memory.Ratio(), memory.Spread().c_str());
    if (timers) {
        std::printf("periods of the main window's 70 ms tick machine (goal: within 5 %% of the ticks' bound)\n");
        std::printf("  keep-alive        %8.2f s, bound 21.00 s (300 ticks)\n", periods.keepAlive);
        std::printf("  leave-word poll   %8.2f s, bound 63.00 s (900 ticks)\n", periods.poll);
        std::printf("idle for %.0f s after sign-in\n", kIdleSeconds);
        std::printf("  main client     %6.3f %% processor, %6.1f wake-ups/s, %8ld KiB resident\n",
                    clientIdle.cpuPercent, clientIdle.wakeUpsPerSecond, clientIdle.residentKiB);
        std::printf("  bare Qt dialog  %6.3f %% processor, %6.1f wake-ups/s, %8ld KiB resident\n",
                    bareIdle.cpuPercent, bareIdle.wakeUpsPerSecond, bareIdle.residentKiB);
    }
    std::printf("double-click on a search result to the card centre's window shown, %zu rounds\n",
                centre.ratios.size());
    std::printf("  card centre       %8.1f ms (median)\n", centre.System());
    const std::vector<size_t>& texts = centreStart.TextBytes();
    std::printf("  bare Qt dialog    %8.1f ms (median, start to window shown, with the centre's card and contact "
                "texts, %zu and %zu bytes)\n",
                centre.Reference(), texts.size() > 0 ? texts[0] : 0, texts.size() > 1 ? texts[1] : 0);
    std::printf("  ratio             %8.2f, %s (goal: at most 1.2)\n", centre.Ratio(), centre.Spread().c_str());
    bench::Row("presence polls answered per second, main client", presence, 0, "/s", "plain UDP echo", ">= 0.5");
    bench::Row("resident memory after sign-in, main client", memory, 0, "KiB", "bare Qt dialog", "<= 1.5");
    bench::Row("double-click on a search result to the card centre shown, main client", centre, 1, "ms",
               "bare Qt dialog's start, same texts", "<= 1.2");
    if (timers) {
        bench::Row("idle 60 s after sign-in: processor, main client", bench::Value(clientIdle.cpuPercent, 3, "%"),
                   bench::Value(bareIdle.cpuPercent, 3, "%"), "bare Qt dialog",
                   bench::Ratio(clientIdle.cpuPercent, bareIdle.cpuPercent), "none");
        bench::Row("idle 60 s after sign-in: wake-ups per second, main client",
                   bench::Value(clientIdle.wakeUpsPerSecond, 1, "/s"), bench::Value(bareIdle.wakeUpsPerSecond, 1, "/s"),
                   "bare Qt dialog", bench::Ratio(clientIdle.wakeUpsPerSecond, bareIdle.wakeUpsPerSecond), "none");
        bench::Row("idle 60 s after sign-in: resident memory at its end, main client",
                   bench::Value((double)clientIdle.residentKiB, 0, "KiB"),
                   bench::Value((double)bareIdle.residentKiB, 0, "KiB"), "bare Qt dialog",
                   bench::Ratio(clientIdle.residentKiB, bareIdle.residentKiB), "none");
        bench::Row("keep-alive period, main client", bench::Value(periods.keepAlive, 2, "s"), "21.00 s",
                   "300 ticks of 70 ms", bench::Ratio(periods.keepAlive, 21.0), "0.95..1.05");
        bench::Row("leave-word poll period, main client", bench::Value(periods.poll, 2, "s"), "63.00 s",
                   "900 ticks of 70 ms", bench::Ratio(periods.poll, 63.0), "0.95..1.05");
    }
    return 0;
}
