// What the benchmarks share: a monotonic clock, medians, placing processes on processors,
// the search answers they feed the page, and the rows of the one table scripts/bench.sh
// prints.
#pragma once

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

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
// The goal bounds the ratio: ">= 0.5", "<= 1.3", "0.95..1.05", or "none" where no goal is
// set. A ratio that could not be measured (negative) is printed as "-".
inline void Row(const std::string& figure, const std::string& system, const std::string& reference,
                const std::string& referenceIs, double ratio, const std::string& goal, int decimals = 2)
{
    char ratioText[32] = "-";
    if (ratio >= 0)
        std::snprintf(ratioText, sizeof ratioText, "%.*f", decimals, ratio);
    std::printf("ROW\t%s\t%s\t%s (%s)\t%s\t%s\n", figure.c_str(), system.c_str(), reference.c_str(),
                referenceIs.c_str(), ratioText, goal.c_str());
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

} // namespace bench
