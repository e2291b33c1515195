// File transfer through the real programs against the same exchange played by plain UDP
// loops, side by side in one run:
//  - a 10,000,000-byte file's bytes per second from A's file sender (Kavrinot) to B's file
//    receiver (Rendusko), directly and relayed through both main clients' hubs and the
//    stand-in server. The protocol is stop and wait: the receiver asks for a block as soon
//    as the one before has arrived and repeats its request after 200 ms without an answer,
//    and the sender answers each request with one block of at most 1000 data bytes. So the
//    most a transfer can reach on loopback is what a plain loop reaches doing the same in
//    turn (request, block written to the kept file, next request, repeated at 200 ms): a
//    plain block server answering from memory, directly and through three plain relays
//    standing for the hubs and the server. That is the limit, printed without a goal. The
//    goal, at least 0.9, is against the same exchange played by bare toolkit programs (the
//    layer's socket and event loop with nothing of the system's: a block server, relays and
//    a receiver writing each block to a file), as the programs take their datagrams from the
//    toolkit's event loop in their windows' threads. The relayed way also carries the
//    stand-in server's own cost, its log of every datagram included; the relay standing for
//    the server keeps a plain log of its own on both references, a line for every datagram
//    in and out.
//  - the sender's memory: its anonymous resident size (RssAnon) while its file dialog is
//    open (the window's buffer is allocated then but not yet touched), its highest while it
//    sends a 10 MB and a 100 MB file, against the 10,000-block window it holds (10,000 whole
//    block datagrams of 1026 bytes): the window bounds its growth, whatever the file's size.
//    Pages of files (the fonts' among them, which a program maps when it paints and gives
//    back a little after) are left out on both readings, and the reading at the dialog waits
//    until the sender's size has held still for a second: read at once, it held the fonts'
//    pages or not, and the dialog's own filling in or not, and the growth moved by a fifth
//    of a window between runs.
// The real programs run as separate processes through the process harness of the tests,
// driven as the file-transfer process test drives them: A chooses "文件传送" on B in his
// friend list, picks the file in the sender's file dialog, B's file-offer notifier (stood
// in for) accepts, and the bench picks where B's receiver keeps it. The transfer is timed
// by watching the kept file grow (the receiver writes each block as it comes into its part
// file, "<name>.part", which takes the kept name once whole), so the drive's own cost stays
// out of the figure.
// B's main client starts at most four file-offer notifiers a minute, so every four offers
// the bench starts the members, the stand-in and both references afresh.
// Prints the figures and ratios; asserts nothing. Needs root (UDP ports 80 to 91).
// Each way is measured in rounds (bench::MeasureInRounds), each round one transfer through
// the programs, one through the toolkit programs and one through the plain loop, in turns;
// the rows give the median ratios and the spreads of the rounds.
// Options: --rounds N (exactly N rounds of each way; by default 5 to 11 until the median
// ratio holds), --memory-mb N (the larger file of the memory figure; default 100, 0 leaves
// it out).
//
// The system's socket headers come first: afxsock.h leaves their definitions alone.
#include <fcntl.h>
#include <poll.h>

#include "udpsupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "benchsupport.h"

namespace {

using bench::OpenSocket;
using bench::SendTo;
using bench::Seconds;
using Clock = std::chrono::steady_clock;
using platform::json::Value;

const char kA[] = "100001";
const char kB[] = "100002";
constexpr int kPage = 103;
constexpr int IDC_FRIEND_LIST = 1286;
constexpr int ID_MENU_SEND_FILE = 32839;
constexpr long long kFileSize = 10 * 1000 * 1000;
// One window of the sender: 10,000 block datagrams of 26 + 1000 bytes.
constexpr long long kWindowBytes = 10000LL * 1026;
// The receiver's repeat of an unanswered request.
constexpr int kRepeatMs = 200;
// Every program of an exchange, the system's and the plain loop's, runs on one processor,
// the one that was idlest as the session started, and the bench watches the kept file
// from the next idlest. Left to the scheduler, the two ends of a hop came to lie now on one
// processor and now on two, waiting for an idle one to wake, and the same build's direct
// figure moved from 0.29 to 1.02 between two runs; with each party on a processor of its
// own, a hop waits for whatever else that processor runs.
int g_exchangeProcessor = 1;
int g_watchProcessor = 0;

// Places the process's threads on the exchange's processor; false when that failed.
bool OnExchangeProcessor(int pid)
{
    return pid > 0 && bench::PinAllThreads(pid, g_exchangeProcessor);
}

// The field of /proc/<pid>/status once it has held still for a second (looked at every
// 100 ms, for at most 10 s): a window just shown still fills in what it shows for a
// moment after.
long SettledKiB(int pid, const char* field)
{
    long last = bench::StatusKiB(pid, field);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int still = 0; still < 10 && std::chrono::steady_clock::now() < deadline;) {
        usleep(100000);
        long now = bench::StatusKiB(pid, field);
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return last;
}

// Bytes of every value, zero bytes included, different in every block.
std::string FileBytes(long long size)
{
    std::string bytes((size_t)size, '\0');
    unsigned long long x = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(&bytes[i], &x, 8);
    }
    return bytes;
}

