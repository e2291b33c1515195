// The main client as a member runs it, signed in against the stand-in, under a flood of
// hostile datagrams: malformed, truncated, oversized, spliced and forged versions of the
// codes its hub takes and of the datagrams the session really carried, from a stranger's
// address, from the member's own machine and from the server's address and ports.
//
// Throughout it must stay alive, answer its drive socket promptly, keep its memory
// bounded, never nest message boxes or multiply the programs it starts without bound, and
// nothing a stranger sends may change what the member sees.
//
// VORNASIL_HOSTILE_COUNT sets how many datagrams a run sends (3000 by default, for CI;
// scripts/hostile.sh runs 50,000), VORNASIL_HOSTILE_SEED the mutator's seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "hostile_datagrams.h"

namespace {

using harness::Request;
using harness::Utf8;
using platform::json::Value;
using Clock = std::chrono::steady_clock;

const char kMember[] = "100001";
const char kOther[] = "100002";
// Datagrams sent between two looks at the program.
constexpr int kBatch = 40;

long EnvNumber(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Resident memory of a process in kB (0 when it cannot be read).
long ResidentKb(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The receive queue and the drop count of the UDP socket bound to address:port, from
// /proc/net/udp; false when there is none.
bool SocketQueue(const std::string& address, unsigned port, long& queued, long& drops)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(address.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) != 4)
        return false;
    char local[32];
    std::snprintf(local, sizeof local, "%02X%02X%02X%02X:%04X", d, c, b, a, port);
    std::ifstream in("/proc/net/udp");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string slot, loc, rem, st, queues, tr, retr, uid, timeout, inode, ref, pointer;
        long drop = 0;
        if (!(s >> slot >> loc >> rem >> st >> queues >> tr >> retr >> uid >> timeout >> inode >> ref >> pointer >> drop))
            continue;
        if (loc != local)
            continue;
        queued = std::strtol(queues.substr(queues.find(':') + 1).c_str(), nullptr, 16);
        drops = drop;
        return true;
    }
    return false;
}

// What the member sees of a drive dump, a line per window, control, box, file dialog, menu
// and tray icon: texts, lists and states, positions left out.
std::vector<std::string> Seen(const Value& dump)
{
    std::vector<std::string> seen;
    for (const Value& w : dump["windows"].elements()) {
        const std::string window = w["class"].AsString() + "#" + std::to_string(w["template"].AsInt());
        seen.push_back(window + " \"" + w["title"].AsString() + "\" visible " + w["visible"].Dump());
        for (const Value& c : w["controls"].elements()) {
            Value control = Value::MakeObject();
            for (const char* key : {"text", "enabled", "visible", "checked", "rows", "images", "selected", "items"})
                control.Set(key, c[key]);
            seen.push_back(window + "/" + std::to_string(c["id"].AsInt()) + " " + control.Dump());
        }
    }
    for (const char* key : {"msgbox", "filedialog", "menu"})
        seen.push_back(std::string(key) + " " + dump[key].Dump());
    for (const Value& t : dump["tray"].elements())
        seen.push_back("tray " + t["tip"].AsString() + "/" + std::to_string(t["icon"].AsInt()));
    return seen;
}

// The lines of one view that the other lacks, each marked with what.
std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b, const char* what)
{
    std::string out;
    for (const std::string& line : a)
        if (std::find(b.begin(), b.end(), line) == b.end())
            out += std::string(what) + line + "\n";
    return out;
}

// Reads the trace as it grows: the message boxes of one process opened and answered,
// their deepest nesting, and the programs started.
class TraceWatch {
public:
    TraceWatch(std::string path, int pid) : m_path(std::move(path)), m_pid(pid) {}
    void Update()
    {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg((std::streamoff)m_offset);
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) // a line still being written: read it next time
                break;
            m_offset += line.size() + 1;
            Value v;
            if (!Value::Parse(line, v) || v["pid"].AsInt() != m_pid)
                continue;
            const std::string& event = v["event"].AsString();
            if (event == "msgbox") {
                // Boxes close innermost first: the open ones are a stack.
                const std::string& text = v["text"].AsString();
                boxes++;
                kinds.insert(text.substr(0, 60));
                if (std::find(m_open.begin(), m_open.end(), text) != m_open.end())
                    sameNested++;
                m_open.push_back(text);
                maxDepth = std::max(maxDepth, (long)m_open.size());
            } else if (event == "msgbox_answer") {
                if (!m_open.empty())
                    m_open.pop_back();
            } else if (event == "program_started") {
                started++;
                programs[v["name"].AsString()]++;
            } else if (event == "web_opened") {
                webOpened++;
            }
        }
    }
    // Everything that happened so far, as a phase's baseline.
    long Events() const { return boxes + started + webOpened; }

    // sameNested: boxes opened while one with the same text was open below.
    long boxes = 0, maxDepth = 0, sameNested = 0, started = 0, webOpened = 0;
    std::set<std::string> kinds;
    std::map<std::string, long> programs;

