// Chat through the system against plain UDP relays, side by side in one run:
//  - a message's way from the send button of A's chat window to its line in B's chat
//    window: A's window, A's hub, the stand-in server, B's hub, B's window. No timer of the
//    programs lies on that way (a message leaves at the click and is drawn on arrival), so
//    the least it can take is the way of its four datagrams. The reference is the same way
//    through bare toolkit programs: the same drive click on a bare layer dialog whose button
//    sends the text through four bare toolkit relays (the layer's socket and event loop,
//    nothing of the hubs') to a second bare dialog, which shows it on its line. On every
//    side the bench looks at the one line that shows the newest text, nothing else of the
//    window. Measured in rounds, a few chat messages, then as many through the toolkit
//    relays and as many through four plain relay programs, in turns, so all see the machine
//    alike. A look is answered once the window has painted what it was asked to (the drive
//    paints first), so the way ends at the drawn line on every side. Goal: at most 1.2
//    against the toolkit way; the plain way is the limit, printed without a goal.
//  - chat envelopes one hub relays per second from a window to the server, against a plain
//    relay program doing the same cut and send, in rounds too. Goal: at least 0.5.
//  - the chat window's resends of a message nobody acknowledges, as they reach the server
//    through the hub: at ticks 150, 250 and 350 of its 70 ms timer (10.5, 17.5 and 24.5 s
//    after the first sending) and none after, against those bounds. Goal: within 5 %. This
//    part takes about 30 s.
// Prints the figures and ratios; asserts nothing. Needs root (UDP ports 80 to 83).
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <poll.h>

#include "udpsupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "benchsupport.h"
#include "driveclient.h"

namespace {

using bench::Median;
using bench::OpenSocket;
using bench::PortOf;
using bench::SendTo;
using bench::Seconds;
using Clock = std::chrono::steady_clock;
using platform::json::Value;

const char kA[] = "100001";
const char kB[] = "100002";
constexpr int kShowWindow = 32771;
// The line that shows the newest message's text: the chat window's bottom display line,
// the bare window's only one.
constexpr int kChatLastLine = 1013;
constexpr int kBareLine = 1000;
// Messages each side sends in a round; the round's figure is their median.
constexpr int kMessagesPerRound = 5;
// At most two messages leave a chat window within one second: one every 0.55 s at most,
// and the bare windows keep the same pace.
constexpr double kMessageGap = 0.55;
// A relay round: kEnvelopes to each side, in turns of kTurn, kInFlight at most unanswered;
// a slow or lossy relay is measured over kRelaySeconds at most.
constexpr int kEnvelopes = 50000;
constexpr int kTurn = 1000;
constexpr int kInFlight = 32;
constexpr double kRelaySeconds = 4;

// The members' chat windows, driven as the process tests drive them.
class Members {
public:
    explicit Members(harness::Harness& h) : m_h(h) {}

    bool Start()
    {
        a = m_h.NewMachineAddress();
        b = m_h.NewMachineAddress();
        for (const auto& [machine, id] : {std::pair{a, kA}, std::pair{b, kB}}) {
            m_h.GiveOwnFolder(machine);
            m_h.PrepareMemberMachine(machine, id);
            m_h.WriteMachineFile(machine, "hoskandel.ini", "01" + std::string(18, '0'));
        }
        if (!m_h.StartStandin({a + "=" + kA, b + "=" + kB}, true,
                              {"--greet", std::string(kB) + ":" + kA + ":" + harness::Utf8("你好")}))
            return false;
        pidA = m_h.Start("Vornasil", a);
        pidB = m_h.Start("Vornasil", b);
        return pidA && pidB && harness::WaitFor([&] { return Waiting(a, kA, kB); }, 20000);
    }

    // A message from peer waits in the member's transcript.
    bool Waiting(const std::string& machine, const char* own, const char* peer)
    {
        return !m_h.ReadMachineFile(machine, std::string(own) + "_" + peer + ".txt").empty();
    }

    // Opens the chat with the waiting message's sender through the tray; the window's id.
    int OpenWaitingChat(int pid, const std::string& machine)
    {
        m_h.Drive("Vornasil", pid, harness::Request({{"cmd", "command"}, {"id", kShowWindow}}));
        int talk = 0;
        harness::WaitFor(
            [&] {
                std::vector<int> pids = m_h.DrivePids("talk", machine);
                talk = pids.empty() ? 0 : pids.front();
                return talk && Dump(talk)["ok"].AsBool();
            },
            10000);
        return talk;
    }