// The processor time each party of an exchange took a block while the file was going,
// from a fifth of it to four fifths, so that neither the start nor the end counts: on the
// one processor of the exchange, a block's time is the parties' times together.
struct PartyTimes {
    std::vector<std::string> names;
    std::vector<double> microseconds; // a block, one a party
};

// Takes the parties' use at a fifth and at four fifths of a transfer.
class BlockUse {
public:
    explicit BlockUse(std::vector<std::pair<std::string, int>> parties) : m_parties(std::move(parties)) {}

    // Called as the transfer goes, with the blocks kept so far of all the file's.
    void At(long long blocks, long long total)
    {
        if (!m_started && blocks >= total / 5) {
            m_started = true;
            m_from = Take();
            m_fromBlocks = blocks;
        } else if (m_started && !m_ended && blocks >= total * 4 / 5) {
            m_ended = true;
            m_to = Take();
            m_toBlocks = blocks;
        }
    }

    // Empty until both points have been taken.
    PartyTimes Times() const
    {
        PartyTimes t;
        if (!m_ended || m_toBlocks <= m_fromBlocks)
            return t;
        for (size_t i = 0; i < m_parties.size(); i++) {
            t.names.push_back(m_parties[i].first);
            t.microseconds.push_back((m_to[i].seconds - m_from[i].seconds) * 1e6 / (double)(m_toBlocks - m_fromBlocks));
        }
        return t;
    }

private:
    std::vector<bench::Usage> Take() const
    {
        std::vector<bench::Usage> use;
        for (const auto& party : m_parties)
            use.push_back(bench::UsageOf(party.second));
        return use;
    }

    std::vector<std::pair<std::string, int>> m_parties;
    bool m_started = false, m_ended = false;
    std::vector<bench::Usage> m_from, m_to;
    long long m_fromBlocks = 0, m_toBlocks = 0;
};

// The exchange of a transfer played by a plain loop: block requests in turn, each sent
// when the block before has arrived and repeated after 200 ms without an answer, to a
// plain block server, directly or through plain relays.
class PlainLoop {
public:
    ~PlainLoop()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    // Starts the block server and `relays` relays in front of it; false when they do not
    // answer.
    bool Start(harness::Harness& h, int relays)
    {
        std::string serverAt = h.NewMachineAddress();
        pids.push_back(h.Start("bench_block_server", serverAt, {serverAt, "7090", std::to_string(kFileSize)}));
        m_parties = {{"block server", pids.back()}};
        m_target = serverAt;
        m_port = 7090;
        // From the sender's side: A's hub, the server, B's hub; the requester speaks to the last.
        // The one for the server keeps a log of every datagram, as the stand-in does.
        for (int i = 0; i < relays; i++) {
            std::string at = h.NewMachineAddress();
            std::vector<std::string> args = {at, "7080", m_target, std::to_string(m_port)};
            if (i == 1)
                args.push_back(h.Root() + "relay.jsonl");
            pids.push_back(h.Start("bench_transfer_relay", at, args));
            m_parties.push_back({i == 0 ? "relay for A's hub" : i == 1 ? "relay for the server" : "relay for B's hub", pids.back()});
            m_target = at;
            m_port = 7080;
        }
        m_fd = OpenSocket(h.NewMachineAddress());
        if (m_fd < 0)
            return false;
        // The first request goes again until the loop's programs answer.
        for (int i = 0; i < 50; i++) {
            SendTo(m_fd, "Give_me_file_data_ok0", m_target, m_port);
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 100) > 0 && recv(m_fd, m_buf, sizeof m_buf, 0) > 0)
                return true;
        }
        return false;
    }

    // One file's worth of blocks, each written to the file at keep as it comes, as the
    // receiver keeps its file; its bytes per second (0 when the loop did not start).
    double Round(const std::string& keep)
    {
        if (m_fd < 0)
            return 0;
        int file = open(keep.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0)
            return 0;
        bench::TakeWaiting(m_fd);
        // The bench plays the receiver's part here, on the receiver's processor.
        bench::PinAllThreads(getpid(), g_exchangeProcessor);
        const int lastBlock = (int)(kFileSize / 1000);
        std::vector<std::pair<std::string, int>> parties = m_parties;
        parties.push_back({"plain receiver", (int)getpid()});
        BlockUse use(parties);
        long long bytes = 0;
        auto start = Clock::now();
        for (int block = 0; block <= lastBlock;) {
            SendTo(m_fd, "Give_me_file_data_ok" + std::to_string(block), m_target, m_port);
            for (;;) {
                pollfd p{m_fd, POLLIN, 0};
                if (poll(&p, 1, kRepeatMs) <= 0) {
                    repeats++;
                    break;
                }
                ssize_t n = recv(m_fd, m_buf, sizeof m_buf, 0);
                if (n < 26 || std::memcmp(m_buf, "file_data_blocks_num", 20) != 0
                    || std::atoi(std::string(m_buf + 20, 6).c_str()) != block % 10000)
                    continue;
                if (write(file, m_buf + 26, (size_t)(n - 26)) != n - 26) {
                    bench::PinAllThreads(getpid(), g_watchProcessor);
                    return 0;
                }
                bytes += n - 26;
                block++;
                use.At(block, lastBlock + 1);
                break;
            }
        }
        double rate = bytes / Seconds(start);
        times = use.Times();
        bench::PinAllThreads(getpid(), g_watchProcessor);
        close(file);
        unlink(keep.c_str());
        return rate;
    }

    int repeats = 0; // requests sent again after 200 ms
    std::vector<int> pids; // the block server and the relays
    PartyTimes times; // the last round's