private:
    std::string m_path;
    int m_pid;
    size_t m_offset = 0;
    std::vector<std::string> m_open;
};

class HostileProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        total = EnvNumber("VORNASIL_HOSTILE_COUNT", 3000);
        seed = (uint32_t)EnvNumber("VORNASIL_HOSTILE_SEED", 1717);
        machine = h.NewMachineAddress();
        stranger = h.NewMachineAddress();
        h.PrepareMemberMachine(machine, kMember);
        // No message waits for the member: the server's answer to his poll for them would
        // start the notifier in the middle of the stranger's turn.
        std::string cards, line;
        std::istringstream sample(harness::ReadFile(h.CardsFile()));
        while (std::getline(sample, line))
            if (line.find(std::string("E卡通") + kMember) == std::string::npos
                && line.find(std::string("Viz") + kMember) == std::string::npos)
                cards += line + "\n";
        h.WriteCards(cards);
        ASSERT_TRUE(h.StartStandin({machine + "=" + kMember}));
    }

    // Starts the main client and waits until it is online with its main window shown.
    void SignIn()
    {
        // Under AddressSanitizer a freed block waits in a quarantine of 256 MB before it is
        // used again, which a flood of datagrams fills: a small one keeps the memory figure
        // the program's own (a use after free is still caught while the block waits).
        std::map<std::string, std::string> env;
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env["ASAN_OPTIONS"] = std::string(asan) + ":quarantine_size_mb=16";
        pid = h.Start("Vornasil", machine, {}, env);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", machine) >= 2; }, 20000));
        ASSERT_TRUE(harness::WaitFor([&] {
            Value d = h.Dump("Vornasil", pid);
            return d["tray"].size() == 1 && d["tray"].at(0)["icon"].AsInt() == 128;
        }));
    }

    // The datagrams the stand-in sent the member's machine in the session so far, as
    // further samples.
    std::vector<hostile::Sample> SessionSamples()
    {
        std::vector<hostile::Sample> got;
        for (const Value& line : h.ServerLogLines())
            if (line["dir"].AsString() == "out" && line["addr"].AsString() == machine)
                got.push_back({line["code"].AsString(), AfxUtf8ToGbk(line["payload"].AsString())});
        return got;
    }

    // A dump of the main client, its time taken; a failure when it did not answer.
    Value TimedDump()
    {
        auto start = Clock::now();
        Value d = h.Dump("Vornasil", pid);
        long ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        maxLatencyMs = std::max(maxLatencyMs, ms);
        EXPECT_TRUE(d["ok"].AsBool()) << "the drive did not answer: " << d.Dump();
        EXPECT_LE(ms, harness::Stretched(2000)) << "a dump took " << ms << " ms, after:" << LastBatch();
        return d;
    }

    // The codes of the batch sent last, printable.
    std::string LastBatch() const
    {
        std::string out;
        for (const std::string& d : lastBatch) {
            std::string code = d.substr(0, 20);
            for (char& c : code)
                if (c < 32 || c > 126)
                    c = '?';
            out += " " + code + "(" + std::to_string(d.size()) + ")";
        }
        return out;
    }

    // The processes of the test's scope besides the stand-in and the main client: what
    // the main client started, those that stay open. The sound players end once their
    // sound has played and the notice's stand-in as soon as it has recorded its start, so
    // how many of them are alive at once says only how busy the machine is: they are not
    // counted.
    size_t Children()
    {
        size_t n = 0;
        childNames.clear();
        for (int p : h.ScopeProcesses()) {
            if (p == pid || p == h.StandinPid())
                continue;
            std::ifstream comm("/proc/" + std::to_string(p) + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name == "playzub" || name == "playjvx" || name == "Pondrelo")
                continue;
            n++;
            childNames[name]++;
        }
        return n;
    }
    // The names of the children Children() found, and how many of each.
    std::string ChildNames() const
    {
        std::string out;
        for (const auto& [name, n] : childNames)
            out += " " + name + " x" + std::to_string(n);
        return out;
    }

    // One look at the program between batches: alive, answering, memory, boxes, windows
    // and children. answerBoxes closes the open box (cancel where it can), as a member
    // who answers now and then would.
    void Look(bool answerBoxes)
    {
        ASSERT_TRUE(h.Running(pid)) << "the main client ended";
        Value d = TimedDump();
        ASSERT_TRUE(d["ok"].AsBool());
        long rss = ResidentKb(pid);
        maxRssKb = std::max(maxRssKb, rss);
        maxWindows = std::max(maxWindows, (long)d["windows"].size());
        long children = (long)Children();
        if (children > maxChildren) {
            maxChildren = children;
            mostChildren = ChildNames();
        }
        trace->Update();
        if (answerBoxes) {
            for (int i = 0; i < 4 && !d["msgbox"].IsNull(); i++) {
                const Value& buttons = d["msgbox"]["buttons"];
                std::string pick = buttons.at(buttons.size() - 1).AsString();
                h.Drive("Vornasil", pid, Request({{"cmd", "answer"}, {"button", pick}}));
                d = TimedDump();
            }
            if (!d["filedialog"].IsNull())
                h.Drive("Vornasil", pid, Request({{"cmd", "answer"}, {"button", "cancel"}}));
            if (d["menu"].IsArray())
                h.Drive("Vornasil", pid, Request({{"cmd", "close"}}));
        }
    }

    // Waits until the hub has read every datagram waiting for it (at most a few seconds).
    void Drain()
    {
        harness::WaitFor(
            [&] {
                long queued = 0, drops = 0;
                return !SocketQueue(machine, 80, queued, drops) || queued == 0;
            },
            5000);
    }

    // Sends count datagrams of the mutator from the peers in turn, looking at the program
    // after every batch. rewrite may change a datagram before it goes (from one peer).
    void Flood(const char* phase, long count, std::vector<harness::Peer*> from, bool answerBoxes,
               const std::function<std::string(std::string, size_t)>& rewrite = nullptr)
    {
        long dropsBefore = 0, queued = 0;
        SocketQueue(machine, 80, queued, dropsBefore);
        long sent = 0;
        size_t next = 0;
        auto start = Clock::now();
        while (sent < count && !::testing::Test::HasFatalFailure()) {
            lastBatch.clear();
            for (int i = 0; i < kBatch && sent < count; i++, sent++) {
                size_t peer = next++ % from.size();
                std::string d = mutator->Next();
                if (rewrite)
                    d = rewrite(std::move(d), peer);
                from[peer]->Send(d, machine, 80);
                lastBatch.push_back(std::move(d));
            }
            Drain();
            Look(answerBoxes && (sent / kBatch) % 5 == 0);
        }
        long dropsAfter = 0;
        SocketQueue(machine, 80, queued, dropsAfter);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("[hostile] %-9s sent %ld datagrams in %.1f s (%ld dropped by the kernel); "
                    "rss max %ld kB, drive answer max %ld ms, boxes %ld (deepest %ld), programs started %ld, "
                    "children max %ld (%s), windows max %ld\n",
                    phase, sent, seconds, dropsAfter - dropsBefore, maxRssKb, maxLatencyMs, trace->boxes,
                    trace->maxDepth, trace->started, maxChildren, mostChildren.c_str(), maxWindows);
        for (const auto& [name, n] : trace->programs)
            std::printf("[hostile]   so far started %ld times: %s\n", n, name.c_str());
        std::fflush(stdout);
    }

    harness::Harness h;
    std::string machine, stranger;
    int pid = 0;
    long total = 0;
    uint32_t seed = 0;
    std::unique_ptr<hostile::Mutator> mutator;
    std::unique_ptr<TraceWatch> trace;
    long maxLatencyMs = 0, maxRssKb = 0, maxWindows = 0, maxChildren = 0;
    std::map<std::string, long> childNames;
    std::vector<std::string> lastBatch;
    std::string mostChildren; // the children when there were most
};