    // The chat windows' drive, and the bare windows' (the same control ids).
    Value Dump(int talk, const char* program = "talk") { return m_h.Dump(program, talk); }
    bool Click(int talk, int control, const char* program = "talk")
    {
        return m_h.Drive(program, talk, harness::Request({{"cmd", "click"}, {"control", control}}))["ok"].AsBool();
    }
    bool Type(int talk, const std::string& utf8, const char* program = "talk")
    {
        return m_h.Drive(program, talk, harness::Request({{"cmd", "settext"}, {"control", 1019}, {"text", utf8}}))["ok"]
            .AsBool();
    }
    // True when the window's line `line` shows the text, drawn: the drive paints what the
    // window asked for before it reads. Only that control is read, and through a connection
    // kept to the window, as a watcher that looks without pause would.
    bool Shows(int talk, int line, const std::string& utf8, const char* program = "talk")
    {
        std::unique_ptr<platform::DriveClient>& client = m_watch[talk];
        if (!client) {
            client = std::make_unique<platform::DriveClient>();
            if (!client->Connect(platform::DriveClient::SocketPath(m_h.DriveDir(), program, talk)))
                client.reset();
        }
        Value request = harness::Request({{"cmd", "read"}, {"control", line}});
        Value d = client ? client->Call(request) : m_h.Drive(program, talk, request);
        return d["control"]["text"].AsString().find(utf8) != std::string::npos;
    }

    std::string a, b;
    int pidA = 0, pidB = 0;

private:
    harness::Harness& m_h;
    std::map<int, std::unique_ptr<platform::DriveClient>> m_watch;
};

constexpr char kBare[] = "bench_bare_window";
constexpr char kToolkitRelay[] = "bench_toolkit_relay";

// Two bare windows with `hops` relays from the first to the second, plain relay programs or
// (toolkit) bare toolkit ones; false when they did not start.
bool StartBareWay(harness::Harness& h, Members& m, int hops, bool toolkit, int& from, int& to)
{
    std::string fromAt = h.NewMachineAddress(), toAt = h.NewMachineAddress();
    std::vector<std::string> at;
    for (int i = 0; i < hops; i++)
        at.push_back(h.NewMachineAddress());
    std::vector<int> relays;
    for (int i = 0; i < hops; i++) {
        bool last = i + 1 == hops;
        const std::string next = last ? toAt : at[i + 1], nextPort = last ? "7300" : "7100";
        relays.push_back(toolkit ? h.Start(kToolkitRelay, at[i], {},
                                           {{"BENCH_LISTEN", "7100"}, {"BENCH_UP", next + ":" + nextPort}})
                                 : h.Start("bench_udp_relay", at[i], {at[i], "7100", next, nextPort}));
    }
    to = h.Start(kBare, toAt, {}, {{"BENCH_BARE_LISTEN", toAt + ":7300"}});
    from = h.Start(kBare, fromAt, {}, {{"BENCH_BARE_SEND", at[0] + ":7100"}});
    return from && to && harness::WaitFor([&] {
        for (int relay : relays)
            if (toolkit && !m.Dump(relay, kToolkitRelay)["ok"].AsBool())
                return false;
        return m.Dump(from, kBare)["ok"].AsBool() && m.Dump(to, kBare)["ok"].AsBool();
    }, 10000);
}

// Types text into from's edit and clicks its send button; the seconds from the click until
// to's line shows it (looked at without pause, at most 10 s).
double Way(Members& m, int from, int to, int line, const std::string& text, const char* program)
{
    m.Type(from, text, program);
    // The drive sets the text on the window's next turn: a look after it finds it done,
    // so the way starts at the click, not inside the typing.
    m.Dump(from, program);
    auto start = Clock::now();
    m.Click(from, 1031, program);
    while (!m.Shows(to, line, text, program) && Seconds(start) < 10) {
    }
    return Seconds(start);
}

// One side's round of the way: kMessagesPerRound messages, each kMessageGap after the
// side's one before; their median seconds, or -1 when one did not arrive.
double WayRound(Members& m, int from, int to, int line, const char* program, int& sent,
                Clock::time_point& last)
{
    std::vector<double> ways;
    for (int i = 0; i < kMessagesPerRound; i++) {
        usleep((useconds_t)(std::max(0.0, kMessageGap - Seconds(last)) * 1e6));
        last = Clock::now();
        double way = Way(m, from, to, line, "message " + std::to_string(sent++), program);
        if (way >= 10)
            return -1;
        ways.push_back(way);
    }
    return Median(ways);
}

} // namespace