private:
    int m_fd = -1;
    std::string m_target;
    int m_port = 0;
    std::vector<std::pair<std::string, int>> m_parties; // the block server and the relays, named
    char m_buf[10100];
};

// The same exchange played by bare toolkit programs, the layer's socket and event loop
// with nothing of the system's: a block server, `relays` relays in front of it (the one
// for the server keeping the plain relay's log) and a receiver that writes each block to
// the file as it comes. The receiver times its own round, from its first request to its
// last block written, and the bench watches the file grow for the parties' times.
class ToolkitLoop {
public:
    ~ToolkitLoop()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    // Starts the programs; false when they do not answer.
    bool Start(harness::Harness& h, int relays)
    {
        std::string target = h.NewMachineAddress() + ":7090";
        const std::string size = std::to_string(kFileSize);
        m_parties = {{"block server", h.Start("bench_toolkit_block_server", target.substr(0, target.find(':')), {},
                                              {{"BENCH_LISTEN", "7090"}, {"BENCH_FILE_SIZE", size}})}};
        for (int i = 0; i < relays; i++) {
            std::string at = h.NewMachineAddress();
            std::map<std::string, std::string> env = {{"BENCH_LISTEN", "7080"}, {"BENCH_UP", target}};
            if (i == 1)
                env["BENCH_LOG"] = h.Root() + "toolkit-relay.jsonl";
            m_parties.push_back({i == 0 ? "relay for A's hub" : i == 1 ? "relay for the server" : "relay for B's hub",
                                 h.Start("bench_toolkit_relay", at, {}, env)});
            target = at + ":7080";
        }
        m_receiverAt = h.NewMachineAddress();
        m_parties.push_back({"receiver", h.Start("bench_toolkit_receiver", m_receiverAt, {},
                                                 {{"BENCH_LISTEN", "7070"},
                                                  {"BENCH_UP", target},
                                                  {"BENCH_FILE_SIZE", size}})});
        for (const auto& party : m_parties)
            pids.push_back(party.second);
        m_fd = OpenSocket(h.NewMachineAddress());
        if (m_fd < 0 || std::count(pids.begin(), pids.end(), 0) > 0)
            return false;
        const char* names[] = {"bench_toolkit_block_server", "bench_toolkit_relay", "bench_toolkit_receiver"};
        return harness::WaitFor([&] {
            for (size_t i = 0; i < pids.size(); i++)
                if (!h.Dump(names[i == 0 ? 0 : i + 1 == pids.size() ? 2 : 1], pids[i])["ok"].AsBool())
                    return false;
            return true;
        }, 10000);
    }

    // One file's worth of blocks, the receiver writing them to the file at keep; its bytes
    // per second (0 when the round did not run).
    double Round(const std::string& keep)
    {
        if (m_fd < 0)
            return 0;
        bench::TakeWaiting(m_fd);
        BlockUse use(m_parties);
        SendTo(m_fd, "go " + keep, m_receiverAt, 7070);
        long long bytes = 0, microseconds = 0;
        auto start = Clock::now();
        while (Seconds(start) < 120) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 2) > 0) {
                char done[64] = {};
                if (recv(m_fd, done, sizeof done - 1, 0) > 0
                    && std::sscanf(done, "done %lld %lld", &bytes, &microseconds) == 2)
                    break;
            }
            std::error_code ec;
            auto size = std::filesystem::file_size(keep, ec);
            if (!ec)
                use.At((long long)size / 1000, kFileSize / 1000 + 1);
        }
        times = use.Times();
        unlink(keep.c_str());
        return bytes == kFileSize && microseconds > 0 ? bytes / (microseconds / 1e6) : 0;
    }

    std::vector<int> pids; // every program of the exchange
    PartyTimes times;      // the last round's

