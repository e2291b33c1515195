// How long a test waits for what a timer or another process brings about.
//
// The tests run on machines several times slower than a quiet one: a sanitizer build on a
// shared machine whose every core is busy stretches each tick of a program's timer and each
// program's start. So a bound is written as the time the awaited thing takes on a quiet
// machine (for a timer, from its tick count) and stretched by Slowness() where the test
// waits. A wait ends the moment its condition holds, so a generous bound costs nothing
// unless the test fails. A check that something does NOT happen is never stretched: it
// looks for a short while, or better at the order in which things came.
#pragma once

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <thread>

namespace testsupport {

// How many times slower than a quiet machine the machine that runs the tests may be: the
// whole number in VORNASIL_TEST_SLOWNESS (1 to 100), else 4.
inline int Slowness()
{
    static const int slowness = [] {
        const char* set = std::getenv("VORNASIL_TEST_SLOWNESS");
        const long n = set ? std::strtol(set, nullptr, 10) : 0;
        return n >= 1 && n <= 100 ? (int)n : 4;
    }();
    return slowness;
}

// A quiet machine's milliseconds stretched for the machine the tests run on.
inline int Stretched(int quietMs)
{
    const long long ms = (long long)quietMs * Slowness();
    return ms > INT_MAX ? INT_MAX : (int)ms;
}

// What a program's start to its first window and its first datagrams takes on a quiet
// machine, sanitizers and all.
inline constexpr int kProgramStartMs = 3000;

// What `ticks` ticks of a timer of `periodMs` take on a quiet machine in a sanitizer build,
// where each tick's handler and the event loop's other work add to its period: twice the
// ticks' own time, and never less than half a second.
inline int TicksMs(int ticks, int periodMs)
{
    const long long ms = 2LL * ticks * periodMs;
    return ms < 500 ? 500 : ms > INT_MAX ? INT_MAX : (int)ms;
}

// Polls cond until it holds or ms pass (not stretched); runs no event loop. True when it
// held. It polls every 5 ms at first and then every tenth of the time waited so far, at
// most every 50 ms, so that a long wait does not keep a program it asks busy answering.
inline bool PollUntil(const std::function<bool()>& cond, int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(ms);
    while (!cond()) {
        const auto now = Clock::now();
        if (now >= end)
            return cond();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
        const auto pause = std::clamp(waited / 10, std::chrono::milliseconds(5), std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, end - now));
    }
    return true;
}

// PollUntil with timeoutMs a quiet machine's time, stretched for this one.
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    return PollUntil(cond, Stretched(timeoutMs));
}

} // namespace testsupport
