// Load: many members, each a real main client on a machine of his own signed in through
// the stand-in service, chat in pairs through their chat windows as fast as a window lets
// a member send, while the server loses a steady share of the acknowledgements and a peer
// asks every member's presence again and again. Nothing may be lost: every message the
// windows sent stands once in the sender's transcript and once in the receiver's, and
// every presence question is answered. The soak is one member's client under steady
// presence questions, searches and chat for a while, its resident memory sampled.
//
// Both are small by default, for CI; the environment makes them large (docs/load.md):
//   VORNASIL_LOAD_MEMBERS (6), VORNASIL_LOAD_SECONDS (30), VORNASIL_LOAD_INTERVAL_MS (600),
//   VORNASIL_LOAD_DROP_EVERY (10), VORNASIL_SOAK_SECONDS (20),
//   VORNASIL_SOAK_SAMPLE_SECONDS (2).
// Each prints its figures: messages sent and delivered, resends, lost acknowledgements,
// each client's processor time and resident memory, the stand-in's datagrams per second
// and how the presence questions were answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"

namespace {

using harness::Request;
using harness::Utf8;
using platform::json::Value;
using Clock = std::chrono::steady_clock;

// The main client's tray command that opens the chat with a waiting message's sender.
constexpr int kShowWindow = 32771;
// The workspace page and its category button (a search of one category's cards).
constexpr int kPage = 103;
constexpr int kCategoryButton = 1318;
// The chat window's input and send button.
constexpr int kInput = 1019;
constexpr int kSend = 1031;
// How long a presence question may wait for its answer before it counts as unanswered (a
// quiet machine's time, stretched).
constexpr int kPresenceWaitMs = 5000;
// A chat window's timer, and the tick at which it gives up a message never acknowledged
// (after its three resends).
constexpr int kTalkTickMs = 70;
constexpr int kTalkDropTicks = 400;
// Threads that drive the members' chat windows.
constexpr size_t kSenderThreads = 4;
// The asker the presence questions name: nobody the members know.
constexpr char kAsker[] = "900001";

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

double SecondsOf(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::vector<std::string> Split(const std::string& text, const std::string& mark)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t next = text.find(mark, at);
        out.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            return out;
        at = next + mark.size();
    }
}

// The whole records of a transcript, newest first.
std::vector<std::string> Records(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        size_t end = text.find("]]\r\n", at);
        if (end == std::string::npos)
            return out;
        out.push_back(text.substr(at, end + 4 - at));
        at = end + 4;
    }
}