TEST_F(HostileProcess, SurvivesAFloodOfHostileDatagramsAndNoStrangerChangesWhatTheMemberSees)
{
    ASSERT_NO_FATAL_FAILURE(SignIn());
    trace = std::make_unique<TraceWatch>(h.TraceFile(), pid);

    // The samples: every code the hub takes, and what the session really carried.
    hostile::Names names{kMember, kOther, machine, h.ServerAddress()};
    std::vector<hostile::Sample> samples = hostile::HubSamples(names);
    std::vector<hostile::Sample> session = SessionSamples();
    ASSERT_FALSE(session.empty());
    samples.insert(samples.end(), session.begin(), session.end());
    mutator = std::make_unique<hostile::Mutator>(seed, samples, names);

    // Settled: the search of the sign-in has been shown and its note cleared; what the
    // member sees now stays so without anyone sending anything.
    harness::WaitFor([&] {
        return harness::ControlOf(h.Dump("Vornasil", pid), 1021, 103)["text"].AsString().empty();
    }, 30000);
    harness::WaitFor([] { return false; }, 1000);
    Look(true);
    const long rssStart = ResidentKb(pid);
    maxRssKb = 0;
    const std::vector<std::string> before = Seen(TimedDump());
    trace->Update();
    const long eventsBefore = trace->Events();
    const size_t childrenBefore = Children();

    // A stranger: another machine's address, from several ports, with the forms of the
    // server's and the child programs' datagrams.
    harness::Peer strangerA(stranger), strangerB(stranger);
    ASSERT_TRUE(strangerA.Ok() && strangerB.Ok());
    const long strangerCount = total * 4 / 10, ownCount = total * 3 / 10, serverCount = total - strangerCount - ownCount;
    ASSERT_NO_FATAL_FAILURE(Flood("stranger", strangerCount, {&strangerA, &strangerB}, false));
    Drain();
    harness::WaitFor([] { return false; }, 1000);
    trace->Update();
    const std::vector<std::string> after = Seen(TimedDump());
    EXPECT_TRUE(after == before) << "a stranger's datagrams changed what the member sees:\n"
                             << Difference(before, after, "- ") << Difference(after, before, "+ ");
    EXPECT_EQ(trace->Events(), eventsBefore) << "a stranger's datagrams opened a box or started a program: "
                                             << trace->boxes << " boxes, " << trace->started << " programs (first: "
                                             << (trace->programs.empty() ? "" : trace->programs.begin()->first) << ")";
    EXPECT_EQ(Children(), childrenBefore);

    // The member's own machine: any port but the hub's own. A refusal names where the
    // hub sends its answer: kept to a loopback address, whatever the mutation made of it.
    harness::Peer own(machine);
    ASSERT_TRUE(own.Ok());
    auto loopbackOnly = [&](std::string d, size_t) {
        if (d.rfind("pondrelo_no_receive_", 0) == 0) {
            size_t mark = d.find(']');
            d = "pondrelo_no_receive_" + stranger + (mark == std::string::npos ? std::string() : d.substr(mark));
        }
        return d;
    };
    ASSERT_NO_FATAL_FAILURE(Flood("own", ownCount, {&own}, true, loopbackOnly));

    // The server: its address and both its ports, the stand-in stopped so that they are
    // free. Being signed in elsewhere is the one notice that rightly ends the program,
    // so that exact datagram is left out.
    h.Terminate(h.StandinPid());
    ASSERT_TRUE(h.WaitExit(h.StandinPid(), 10000).has_value());
    harness::Peer server80(h.ServerAddress(), 80), server83(h.ServerAddress(), 83), serverAny(h.ServerAddress());
    ASSERT_TRUE(server80.Ok() && server83.Ok() && serverAny.Ok());
    auto notSignedInElsewhere = [&](std::string d, size_t) {
        if (d == std::string("stop_myIpadd_Chang__") + kMember)
            d += "x";
        return d;
    };
    ASSERT_NO_FATAL_FAILURE(Flood("server", serverCount, {&server80, &server83, &serverAny}, true, notSignedInElsewhere));

    Drain();
    Look(true);
    const long rssEnd = ResidentKb(pid);
    std::printf("[hostile] datagrams: %ld empty, %ld up to the code's length, %ld up to 10,000 bytes, %ld over "
                "10,000 bytes\n",
                (long)mutator->empty, (long)mutator->short_, (long)mutator->normal, (long)mutator->oversized);
    std::printf("[hostile] memory: %ld kB before, %ld kB after, %ld kB at most; drive answer max %ld ms; "
                "boxes %ld, deepest nesting %ld, %zu kinds, %ld inside one of the same text; programs started %ld, "
                "children at most %ld\n",
                rssStart, rssEnd, maxRssKb, maxLatencyMs, trace->boxes, trace->maxDepth, trace->kinds.size(),
                trace->sameNested, trace->started, maxChildren);
    for (const std::string& kind : trace->kinds)
        std::printf("[hostile]   box: %s\n", kind.c_str());
    std::fflush(stdout);

    EXPECT_TRUE(h.Running(pid));
    // A box of each kind at most once at a time, so boxes nest no deeper than there are
    // kinds (how deep they get before the member answers depends on the machine's pace).
    EXPECT_EQ(trace->sameNested, 0);
    EXPECT_LE(trace->maxDepth, (long)trace->kinds.size());
    // The chat windows and the notifiers it starts stay few.
    EXPECT_LE(maxChildren, 16);
    // Memory: bounded by what a working client holds, whatever the count sent.
    EXPECT_LE(rssEnd, rssStart + 64 * 1024);
}

} // namespace
