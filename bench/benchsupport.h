// What the benchmarks share: a monotonic clock, medians, placing processes on processors,
// the search answers they feed the page, and the rows of the one table scripts/bench.sh
// prints.
#pragma once

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// A field of a process's /proc status in KiB ("VmRSS:", "RssAnon:"; pid 0: this process),
// 0 when it cannot be read.
inline long StatusKiB(int pid, const char* field)
{
    std::ifstream in(pid > 0 ? "/proc/" + std::to_string(pid) + "/status" : std::string("/proc/self/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// What all threads of a process have used so far: run time in seconds and context switches.
struct Usage {
    double seconds = 0;
    long long switches = 0;
};

inline Usage UsageOf(int pid)
{
    Usage u;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long ns = 0;
        if (schedstat >> ns)
            u.seconds += ns / 1e9;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                u.switches += std::atoll(line.c_str() + line.find(':') + 1);
    }
    return u;
}

// Seconds on a monotonic clock.
inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds since from.
inline double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The median of v (the upper middle of an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The processors this bench may use, as it started.
inline cpu_set_t AllowedProcessors()
{
    static cpu_set_t allowed = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        return set;
    }();
    return allowed;
}

// Puts every thread of the process on the nth processor allowed (all of them for n < 0);
// false when there are not that many or a thread could not be moved.
inline bool PinAllThreads(int pid, int nth)
{
    cpu_set_t allowed = AllowedProcessors(), set;
    CPU_ZERO(&set);
    int seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
        if (CPU_ISSET(cpu, &allowed) && (nth < 0 || seen++ == nth))
            CPU_SET(cpu, &set);
    if (CPU_COUNT(&set) == 0)
        return false;
    bool ok = true;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        ok = sched_setaffinity(std::atoi(task.path().filename().c_str()), sizeof set, &set) == 0 && ok;
    return ok && !error;
}

// The allowed processors (their place among the allowed, as PinAllThreads counts) from the
// idlest to the busiest over the next `seconds`, as /proc/stat counts their idle time.
inline std::vector<int> ProcessorsByIdleness(double seconds = 0.2)
{
    auto idleTimes = [] {
        std::vector<long long> idle;
        std::ifstream in("/proc/stat");
        std::string line;
        const cpu_set_t allowed = AllowedProcessors();
        while (std::getline(in, line)) {
            int cpu = -1;
            long long user, nice, system, idleTicks;
            if (std::sscanf(line.c_str(), "cpu%d %lld %lld %lld %lld", &cpu, &user, &nice, &system, &idleTicks) == 5
                && cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed))
                idle.push_back(idleTicks);
        }
        return idle;
    };
    const std::vector<long long> before = idleTimes();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::vector<long long> after = idleTimes();
    std::vector<int> order;
    for (size_t i = 0; i < before.size() && i < after.size(); i++)
        order.push_back((int)i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return after[x] - before[x] > after[y] - before[y]; });
    return order;
}

// One card record of a search answer (19 fields, each ended by "~@"), card number n.
inline std::string CardRecordText(int n)
{
    std::string id = std::to_string(100000 + n) + "-1";
    std::string fields[19] = {"华光摄影工作室", "72", "n", "李华", "http://www.example.com/" + id,
                              "李华的名片：人像摄影 " + id, id, "* 答疑", "面议",
                              "室内外人像、证件照，当天取片。（网页：http://www.example.com/）", "2004-01-02 09:01:00",
                              "0571-800031", "城东路47号", "server.vornasil.invalid", "个人名片", "答疑", "杭州",
                              "个人名片100001", "3"};
    std::string text;
    for (const std::string& f : fields)
        text += f + "~@";
    return text;
}

// A measured value with its unit, "12.35 ms"; "-" when it was not measured (negative).
inline std::string Value(double v, int decimals, const char* unit)
{
    if (v < 0)
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, v, unit);
    return text;
}