// Field i of a transcript record: name, text, date, sender, receiver, server.
std::string FieldOf(const std::string& record, int i)
{
    std::vector<std::string> f = Split(record, "]]");
    return i < (int)f.size() ? f[(size_t)i] : std::string();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t at = (size_t)(p * (double)(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// A transcript read again and again while its window prepends records and cuts the
// oldest away: every record that ever stood in it is kept once, however many reads saw
// it. A read that shares nothing with the one before missed records in between (a gap).
struct TranscriptFollower {
    std::vector<std::string> last; // the latest read, newest first
    std::vector<std::string> seen; // every record, oldest first
    int gaps = 0;

    void Read(const std::string& text)
    {
        std::vector<std::string> now = Records(text);
        // The smallest k for which now[k..] is how the last read began: the k newest are new.
        size_t k = 0;
        for (; k < now.size(); k++) {
            size_t rest = now.size() - k;
            if (rest <= last.size() && std::equal(now.begin() + (long)k, now.end(), last.begin()))
                break;
        }
        if (k == now.size() && !now.empty() && !last.empty())
            gaps++;
        for (size_t i = k; i-- > 0;)
            seen.push_back(now[i]);
        last = std::move(now);
    }
};

// The stand-in's datagram log, read as it grows.
struct LogFollower {
    std::string path;
    std::streamoff offset = 0;
    std::string partial;
    long in = 0, out = 0, lost = 0;
    // A message by its sender and window id ("sender~@[id]"): how often the server got it,
    // and how often it passed on its acknowledgement.
    std::map<std::string, int> toServer;
    std::map<std::string, int> acks;
    std::map<std::string, int> lostAcks;
    // Card queries from one machine, and the answers the server sent it.
    std::string searcher;
    long queries = 0, answers = 0;

    static std::string KeyOf(const std::string& sender, const std::string& tagged)
    {
        size_t close = tagged.find(']');
        return sender + "~@" + (close == std::string::npos ? tagged : tagged.substr(0, close + 1));
    }

    void Poll()
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return;
        file.seekg(offset);
        std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        offset += (std::streamoff)chunk.size();
        partial += chunk;
        size_t start = 0;
        for (size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1)
            Line(partial.substr(start, end - start));
        partial.erase(0, start);
    }

    void Line(const std::string& text)
    {
        Value v;
        if (!Value::Parse(text, v))
            return;
        const std::string& dir = v["dir"].AsString();
        const std::string& code = v["code"].AsString();
        const std::string& payload = v["payload"].AsString();
        if (dir == "in")
            in++;
        else if (dir == "out")
            out++;
        else if (dir == "drop")
            lost++;
        if (dir == "in" && code == "jxx_data_out_to_ser_") {
            std::vector<std::string> f = Split(payload, "~@");
            if (f.size() >= 6)
                toServer[KeyOf(f[2], f[5])]++;
        } else if ((dir == "out" || dir == "drop") && code == "jxx_data_out_all_ok_") {
            std::vector<std::string> f = Split(payload, "~@");
            if (f.size() >= 3)
                (dir == "out" ? acks : lostAcks)[KeyOf(f[0], f[2])]++;
        } else if (!searcher.empty() && v["addr"].AsString() == searcher) {
            if (dir == "in" && code == "PS_get_data_Tel_Ip__")
                queries++;
            else if (dir == "out" && (code == "PS_had_get_data__ok_" || code == "DataBase_End_find___"))
                answers++;
        }
    }
    long Datagrams() const { return in + out; }

    // A window sends a message at most four times (three resends), then gives it up.
    static constexpr int kSendings = 4;
    // Whether a message's sender was told it arrived, or the server lost the
    // acknowledgement of each of its sendings until the window gave it up.
    bool Settled(const std::string& key) const
    {
        auto sent = toServer.find(key);
        auto lost = lostAcks.find(key);
        return acks.count(key)
               || (sent != toServer.end() && sent->second >= kSendings && lost != lostAcks.end()
                   && lost->second >= sent->second);
    }
};

// A peer that asks the server whether each member is online and times the answers.
struct PresenceProbe {
    harness::Peer peer;
    std::string server;
    std::map<std::string, Clock::time_point> waiting;
    long asked = 0, answered = 0, unanswered = 0;
    std::vector<double> latencyMs;

    PresenceProbe(const std::string& address, std::string serverAddress) : peer(address), server(std::move(serverAddress)) {}

    void Ask(const std::string& id)
    {
        if (waiting.count(id))
            return;
        peer.Send("If_Onl_Get_his_Ipadd" + id + "~@" + kAsker, server, 83);
        waiting[id] = Clock::now();
        asked++;
    }
    void Collect()
    {
        while (std::optional<harness::Datagram> d = peer.Receive(0)) {
            if (d->text.compare(0, 20, "He_is_online_ok_ID__") != 0)
                continue;
            std::string id = Split(d->text.substr(20), "~@")[0];
            auto it = waiting.find(id);
            if (it == waiting.end())
                continue;
            latencyMs.push_back(SecondsOf(Clock::now() - it->second) * 1000);
            answered++;
            waiting.erase(it);
        }
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (Clock::now() - it->second > std::chrono::milliseconds(harness::Stretched(kPresenceWaitMs))) {
                unanswered++;
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
};

struct Member {
    std::string id, peer, machine;
    int main = 0, talk = 0;
    TranscriptFollower transcript;
    int seq = 0;
    Clock::time_point nextSend;
    std::vector<std::string> said; // every text the test typed and sent, oldest first
    harness::ProcessUsage mainAtStart, talkAtStart, mainNow, talkNow;
    long mainPeakKb = 0, talkPeakKb = 0;

    std::string TranscriptName() const { return id + "_" + peer + ".txt"; }
};

class LoadProcess : public ::testing::Test {
protected:
    // n members (an even number) in pairs: 300001 with 300002, 300003 with 300004, ...
    // each on a machine of his own, each greeted by his partner once he has signed in.
    void SetUpMembers(int n, int dropEvery)
    {
        n += n % 2;
        std::string table = "# Members of the load test, in pairs.\n";
        std::vector<std::string> options;
        for (int i = 0; i < n; i++) {
            Member m;
            m.id = std::to_string(300001 + i);
            m.peer = std::to_string(300001 + (i ^ 1));
            m.machine = h.NewMachineAddress();
            members.push_back(m);
            table += "[" + m.id + "]\npassword=p" + m.id + "\nname=M" + m.id
                     + "\nbalance=100\nattributes=0000000000ffff050000000000000101e03111300000000000\nfield4=0\n"
                       "tempgroup=n\ngroups=]]]\nfriends=]]000002]管理员]server.vornasil.invalid]朋友]]]"
                     + m.peer + "]M" + m.peer + "]server.vornasil.invalid]朋友]好友]]\nprivacy=0\n\n";
            options.push_back("--greet");
            options.push_back(m.peer + ":" + m.id + ":hello " + m.id);
        }
        h.WriteMembers(table);
        if (dropEvery > 0) {
            options.push_back("--drop-every");
            options.push_back("jxx_data_out_all_ok_:" + std::to_string(dropEvery));
        }
        std::vector<std::string> signOns;
        for (Member& m : members) {
            h.GiveOwnFolder(m.machine);
            h.PrepareMemberMachine(m.machine, m.id);
            // The tray blinks for a waiting message, so that "显示窗口" opens its chat.
            h.WriteMachineFile(m.machine, "hoskandel.ini", "01" + std::string(18, '0'));
            signOns.push_back(m.machine + "=" + m.id);
        }
        ASSERT_TRUE(h.StartStandin(signOns, true, options));
        log.path = h.ServerLog();
    }

    // Starts every member's main client, answers the page's word that he has published
    // nothing, and opens each one's chat with his partner from the tray.
    void SignInAndOpenChats()
    {
        const int n = (int)members.size();
        for (Member& m : members) {
            m.main = h.Start("Vornasil", m.machine);
            ASSERT_NE(m.main, 0) << m.id;
        }
        // Online: the server confirmed the announcement from both ports.
        std::map<std::string, int> announced;
        bool online = harness::WaitFor(
            [&] {
                announced.clear();
                for (const Value& line : h.ServerLogLines())
                    if (line["dir"].AsString() == "in" && line["code"].AsString() == "Ipadd_Login_Change__")
                        announced[line["addr"].AsString()]++;
                for (const Member& m : members)
                    if (announced[m.machine] < 2)
                        return false;
                return true;
            },
            20000 + 600 * n);
        ASSERT_TRUE(online) << "not every member came online";
        const char* noCards = "\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n";
        for (Member& m : members)
            ASSERT_TRUE(h.AnswerBox("Vornasil", m.main, Utf8(noCards), "ok", 20000)) << m.id;
        for (Member& m : members) {
            ASSERT_TRUE(harness::WaitFor([&] { return !h.ReadMachineFile(m.machine, m.TranscriptName()).empty(); },
                                         20000))
                << m.id << " was not greeted";
            Value r = h.Drive("Vornasil", m.main, Request({{"cmd", "command"}, {"id", kShowWindow}}));
            ASSERT_TRUE(r["ok"].AsBool()) << m.id << ": " << r.Dump();
        }
        for (Member& m : members) {
            ASSERT_TRUE(harness::WaitFor(
                [&] {
                    std::vector<int> pids = h.DrivePids("talk", m.machine);
                    m.talk = pids.empty() ? 0 : pids.front();
                    return m.talk && h.Dump("talk", m.talk)["ok"].AsBool();
                },
                20000))
                << m.id << " has no chat window";
        }
        // The greeting carries an id of the second it was sent in, as the partner's own
        // messages do: none of his may come from that second, or it would pass for the
        // greeting again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }

    // Types a text into a member's chat window and presses send.
    bool Say(Member& m, const std::string& text)
    {
        return h.Drive("talk", m.talk, Request({{"cmd", "settext"}, {"control", kInput}, {"text", text}}))["ok"].AsBool()
               && h.Drive("talk", m.talk, Request({{"cmd", "click"}, {"control", kSend}}))["ok"].AsBool();
    }

    void ReadTranscripts()
    {
        for (Member& m : members)
            m.transcript.Read(h.ReadMachineFile(m.machine, m.TranscriptName()));
    }

    void SampleUsage()
    {
        for (Member& m : members) {
            m.mainNow = harness::UsageOf(m.main);
            m.talkNow = harness::UsageOf(m.talk);
            m.mainPeakKb = std::max(m.mainPeakKb, m.mainNow.residentKb);
            m.talkPeakKb = std::max(m.talkPeakKb, m.talkNow.residentKb);
        }
        standinNow = harness::UsageOf(h.StandinPid());
    }

    // Every member says something every intervalMs for seconds (the window takes two
    // messages a second at most, and five waiting for their acknowledgements); the
    // transcripts are read every second, the presence of every member asked every two
    // seconds, memory sampled every sampleMs. each(now) runs once a loop.
    void Chat(int seconds, int intervalMs, int sampleMs, const std::function<void(Clock::time_point)>& each = {})
    {
        SampleUsage();
        for (Member& m : members) {
            m.mainAtStart = m.mainNow;
            m.talkAtStart = m.talkNow;
        }
        standinAtStart = standinNow;
        log.Poll();
        datagramsAtStart = log.Datagrams();
        chatStart = Clock::now();
        const Clock::time_point end = chatStart + std::chrono::seconds(seconds);
        Clock::time_point nextRead = chatStart, nextAsk = chatStart, nextSample = chatStart;
        for (size_t i = 0; i < members.size(); i++)
            members[i].nextSend = chatStart + std::chrono::milliseconds(intervalMs * (long)i / (long)members.size());
        // The windows are driven from a few threads of their own, each with its share of the
        // members, so that a slow drive answer of one window never holds the others back;
        // this thread reads, asks and samples. A member's texts are his sender's alone.
        const size_t senders = std::min<size_t>(kSenderThreads, members.size());
        std::vector<std::thread> threads;
        for (size_t k = 0; k < senders; k++)
            threads.emplace_back([&, k] {
                while (Clock::now() < end) {
                    bool idle = true;
                    for (size_t i = k; i < members.size(); i += senders) {
                        Member& m = members[i];
                        if (Clock::now() < m.nextSend || Clock::now() >= end)
                            continue;
                        idle = false;
                        std::string text = "m" + m.id + "n" + std::to_string(++m.seq);
                        m.said.push_back(text);
                        EXPECT_TRUE(Say(m, text)) << m.id;
                        // Never two sends closer than the interval, even when the loop fell behind.
                        m.nextSend = Clock::now() + std::chrono::milliseconds(intervalMs);
                    }
                    if (idle)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
        for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
            probe->Collect();
            if (now >= nextRead) {
                ReadTranscripts();
                log.Poll();
                nextRead = now + std::chrono::seconds(1);
            }
            if (now >= nextAsk) {
                for (const Member& m : members)
                    probe->Ask(m.id);
                nextAsk = now + std::chrono::seconds(2);
            }
            if (now >= nextSample) {
                SampleUsage();
                if (onSample)
                    onSample(now);
                nextSample = now + std::chrono::milliseconds(sampleMs);
            }
            if (each)
                each(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (std::thread& t : threads)
            t.join();
        chatEnd = Clock::now();
        SampleUsage();
        log.Poll();
        datagramsAtEnd = log.Datagrams();
    }

    // How often a text stands in a member's transcript as said by sender.
    static std::map<std::string, int> Counts(const Member& m, const std::string& sender)
    {
        std::map<std::string, int> counts;
        for (const std::string& r : m.transcript.seen)
            if (FieldOf(r, 3) == sender)
                counts[FieldOf(r, 1)]++;
        return counts;
    }

    struct Tally {
        long typed = 0, sent = 0, refused = 0, delivered = 0, missing = 0, doubled = 0;
        std::vector<std::string> faults;
    };
    // Every message a window sent must stand once at each end; one the window refused
    // (more than it takes at once) stands at neither.
    Tally Count()
    {
        Tally t;
        std::map<std::string, const Member*> byId;
        for (const Member& m : members)
            byId[m.id] = &m;
        for (const Member& m : members) {
            std::map<std::string, int> own = Counts(m, m.id);
            std::map<std::string, int> there = Counts(*byId[m.peer], m.id);
            for (const std::string& text : m.said) {
                t.typed++;
                int o = own.count(text) ? own[text] : 0, d = there.count(text) ? there[text] : 0;
                if (o == 0 && d == 0) {
                    t.refused++;
                    continue;
                }
                t.sent++;
                if (d >= 1)
                    t.delivered++;
                if (o != 1 || d != 1) {
                    (d == 0 ? t.missing : t.doubled)++;
                    if (t.faults.size() < 20)
                        t.faults.push_back(text + ": " + std::to_string(o) + " at the sender, " + std::to_string(d)
                                           + " at the receiver");
                }
            }
        }
        return t;
    }

    // Waits until every message sent has arrived and been acknowledged to its sender (a
    // lost acknowledgement is made good by the window's resends, the last after 24.5 s),
    // reading the transcripts and asking presence meanwhile: at most as long as a window
    // takes to give a message up, stretched.
    void Drain()
    {
        const Clock::time_point end =
            Clock::now() + std::chrono::milliseconds(harness::Stretched(harness::TicksMs(kTalkDropTicks, kTalkTickMs)));
        while (Clock::now() < end) {
            ReadTranscripts();
            log.Poll();
            probe->Collect();
            Tally t = Count();
            bool acked = true;
            for (const auto& [key, n] : log.toServer)
                acked = acked && log.Settled(key);
            if (t.missing == 0 && t.doubled == 0 && acked && probe->waiting.empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        // A resend still on its way would show as a second copy: one more look a little later.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ReadTranscripts();
        log.Poll();
        probe->Collect();
    }

    void Report(const char* title)
    {
        const double chatSeconds = SecondsOf(chatEnd - chatStart);
        Tally t = Count();
        long resends = 0, unacked = 0, givenUp = 0;
        std::vector<std::string> unsettled;
        for (const auto& [key, n] : log.toServer) {
            resends += n - 1;
            if (!log.acks.count(key)) {
                (log.Settled(key) ? givenUp : unacked)++;
                if (!log.Settled(key) && unsettled.size() < 10)
                    unsettled.push_back(key + " sent " + std::to_string(n) + " times");
            }
        }
        int gaps = 0;
        for (const Member& m : members)
            gaps += m.transcript.gaps;
        std::printf("\n== %s: %zu members, %.1f s of chat ==\n", title, members.size(), chatSeconds);
        std::printf("messages: typed %ld, sent %ld (%.2f a second per member), delivered %ld, refused by the window "
                    "%ld, missing %ld, doubled %ld\n",
                    t.typed, t.sent, (double)t.sent / chatSeconds / (double)members.size(), t.delivered, t.refused,
                    t.missing, t.doubled);
        std::printf("acknowledgements lost by the server %ld, resends %ld, messages whose every acknowledgement was "
                    "lost (the window gave up after three resends) %ld, others never acknowledged %ld\n",
                    log.lost, resends, givenUp, unacked);
        std::printf("stand-in: %.0f datagrams a second during the chat (%ld in and out), processor %.1f s, resident "
                    "%.1f MB\n",
                    (double)(datagramsAtEnd - datagramsAtStart) / chatSeconds, datagramsAtEnd - datagramsAtStart,
                    standinNow.cpuSeconds - standinAtStart.cpuSeconds, (double)standinNow.residentKb / 1024);
        std::printf("presence: asked %ld, answered %ld, unanswered %ld; answer after median %.1f ms, 95%% %.1f ms, "
                    "longest %.1f ms\n",
                    probe->asked, probe->answered, probe->unanswered, Percentile(probe->latencyMs, 0.5),
                    Percentile(probe->latencyMs, 0.95), Percentile(probe->latencyMs, 1.0));
        std::printf("transcript reads that missed records: %d\n", gaps);
        std::printf("%-8s %6s %9s | %-22s | %-22s\n", "member", "sent", "received", "main client: cpu s, MB",
                    "chat window: cpu s, MB");
        std::vector<double> mainCpu, mainMb, talkCpu, talkMb;
        std::map<std::string, const Member*> byId;
        for (const Member& m : members)
            byId[m.id] = &m;
        for (const Member& m : members) {
            long sent = 0, received = 0;
            for (const auto& [text, n] : Counts(m, m.id))
                sent += n;
            for (const auto& [text, n] : Counts(m, m.peer))
                received += text.rfind("m", 0) == 0 ? n : 0;
            double mc = m.mainNow.cpuSeconds - m.mainAtStart.cpuSeconds;
            double tc = m.talkNow.cpuSeconds - m.talkAtStart.cpuSeconds;
            mainCpu.push_back(mc);
            talkCpu.push_back(tc);
            mainMb.push_back((double)m.mainNow.residentKb / 1024);
            talkMb.push_back((double)m.talkNow.residentKb / 1024);
            std::printf("%-8s %6ld %9ld | %8.2f %6.1f (max %5.1f) | %8.2f %6.1f (max %5.1f)\n", m.id.c_str(), sent,
                        received, mc, (double)m.mainNow.residentKb / 1024, (double)m.mainPeakKb / 1024, tc,
                        (double)m.talkNow.residentKb / 1024, (double)m.talkPeakKb / 1024);
        }
        std::printf("clients (median / largest): main client cpu %.2f / %.2f s, %.1f / %.1f MB; chat window cpu %.2f "
                    "/ %.2f s, %.1f / %.1f MB\n",
                    Percentile(mainCpu, 0.5), Percentile(mainCpu, 1), Percentile(mainMb, 0.5), Percentile(mainMb, 1),
                    Percentile(talkCpu, 0.5), Percentile(talkCpu, 1), Percentile(talkMb, 0.5), Percentile(talkMb, 1));
        std::fflush(stdout);

        EXPECT_EQ(gaps, 0) << "the transcripts were read too seldom to see every record";
        EXPECT_GT(t.sent, 0);
        EXPECT_EQ(t.missing, 0);
        EXPECT_EQ(t.doubled, 0);
        for (const std::string& f : t.faults) {
            // What the server did with it, for the reader of a failure.
            std::string lines, text = f.substr(0, f.find(':'));
            for (const Value& line : h.ServerLogLines())
                if (line.Dump().find(text) != std::string::npos)
                    lines += line.Dump() + "\n";
            ADD_FAILURE() << f << "\n" << lines;
        }
        EXPECT_EQ(unacked, 0);
        for (const std::string& u : unsettled)
            ADD_FAILURE() << "never acknowledged: " << u;
        // Presence answers keep up: every question answered within its wait.
        EXPECT_EQ(probe->unanswered, 0);
        EXPECT_GT(probe->answered, 0);
    }

    void StartProbe() { probe = std::make_unique<PresenceProbe>(h.NewMachineAddress(), h.ServerAddress()); }

    harness::Harness h;
    std::vector<Member> members;
    LogFollower log;
    std::unique_ptr<PresenceProbe> probe;
    harness::ProcessUsage standinAtStart, standinNow;
    long datagramsAtStart = 0, datagramsAtEnd = 0;
    Clock::time_point chatStart, chatEnd;
    std::function<void(Clock::time_point)> onSample;
};

TEST_F(LoadProcess, ManyMembersChatInPairsWithLostAcknowledgementsAndNothingIsLost)
{
    const int n = EnvInt("VORNASIL_LOAD_MEMBERS", 6);
    const int seconds = EnvInt("VORNASIL_LOAD_SECONDS", 30);
    const int dropEvery = EnvInt("VORNASIL_LOAD_DROP_EVERY", 10);
    ASSERT_NO_FATAL_FAILURE(SetUpMembers(n, dropEvery));
    StartProbe();
    ASSERT_TRUE(probe->peer.Ok());
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenChats());
    Chat(seconds, EnvInt("VORNASIL_LOAD_INTERVAL_MS", 600), 5000);
    Drain();
    Report("load");
    EXPECT_GT(log.lost, 0) << "no acknowledgement was lost";
}

TEST_F(LoadProcess, SoakOneClientUnderSteadyTraffic)
{
    const int seconds = EnvInt("VORNASIL_SOAK_SECONDS", 20);
    const int sampleMs = 1000 * EnvInt("VORNASIL_SOAK_SAMPLE_SECONDS", 2);
    ASSERT_NO_FATAL_FAILURE(SetUpMembers(2, 10));
    StartProbe();
    ASSERT_TRUE(probe->peer.Ok());
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenChats());
    Member& soaked = members[0];
    log.searcher = soaked.machine;

    // Samples of the soaked client's resident memory, and a search of one category every
    // five seconds from its page.
    struct Sample {
        double at;
        long mainKb, talkKb;
    };
    std::vector<Sample> samples;
    onSample = [&](Clock::time_point now) {
        samples.push_back({SecondsOf(now - chatStart), soaked.mainNow.residentKb, soaked.talkNow.residentKb});
        std::printf("soak %7.0f s: main client %.1f MB, chat window %.1f MB, processor %.1f s\n", samples.back().at,
                    (double)soaked.mainNow.residentKb / 1024, (double)soaked.talkNow.residentKb / 1024,
                    soaked.mainNow.cpuSeconds);
        std::fflush(stdout);
    };
    long searches = 0;
    Clock::time_point nextSearch = Clock::now();
    auto search = [&](Clock::time_point now) {
        if (now < nextSearch)
            return;
        Value r = h.Drive("Vornasil", soaked.main,
                          Request({{"cmd", "click"}, {"control", kCategoryButton}, {"window", kPage}}));
        EXPECT_TRUE(r["ok"].AsBool()) << r.Dump();
        searches++;
        nextSearch = now + std::chrono::seconds(5);
    };
    // Each member says something every 1.5 s: steady, not at the window's limit.
    Chat(seconds, 1500, sampleMs, search);
    Drain();
    Report("soak");
    std::printf("searches: %ld asked by the member, %ld reached the server, %ld answer datagrams\n", searches,
                log.queries, log.answers);

    // Flat after warm-up: the last quarter's median against the second quarter's. (In the
    // sanitized build freed memory waits in the sanitizer's quarantine: growing there says
    // nothing.)
    for (bool main : {true, false}) {
        auto median = [&](double from, double to) {
            std::vector<double> v;
            for (const Sample& s : samples)
                if (s.at >= from * seconds && s.at < to * seconds)
                    v.push_back((double)(main ? s.mainKb : s.talkKb));
            return Percentile(v, 0.5) / 1024;
        };
        const double warm = median(0.25, 0.5), late = median(0.75, 1.01);
        const bool flat = late <= warm * 1.05 + 2;
        std::printf("soak resident memory of the %s after warm-up: %.1f MB, at the end: %.1f MB: %s\n",
                    main ? "main client" : "chat window", warm, late, flat ? "flat" : "growing");
    }
    std::fflush(stdout);
    // The first search lists the member's own cards at start; every later one is asked.
    EXPECT_GE(log.queries, searches);
    EXPECT_GE(log.answers, searches);
}

} // namespace