int main()
{
    bench::Rows(7);
    harness::Harness h;
    Members m(h);
    if (!m.Start()) {
        std::fprintf(stderr, "the stand-in or the main clients did not start (ports 80 to 83 need root)\n");
        return 1;
    }

    // A opens the chat with B's greeting; A's first message waits at B, who opens his.
    int talkA = m.OpenWaitingChat(m.pidA, m.a);
    if (!talkA || !m.Type(talkA, "hello") || !m.Click(talkA, 1031)
        || !harness::WaitFor([&] { return m.Waiting(m.b, kB, kA); }, 10000)) {
        std::fprintf(stderr, "A's chat window did not open or its message did not reach B\n");
        return 1;
    }
    int talkB = m.OpenWaitingChat(m.pidB, m.b);
    if (!talkB) {
        std::fprintf(stderr, "B's chat window did not open\n");
        return 1;
    }

    // The way of one message, and right after it the same way through two bare windows
    // with four bare toolkit relays between, and through two more with four plain relays.
    int toolkitFrom = 0, toolkitTo = 0, bareFrom = 0, bareTo = 0;
    if (!StartBareWay(h, m, 4, true, toolkitFrom, toolkitTo) || !StartBareWay(h, m, 4, false, bareFrom, bareTo)) {
        std::fprintf(stderr, "the bare windows or their relays did not start\n");
        return 1;
    }
    int chatSent = 0, toolkitSent = 0, bareSent = 0;
    Clock::time_point chatLast = Clock::now(), toolkitLast = Clock::now(), bareLast = Clock::now();
    // A round's ratio lies anywhere from about 1.2 to 2.6 on a machine doing other work: the
    // median of 9 rounds moved by a fifth from run to run.
    bench::RoundRule wayRule;
    wayRule.least = 21;
    wayRule.most = 31;
    wayRule.seconds = 190;
    bench::TwoReferences way = bench::MeasureInRounds(
        [&] { return WayRound(m, talkA, talkB, kChatLastLine, "talk", chatSent, chatLast); },
        [&] { return WayRound(m, toolkitFrom, toolkitTo, kBareLine, kBare, toolkitSent, toolkitLast); },
        [&] { return WayRound(m, bareFrom, bareTo, kBareLine, kBare, bareSent, bareLast); }, wayRule);

    // One hub's relay of envelopes: the stand-in steps aside and the bench takes the
    // server's port 83; a fake chat window on A's machine sends the envelopes.
    h.Terminate(h.StandinPid());
    h.WaitExit(h.StandinPid(), 5000);
    int server = OpenSocket(h.ServerAddress(), 83);
    int window = OpenSocket(m.a);
    std::string relayAddress = h.NewMachineAddress();
    int relaySink = OpenSocket(relayAddress);
    int relay = h.Start("bench_udp_relay", relayAddress,
                        {relayAddress, "7200", relayAddress, std::to_string(PortOf(relaySink)), "--envelope"});
    usleep(300 * 1000);
    if (server < 0 || window < 0 || relaySink < 0) {
        std::fprintf(stderr, "the bench's sockets could not be opened\n");
        return 1;
    }
    const std::string envelope = std::string("jxx_data_out_transmtserver.vornasil.invalid]jxx_data_out_to_ser_4~@") + kB
        + "~@" + kA + "~@name~@server.vornasil.invalid~@[261214120000]hello";
    // The relaying program, the hub or the plain relay, runs on one processor and the bench
    // on another, the same for both, as the scheduler would otherwise place them anew: the
    // idlest two as each round begins, as the machine's other work moves from one processor
    // to another between rounds and between runs. Within a round the two relay in turns
    // (bench::RatesInTurns), the hub first in every other round. Both relay once before the
    // rounds, so that neither's first round pays for pages and caches the other found warm.
    const bench::RateSide hubSide{window, server, m.a, 80, envelope, "jxx_data_out_to_ser_"};
    const bench::RateSide plainSide{window, relaySink, relayAddress, 7200, envelope, "jxx_data_out_to_ser_"};
    bench::RoundRule relayRule;
    relayRule.least = 9;
    relayRule.most = 21;
    relayRule.seconds = 25;
    bool pinned = true;
    const bench::Rounds relayed = bench::RateRoundsInTurns(m.pidA, hubSide, relay, plainSide, kEnvelopes, kTurn,
                                                           kInFlight, kRelaySeconds, relayRule, pinned);
    for (int pid : {m.pidA, relay, (int)getpid()})
        bench::PinAllThreads(pid, -1);

    // The resends: the stand-in is gone and the bench holds the server's port, so nothing
    // acknowledges a message from A's window; every sending of it reaches the bench.
    const double kResendBounds[] = {10.5, 17.5, 24.5};
    std::vector<double> sendings; // seconds after the first
    {
        char buf[10000];
        while (recv(server, buf, sizeof buf, MSG_DONTWAIT) > 0) {
        }
        const std::string text = "unanswered";
        m.Type(talkA, text);
        m.Click(talkA, 1031);
        Clock::time_point first{};
        auto start = Clock::now();
        // Up to 3 s past the last resend's bound: the slot is freed at 28 s, no fifth sending.
        while (Seconds(start) < 5 + kResendBounds[2] + 3) {
            pollfd p{server, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            ssize_t n = recv(server, buf, sizeof buf, 0);
            if (n <= 0 || std::string(buf, (size_t)n).find(text) == std::string::npos)
                continue;
            if (sendings.empty())
                first = Clock::now();
            sendings.push_back(Seconds(first));
        }
    }

    // Seconds to milliseconds, for the way's figures.
    for (bench::Rounds* r : {&way.reference, &way.limit})
        for (std::vector<double>* v : {&r->system, &r->reference})
            for (double& seconds : *v)
                seconds *= 1000;
    std::printf("a message from the send button to its line in the peer's window, median of %zu rounds of %d messages\n",
                way.reference.ratios.size(), kMessagesPerRound);
    std::printf("  chat windows, through both hubs and the stand-in  %8.2f ms\n", way.reference.System());
    std::printf("  bare windows, through four bare toolkit relays    %8.2f ms (no timer on the way)\n",
                way.reference.Reference());
    std::printf("  bare windows, through four plain relays           %8.2f ms\n", way.limit.Reference());
    std::printf("  ratio to the toolkit way                          %8.2f, rounds %s (goal: at most 1.2)\n",
                way.reference.Ratio(), way.reference.Spread().c_str());
    std::printf("  ratio to the plain way                            %8.2f, rounds %s (the limit: no goal)\n",
                way.limit.Ratio(), way.limit.Spread().c_str());
    std::printf("chat envelopes relayed per second, median of %zu rounds of %d in turns of %d (%d in flight)%s\n",
                relayed.ratios.size(), kEnvelopes, kTurn, kInFlight,
                pinned ? ", relaying on the idlest processor, sending on the next and counting on the third" : "");
    std::printf("  main client's hub   %10.0f /s\n", relayed.System());
    std::printf("  plain UDP relay     %10.0f /s\n", relayed.Reference());
    std::printf("  ratio               %10.2f, rounds %s (goal: at least 0.5)\n", relayed.Ratio(),
                relayed.Spread().c_str());
    std::printf("an unacknowledged message's sendings from A's window, seconds after the first (goal: within 5 %%\n"
                "of the bounds of the window's 70 ms timer; four sendings in all)\n");
    for (size_t i = 1; i < sendings.size(); i++)
        std::printf("  sending %zu  %8.2f s%s\n", i + 1, sendings[i],
                    i <= 3 ? (", bound " + bench::Value(kResendBounds[i - 1], 2, "s")).c_str() : " (one too many)");
    std::printf("  %zu sendings in all\n", sendings.size());

    bench::Row("message from send button to the peer's line, chat", way.reference, 2, "ms",
               "bare windows, 4 bare toolkit relays", "<= 1.2");
    bench::Row("message from send button to the peer's line, chat, the limit", way.limit, 2, "ms",
               "bare windows, 4 plain relays", "none");
    bench::Row("chat envelopes relayed per second, hub", relayed, 0, "/s", "plain UDP relay", ">= 0.5");
    for (int i = 0; i < 3; i++) {
        double at = (size_t)i + 1 < sendings.size() ? sendings[i + 1] : -1;
        bench::Row("unanswered message's resend " + std::to_string(i + 1) + ", chat window", bench::Value(at, 2, "s"),
                   bench::Value(kResendBounds[i], 2, "s"), std::to_string(150 + 100 * i) + " ticks of 70 ms",
                   bench::Ratio(at, kResendBounds[i]), "0.95..1.05");
    }
    bench::Row("sendings of an unanswered message, chat window", std::to_string(sendings.size()), "4",
               "first sending and 3 resends", sendings.empty() ? -1 : sendings.size() / 4.0, "1.00..1.00");
    return 0;
}