// One row of the benchmark table, a line of its own beside the benchmark's human output,
// which scripts/bench.sh gathers from every benchmark:
//   ROW <figure> TAB <this system> TAB <the reference, "value (what it is)"> TAB <ratio> TAB <goal>
//       [TAB <spread: the lowest and highest round's ratio and the rounds, "0.98..1.07 in 9">]
// The goal bounds the ratio: ">= 0.5", "<= 1.3", "0.95..1.05", or "none" where no goal is
// set. A ratio that could not be measured (negative) is printed as "-".
inline void Row(const std::string& figure, const std::string& system, const std::string& reference,
                const std::string& referenceIs, double ratio, const std::string& goal, int decimals = 2,
                const std::string& spread = "")
{
    char ratioText[32] = "-";
    if (ratio >= 0)
        std::snprintf(ratioText, sizeof ratioText, "%.*f", decimals, ratio);
    std::printf("ROW\t%s\t%s\t%s (%s)\t%s\t%s%s%s\n", figure.c_str(), system.c_str(), reference.c_str(),
                referenceIs.c_str(), ratioText, goal.c_str(), spread.empty() ? "" : "\t", spread.c_str());
    std::fflush(stdout);
}

// Says how many rows the benchmark will print, before the first: scripts/bench.sh fails a
// run that gives fewer.
inline void Rows(int count)
{
    std::printf("ROWS\t%d\n", count);
    std::fflush(stdout);
}

// The ratio a / b, or -1 (not measured) when either is missing.
inline double Ratio(double a, double b)
{
    return a > 0 && b > 0 ? a / b : -1;
}

// The transfer benchmark's block datagrams, as the file sender keeps them: a 26-byte head,
// "file_data_blocks_num" and the block's number in six digits, and up to 1000 data bytes;
// one window of `records` whole blocks.
inline std::vector<char> BlockWindow(int records)
{
    std::vector<char> blocks((size_t)records * 1026);
    for (int i = 0; i < records; i++) {
        char* r = blocks.data() + (size_t)i * 1026;
        std::memcpy(r, "file_data_blocks_num", 20);
        for (int d = 25, n = i; d >= 20; d--, n /= 10)
            r[d] = (char)('0' + n % 10);
        for (int k = 0; k < 1000; k++)
            r[26 + k] = (char)(i * 31 + k);
    }
    return blocks;
}

// The block a request ("Give_me_file_data_ok" and the block's number) of n bytes in buf
// asks for, buf[n] writable; -1 when it is no request or asks beyond lastBlock.
inline int RequestedBlock(char* buf, size_t n, int lastBlock)
{
    static const size_t code = std::strlen("Give_me_file_data_ok");
    if (n < code || std::memcmp(buf, "Give_me_file_data_ok", code) != 0)
        return -1;
    buf[n] = 0;
    int block = std::atoi(buf + code);
    return block >= 0 && block <= lastBlock ? block : -1;
}

// A relay's log line for a datagram of n bytes, as the stand-in server keeps one: its
// direction, its party's port and length and the code it begins with; its length in
// lines (at most room), 0 when it did not fit.
inline int LogLine(char* lines, size_t room, const char* dir, unsigned port, const char* buf, size_t n)
{
    const int code = (int)(n < 20 ? n : 20);
    int length = std::snprintf(lines, room, "{\"dir\":\"%s\",\"port\":%u,\"bytes\":%zu,\"code\":\"%.*s\"}\n", dir,
                               port, n, code, buf);
    return length > 0 && (size_t)length < room ? length : 0;
}

// A figure measured round by round, the system and its reference alternately, so that a
// change of the machine's pace between them (another program waking, the processor's
// clock) falls on both alike. The figures are the medians of the rounds; the ratio is the
// median of the rounds' own ratios, and its spread their lowest and highest.
struct Rounds {
    std::vector<double> system, reference, ratios;