private:
    int m_fd = -1;
    std::string m_receiverAt;
    std::vector<std::pair<std::string, int>> m_parties;
};

// What one transfer through the programs showed.
struct Transfer {
    bool ok = false;
    std::string failure;
    double bytesPerSecond = 0;
    bool identical = false;
    long senderBaseKiB = 0; // anonymous resident while the sender's file dialog is open
    long senderPeakKiB = 0; // the highest anonymous resident size seen while it sent
    // From the part file seen whole to the file seen under its name (the receiver's sync
    // and rename), to the bench's 2 ms looks; 0 when both came within one look.
    double keepSeconds = 0;
    PartyTimes times; // the programs' processor time a block
};

// Two members, A and B, on machines of their own, with the stand-in; B's receiver takes
// the transport the settings force.
class Members {
public:
    // relayed: B's receiver knows A's machine as one of the service network's and sees that
    // the server knows B at another address than his own, so it relays.
    bool Start(bool relayed)
    {
        this->relayed = relayed;
        a = h.NewMachineAddress();
        b = h.NewMachineAddress();
        for (const auto& [machine, id] : {std::pair{a, kA}, std::pair{b, kB}}) {
            h.GiveOwnFolder(machine);
            h.PrepareMemberMachine(machine, id);
        }
        std::string network;
        if (relayed) {
            std::string data = h.ReadMachineFile(b, "my_data.ini");
            size_t at = data.find("]]" + b + "]]");
            if (at == std::string::npos)
                return false;
            data.replace(at + 2, b.size(), "127.0.0.250");
            h.WriteMachineFile(b, "my_data.ini", data);
            network = a;
        }
        // A's file-size level 9 lets him relay files of 10,000,000 bytes.
        std::string members = harness::ReadFile(h.MembersFile());
        size_t entry = members.find(std::string("[") + kA + "]");
        size_t attributes = entry == std::string::npos ? entry : members.find("attributes=", entry);
        if (attributes == std::string::npos)
            return false;
        members[attributes + 11 + 34] = '9';
        h.WriteMembers(members);
        h.WriteCards(SampleCards());
        if (!h.StartStandin({a + "=" + kA, b + "=" + kB}))
            return false;
        // B first, so that A finds him online; B's file-offer notifier accepts without asking.
        pidB = h.Start("Vornasil", b, {}, {{"VORNASIL_STANDIN_OFFER", "accept"}, {"VORNASIL_SERVER_NETWORK", network}});
        if (!pidB || !harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", b) >= 2; }, 15000))
            return false;
        pidA = h.Start("Vornasil", a);
        return pidA && harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", a) >= 2; }, 15000);
    }

    // A sends B a file of these bytes; the transfer's figures.
    Transfer Send(const std::string& bytes)
    {
        Transfer t;
        h.WriteMachineFile(a, "offer.bin", bytes);
        // B keeps it beside his program folder, on the same disk: never in it.
        const std::string& folder = h.ProgramFolder(b);
        const std::string received = folder.substr(0, folder.size() - 1) + "-received/";
        std::filesystem::create_directories(received);
        const std::string kept = received + "kept.bin";
        std::filesystem::remove(kept);
        harness::WaitFor([&] { return h.DrivePids("Kavrinot", a).empty() && h.DrivePids("Rendusko", b).empty(); });

        // A chooses "文件传送" on B in his friend list, once A has heard that B is online.
        int row = -1;
        harness::WaitFor([&] {
            int i = 0;
            const Value list = Page(pidA, IDC_FRIEND_LIST);
            for (const Value& r : list["rows"].elements()) {
                if (r.at(0).AsString() == harness::Utf8("李华"))
                    row = i;
                i++;
            }
            return row >= 0;
        }, 20000);
        bool offered = row >= 0 && harness::WaitFor(
                                       [&] {
                                           Drive("Vornasil", pidA,
                                                 harness::Request({{"cmd", "select"},
                                                                   {"control", IDC_FRIEND_LIST},
                                                                   {"row", row},
                                                                   {"how", "click"},
                                                                   {"window", kPage}}));
                                           if (MenuOffersSendFile())
                                               return true;
                                           Drive("Vornasil", pidA, harness::Request({{"cmd", "close"}}));
                                           return false;
                                       },
                                       10000);
        if (!offered)
            return Fail(t, row < 0 ? "B is not in A's friend list" : "A's friend menu offered no file transfer");
        Drive("Vornasil", pidA, harness::Request({{"cmd", "command"}, {"id", ID_MENU_SEND_FILE}}));
        int sender = WaitProgram("Kavrinot", a, 10000);
        if (!sender || !WaitFileDialog("Kavrinot", sender))
            return Fail(t, "the file sender did not start or asked for no file");
        pinned = OnExchangeProcessor(sender) && pinned;
        t.senderBaseKiB = SettledKiB(sender, "RssAnon:");
        Drive("Kavrinot", sender, harness::Request({{"cmd", "file"}, {"path", h.ProgramFolder(a) + "offer.bin"}}));
        int receiver = WaitProgram("Rendusko", b, 15000);
        if (!receiver || !WaitFileDialog("Rendusko", receiver))
            return Fail(t, "the file receiver did not start or asked for no place");
        pinned = OnExchangeProcessor(receiver) && pinned;
        Drive("Rendusko", receiver, harness::Request({{"cmd", "file"}, {"path", kept}}));

        // Timed from the first bytes on disk to the file whole under its name.
        const long long size = (long long)bytes.size();
        BlockUse use(relayed ? std::vector<std::pair<std::string, int>>{{"sender", sender},
                                                                        {"A's hub", pidA},
                                                                        {"stand-in", h.StandinPid()},
                                                                        {"B's hub", pidB},
                                                                        {"receiver", receiver}}
                             : std::vector<std::pair<std::string, int>>{{"sender", sender}, {"receiver", receiver}});
        long long firstSize = 0, now = 0;
        Clock::time_point first{}, partWhole{};
        auto deadline = Clock::now() + std::chrono::seconds(120);
        while (now < size && Clock::now() < deadline) {
            std::error_code ec;
            auto whole = std::filesystem::file_size(kept, ec);
            if (!ec && (long long)whole == size) {
                now = size;
            } else {
                auto s = std::filesystem::file_size(kept + ".part", ec);
                now = ec ? now : std::min((long long)s, size - 1);
                if (!ec && (long long)s == size && partWhole == Clock::time_point{})
                    partWhole = Clock::now();
            }
            t.senderPeakKiB = std::max(t.senderPeakKiB, bench::StatusKiB(sender, "RssAnon:"));
            use.At(now / 1000, size / 1000);
            if (now > 0 && firstSize == 0) {
                firstSize = now;
                first = Clock::now();
            }
            // Looked at every 2 ms: looking more often takes the processor from the programs.
            if (now < size)
                usleep(2000);
        }
        if (now < size)
            return Fail(t, "the kept file stopped at " + std::to_string(now) + " bytes");
        t.bytesPerSecond = (size - firstSize) / Seconds(first);
        if (partWhole != Clock::time_point{})
            t.keepSeconds = Seconds(partWhole);
        t.times = use.Times();

        if (!AnswerBoxHolding("Rendusko", receiver, "文件接收完成！"))
            return Fail(t, "the receiver did not say it was done");
        if (!WaitBoxHolding("Kavrinot", sender, "传送完成！"))
            return Fail(t, "the sender did not say it was done");
        t.senderPeakKiB = std::max(t.senderPeakKiB, bench::StatusKiB(sender, "RssAnon:"));
        AnswerBoxHolding("Kavrinot", sender, "传送完成！");
        t.identical = harness::ReadFile(kept) == bytes;
        std::filesystem::remove(kept);
        std::filesystem::remove(h.ProgramFolder(a) + "offer.bin");
        t.ok = true;
        return t;
    }

    harness::Harness h;
    std::string a, b;
    int pidA = 0, pidB = 0;
    bool relayed = false;
    bool pinned = true; // every program of the exchange was placed on its processor

private:
    static Transfer Fail(Transfer t, const std::string& why)
    {
        t.failure = why;
        return t;
    }
    // The sample store's comment and field lines and A's and B's cards.
    std::string SampleCards() const
    {
        std::string cards;
        const std::string sample = harness::ReadFile(h.CardsFile());
        for (size_t at = 0, end; at < sample.size(); at = end + 1) {
            end = sample.find('\n', at);
            if (end == std::string::npos)
                end = sample.size();
            std::string line = sample.substr(at, end - at);
            if (line.rfind("#", 0) == 0 || line.rfind(std::string(kA) + "-", 0) == 0
                || line.rfind(std::string(kB) + "-", 0) == 0)
                cards += line + "\n";
        }
        return cards;
    }
    Value Page(int pid, int id) { return harness::ControlOf(h.Dump("Vornasil", pid), id, kPage); }
    void Drive(const std::string& program, int pid, const Value& request) { h.Drive(program, pid, request); }
    bool MenuOffersSendFile()
    {
        Value menu;
        harness::WaitFor([&] { return (menu = h.Dump("Vornasil", pidA)["menu"]).IsArray(); });
        for (const Value& i : menu.elements())
            if (i["id"].AsInt() == ID_MENU_SEND_FILE)
                return true;
        return false;
    }
    int WaitProgram(const std::string& program, const std::string& machine, int timeoutMs)
    {
        int pid = 0;
        harness::WaitFor(
            [&] {
                std::vector<int> pids = h.DrivePids(program, machine);
                pid = pids.empty() ? 0 : pids.back();
                return pid != 0;
            },
            timeoutMs);
        return pid;
    }
    // Waits for the program's message box whose text holds part (GBK).
    bool WaitBoxHolding(const std::string& program, int pid, const char* part)
    {
        const std::string utf8 = harness::Utf8(part);
        return harness::WaitFor(
            [&] { return harness::BoxText(h.Dump(program, pid)).find(utf8) != std::string::npos; }, 30000);
    }
    bool AnswerBoxHolding(const std::string& program, int pid, const char* part)
    {
        return WaitBoxHolding(program, pid, part)
            && h.Drive(program, pid, harness::Request({{"cmd", "answer"}, {"button", "ok"}}))["ok"].AsBool();
    }
    bool WaitFileDialog(const std::string& program, int pid)
    {
        return harness::WaitFor([&] { return h.Dump(program, pid)["filedialog"].IsObject(); }, 10000);
    }
};

// The members of one way, direct or relayed, with the plain loop beside them. B's main
// client starts at most four file-offer notifiers a minute (one that has not refused counts
// for a minute), so a session takes four offers and a fresh one, members, stand-in and
// plain loop, takes the next: quicker than waiting out the minute.
class Session {
public:
    Session(bool relayed, int relays) : m_relayed(relayed), m_relays(relays) {}
    ~Session() { Stop(); }

    // A fresh session; false when the stand-in or the main clients did not start.
    bool Start()
    {
        Stop();
        m_members = std::make_unique<Members>();
        m_offers = 0;
        if (!m_members->Start(m_relayed))
            return false;
        m_loop = std::make_unique<PlainLoop>();
        m_loopStarted = m_loop->Start(m_members->h, m_relays);
        m_toolkit = std::make_unique<ToolkitLoop>();
        m_toolkitStarted = m_toolkit->Start(m_members->h, m_relays);
        std::vector<int> processors = bench::ProcessorsByIdleness(0.33);
        if (processors.size() >= 2) {
            g_exchangeProcessor = processors[0];
            g_watchProcessor = processors[1];
        }
        // The hubs and the stand-in carry the relayed blocks as the plain relays do.
        bool pinned = OnExchangeProcessor(m_members->pidA) && OnExchangeProcessor(m_members->pidB)
            && OnExchangeProcessor(m_members->h.StandinPid());
        for (const std::vector<int>* loop : {&m_loop->pids, &m_toolkit->pids})
            for (int pid : *loop)
                pinned = OnExchangeProcessor(pid) && pinned;
        m_members->pinned = pinned;
        bench::PinAllThreads(getpid(), g_watchProcessor);
        return true;
    }

    // A sends B a file of these bytes, in a fresh session once this one has made its four
    // offers.
    Transfer Send(const std::string& bytes)
    {
        if (m_offers == kOffersPerSession && !Start()) {
            Transfer t;
            t.failure = "a fresh session's stand-in or main clients did not start";
            return t;
        }
        m_offers++;
        return m_members->Send(bytes);
    }