    double System() const { return Median(system); }
    double Reference() const { return Median(reference); }
    // -1 (not measured) when no round measured both sides.
    double Ratio() const { return ratios.empty() ? -1 : Median(ratios); }
    // "0.98..1.07 in 9": the spread of the rounds' ratios and how many there were.
    std::string Spread(int decimals = 2) const
    {
        if (ratios.empty())
            return "-";
        auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        char text[64];
        std::snprintf(text, sizeof text, "%.*f..%.*f in %zu", decimals, *low, decimals, *high, ratios.size());
        return text;
    }
};

// When the rounds end: never before `least` rounds, never after `most`, no round begun
// after `seconds`; in between, once the last two rounds moved the median ratio by less
// than `steady` of it.
struct RoundRule {
    int least = 5;
    int most = 21;
    double seconds = 60;
    double steady = 0.02;
};

// Measures the system and the reference alternately, each returning its figure for one
// round (negative: not measured), the reference first in every other round so that
// neither always comes second; a round's ratio is system / reference.
template <class System, class Reference>
Rounds MeasureInRounds(System&& system, Reference&& reference, const RoundRule& rule = {})
{
    Rounds r;
    const double start = Now();
    for (int round = 0; round < rule.most && (round < rule.least || Now() - start < rule.seconds); round++) {
        double s, ref;
        if (round % 2 == 0) {
            s = system();
            ref = reference();
        } else {
            ref = reference();
            s = system();
        }
        if (s >= 0)
            r.system.push_back(s);
        if (ref >= 0)
            r.reference.push_back(ref);
        if (s > 0 && ref > 0)
            r.ratios.push_back(s / ref);
        if ((int)r.ratios.size() >= std::max(rule.least, 3)) {
            const double now = Median(r.ratios);
            const double before = Median(std::vector<double>(r.ratios.begin(), r.ratios.end() - 2));
            if (std::abs(now - before) < rule.steady * now)
                break;
        }
    }
    return r;
}

// A figure measured against two references in rounds: `reference`, the one its goal is
// set against, and `limit`, how far the machine allows. The three take turns, each first
// in every third round, so that a change of the machine's pace falls on all alike; a
// round's ratios are system / reference and system / limit. The rounds end as
// MeasureInRounds' do, on the ratio to `reference`.
struct TwoReferences {
    Rounds reference, limit;
};

template <class System, class Reference, class Limit>
TwoReferences MeasureInRounds(System&& system, Reference&& reference, Limit&& limit, const RoundRule& rule = {})
{
    TwoReferences r;
    const double start = Now();
    for (int round = 0; round < rule.most && (round < rule.least || Now() - start < rule.seconds); round++) {
        double figure[3];
        for (int turn = 0; turn < 3; turn++) {
            const int side = (round + turn) % 3;
            figure[side] = side == 0 ? system() : side == 1 ? reference() : limit();
        }
        for (auto [rounds, other] : {std::pair{&r.reference, figure[1]}, std::pair{&r.limit, figure[2]}}) {
            if (figure[0] >= 0)
                rounds->system.push_back(figure[0]);
            if (other >= 0)
                rounds->reference.push_back(other);
            if (figure[0] > 0 && other > 0)
                rounds->ratios.push_back(figure[0] / other);
        }
        const std::vector<double>& ratios = r.reference.ratios;
        if ((int)ratios.size() >= std::max(rule.least, 3)) {
            const double now = Median(ratios);
            const double before = Median(std::vector<double>(ratios.begin(), ratios.end() - 2));
            if (std::abs(now - before) < rule.steady * now)
                break;
        }
    }
    return r;
}

// A row from rounds: their medians, the median ratio and its spread.
inline void Row(const std::string& figure, const Rounds& r, int valueDecimals, const char* unit,
                const std::string& referenceIs, const std::string& goal, int decimals = 2)
{
    Row(figure, Value(r.system.empty() ? -1 : r.System(), valueDecimals, unit),
        Value(r.reference.empty() ? -1 : r.Reference(), valueDecimals, unit), referenceIs, r.Ratio(), goal,
        decimals, r.Spread(decimals));
}

} // namespace bench