    // One file's worth of blocks through the plain loop: its bytes per second, -1 when the
    // loop did not run.
    double PlainRound()
    {
        if (!m_loopStarted || !m_members)
            return -1;
        double rate = m_loop->Round(m_members->h.ProgramFolder(m_members->b) + "plain.bin");
        return rate > 0 ? rate : -1;
    }

    // One file's worth of blocks through the bare toolkit programs: its bytes per second,
    // -1 when they did not run.
    double ToolkitRound()
    {
        if (!m_toolkitStarted || !m_members)
            return -1;
        double rate = m_toolkit->Round(m_members->h.ProgramFolder(m_members->b) + "toolkit.bin");
        return rate > 0 ? rate : -1;
    }

    // The parties' processor time a block in the last plain round, and the last toolkit one.
    PartyTimes PlainTimes() const { return m_loop ? m_loop->times : PartyTimes{}; }
    PartyTimes ToolkitTimes() const { return m_toolkit ? m_toolkit->times : PartyTimes{}; }

    int repeats = 0; // the plain loop's requests sent again after 200 ms, in all sessions
    // Whether every session's programs were placed on the exchange's processor.
    bool Pinned() const { return m_pinned && (!m_members || m_members->pinned); }

private:
    static constexpr int kOffersPerSession = 4;

    void Stop()
    {
        if (m_loop)
            repeats += m_loop->repeats;
        if (m_members)
            m_pinned = m_pinned && m_members->pinned;
        m_loop.reset();
        m_toolkit.reset();
        m_members.reset();
    }

    bool m_relayed;
    int m_relays;
    std::unique_ptr<Members> m_members;
    std::unique_ptr<PlainLoop> m_loop;
    bool m_loopStarted = false;
    std::unique_ptr<ToolkitLoop> m_toolkit;
    bool m_toolkitStarted = false;
    int m_offers = 0;
    bool m_pinned = true;
};

double MB(double bytes)
{
    return bytes / 1e6;
}

// The transfers of one way measured in rounds, each one transfer through the programs, one
// through the bare toolkit programs and one through the plain loop, in turns; the first
// transfer that went through stands for the sender's memory.
struct Way {
    bench::TwoReferences rounds; // against the toolkit programs, and the plain loop
    Transfer first;              // the first transfer that went through (its memory figures)
    std::string failure;         // why a transfer through the programs failed, if one did
    bool identical = true;
    int repeats = 0;
    std::vector<double> keepSeconds; // each transfer's Transfer::keepSeconds
    std::vector<PartyTimes> systemTimes, toolkitTimes, plainTimes; // each round's
};

Way MeasureWay(Session& s, const std::string& bytes, const bench::RoundRule& rule)
{
    Way w;
    // A reference's round: its bytes per second in MB, with its parties' times kept.
    auto reference = [&](double (Session::*round)(), PartyTimes (Session::*times)() const,
                         std::vector<PartyTimes>& kept) -> double {
        const double rate = (s.*round)();
        if (rate > 0 && !(s.*times)().names.empty())
            kept.push_back((s.*times)());
        return rate > 0 ? MB(rate) : -1;
    };
    w.rounds = bench::MeasureInRounds(
        [&]() -> double {
            if (!w.failure.empty())
                return -1;
            Transfer t = s.Send(bytes);
            if (!t.ok) {
                w.failure = t.failure;
                return -1;
            }
            if (!w.first.ok)
                w.first = t;
            w.identical = w.identical && t.identical;
            w.keepSeconds.push_back(t.keepSeconds);
            if (!t.times.names.empty())
                w.systemTimes.push_back(t.times);
            return MB(t.bytesPerSecond);
        },
        [&] { return reference(&Session::ToolkitRound, &Session::ToolkitTimes, w.toolkitTimes); },
        [&] { return reference(&Session::PlainRound, &Session::PlainTimes, w.plainTimes); }, rule);
    return w;
}

void PrintRates(const char* way, const Way& w, const char* toolkitWay, const char* plainWay)
{
    const bench::Rounds& toolkit = w.rounds.reference;
    const bench::Rounds& plain = w.rounds.limit;
    std::printf("  %s\n", way);
    if (!w.failure.empty())
        std::printf("    through the programs   not measured: %s\n", w.failure.c_str());
    if (!toolkit.system.empty())
        std::printf("    through the programs   %8.2f MB/s (median of %zu)%s\n", toolkit.System(),
                    toolkit.system.size(), w.identical ? "" : " (the kept file differs from the sent one!)");
    if (!w.keepSeconds.empty())
        std::printf("    of which the keeping   %8.1f ms (median: the part file whole to the file under its name)\n",
                    bench::Median(w.keepSeconds) * 1e3);
    std::printf("    %-22s %8.2f MB/s (median of %zu)\n", toolkitWay, toolkit.Reference(), toolkit.reference.size());
    std::printf("    %-22s %8.2f MB/s (median of %zu)\n", plainWay, plain.Reference(), plain.reference.size());
    if (toolkit.Ratio() > 0)
        std::printf("    ratio to the toolkit   %8.2f, rounds %s (goal: at least 0.9, %s)\n", toolkit.Ratio(),
                    toolkit.Spread().c_str(), toolkit.Ratio() >= 0.9 ? "met" : "not met");
    if (plain.Ratio() > 0)
        std::printf("    ratio to the plain     %8.2f, rounds %s (the limit: no goal)\n", plain.Ratio(),
                    plain.Spread().c_str());
    std::printf("    processor time a block, from a fifth of the file to four fifths (medians of the rounds, us)\n");
    for (const auto& [side, rounds] : {std::pair{"programs", &w.systemTimes}, std::pair{"toolkit", &w.toolkitTimes},
                                       std::pair{"plain", &w.plainTimes}}) {
        if (rounds->empty())
            continue;
        std::printf("      %-9s", side);
        std::vector<double> sums;
        for (const PartyTimes& t : *rounds) {
            double sum = 0;
            for (double us : t.microseconds)
                sum += us;
            sums.push_back(sum);
        }
        const PartyTimes& first = rounds->front();
        for (size_t i = 0; i < first.names.size(); i++) {
            std::vector<double> party;
            for (const PartyTimes& t : *rounds)
                party.push_back(t.microseconds[i]);
            std::printf(" %s %.1f,", first.names[i].c_str(), bench::Median(party));
        }
        std::printf(" in all %.1f\n", bench::Median(sums));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Rounds of each way: at least 5, at most 11, none begun after 45 s; the relayed way,
    // whose rounds spread wider (six programs share the processor), at least 7 and none
    // begun after 60 s.
    bench::RoundRule rule;
    rule.least = 5;
    rule.most = 11;
    rule.seconds = 45;
    bench::RoundRule relayedRule = rule;
    relayedRule.least = 7;
    relayedRule.seconds = 60;
    long long memoryMb = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rule.least = rule.most = relayedRule.least = relayedRule.most = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--memory-mb") == 0)
            memoryMb = std::max(0LL, std::atoll(argv[i + 1]));
    }
    bench::Rows(memoryMb > 0 ? 7 : 6);
    const std::string tenMegabytes = FileBytes(kFileSize);

    Way direct, relayed;
    Transfer large;
    bool pinned = true;
    {
        Session s(false, 0);
        if (!s.Start()) {
            std::fprintf(stderr, "the stand-in or the main clients did not start (ports 80 to 91 need root)\n");
            return 1;
        }
        direct = MeasureWay(s, tenMegabytes, rule);
        if (memoryMb > 0)
            large = s.Send(FileBytes(memoryMb * 1000 * 1000));
        direct.repeats = s.repeats;
        pinned = s.Pinned();
    }
    {
        Session s(true, 3);
        if (!s.Start()) {
            std::fprintf(stderr, "the stand-in or the main clients did not start for the relayed transfer\n");
            return 1;
        }
        relayed = MeasureWay(s, tenMegabytes, relayedRule);
        relayed.repeats = s.repeats;
        pinned = pinned && s.Pinned();
    }

    std::printf("a file of %lld bytes from A's sender to B's receiver, stop and wait, in rounds\n", kFileSize);
    PrintRates("direct", direct, "toolkit programs", "plain UDP loop");
    PrintRates("relayed through both hubs and the stand-in", relayed, "toolkit, 3 relays", "plain loop, 3 relays");
    std::printf("  the plain loop's requests repeated after 200 ms: %d direct, %d relayed\n", direct.repeats,
                relayed.repeats);
    std::printf("  %s\n", pinned ? "every program of an exchange ran on one processor, the bench's watch on another"
                                   : "not every program could be placed on the exchange's processor: figures may move");

    std::printf("the sender's memory against its window of 10,000 blocks (%lld bytes, %ld KiB)\n", kWindowBytes,
                (long)(kWindowBytes / 1024));
    auto memory = [&](const char* what, const Transfer& t) {
        if (!t.ok) {
            std::printf("  %-34s not measured%s%s\n", what, t.failure.empty() ? "" : ": ", t.failure.c_str());
            return;
        }
        long growth = t.senderPeakKiB - t.senderBaseKiB;
        std::printf("  %-34s anonymous peak %7ld KiB, %7ld KiB over its %ld KiB at the file dialog: %.2f windows\n",
                    what, t.senderPeakKiB, growth, t.senderBaseKiB, growth * 1024.0 / kWindowBytes);
    };
    memory("a 10 MB file (direct)", direct.first);
    memory("a 10 MB file (relayed)", relayed.first);
    std::string largeName = "a " + std::to_string(memoryMb) + " MB file (direct)";
    if (memoryMb > 0) {
        memory(largeName.c_str(), large);
        if (large.ok)
            std::printf("  %-34s %.2f MB/s%s\n", "  its transfer", MB(large.bytesPerSecond),
                        large.identical ? "" : " (the kept file differs from the sent one!)");
    }
    std::printf("  goal: the growth stays about one window, whatever the file's size\n");

    bench::Row("10 MB file sender to receiver, direct", direct.rounds.reference, 2, "MB/s",
               "bare toolkit block server and receiver", ">= 0.9");
    bench::Row("10 MB file sender to receiver, direct, the limit", direct.rounds.limit, 2, "MB/s", "plain UDP loop",
               "none");
    bench::Row("10 MB file sender to receiver, relayed", relayed.rounds.reference, 2, "MB/s",
               "bare toolkit programs, 3 toolkit relays", ">= 0.9");
    bench::Row("10 MB file sender to receiver, relayed, the limit", relayed.rounds.limit, 2, "MB/s",
               "plain loop, 3 plain relays", "none");
    // About one window: its growth is the window's blocks and what reading them costs.
    auto memoryRow = [&](const std::string& figure, const Transfer& t) {
        double growth = t.ok ? (double)(t.senderPeakKiB - t.senderBaseKiB) : -1;
        bench::Row(figure, bench::Value(growth, 0, "KiB"), bench::Value(kWindowBytes / 1024.0, 0, "KiB"),
                   "its window of 10,000 blocks", t.ok ? growth * 1024.0 / kWindowBytes : -1, "<= 1.1");
    };
    memoryRow("sender's memory growth, 10 MB file (direct)", direct.first);
    memoryRow("sender's memory growth, 10 MB file (relayed)", relayed.first);
    if (memoryMb > 0)
        memoryRow("sender's memory growth, " + std::to_string(memoryMb) + " MB file (direct)", large);
    return 0;
}
