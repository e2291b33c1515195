// Start-up: the time from starting a program to its first window being shown, for a
// layer program (the test fixture) and for a bare Qt dialog program, measured in rounds of
// one start of each; prints the medians, the median of the rounds' ratios and its spread
// (goal: at most 1.3). Both programs write a "window_shown" line to the trace file the
// moment their window is shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "afxfile.h"
#include "afxprocess.h"
#include "benchsupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts are short (a tenth of a second a round on a quiet machine) and one start's time
// moves with whatever else wakes: a round's ratio lies anywhere from 0.9 to 1.7, and more
// widely on a busy machine, so that the median of 25 rounds is good to about a tenth. The
// median's own spread shrinks with the root of the rounds: at least 61 (some 8 s on a quiet
// machine), within 40 s.
const bench::RoundRule kRule{61, 121, 40, 0.02};
// Starts of each program before the rounds: the first starts after a build pay for cold
// files and the processor's clock coming up, on whichever side happens to go first.
const int kWarmUps = 3;
const int kTimeoutMs = 20000;

bool TraceShowsWindow(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("\"window_shown\"") != std::string::npos;
}

// Milliseconds from the start to the window, or a negative value when it never came.
double TimeToWindow(const std::string& program, const fs::path& dir)
{
    std::string trace = (dir / "trace.jsonl").string();
    fs::remove(trace);
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    platform::Process p;
    p.SetOutputFile("/dev/null");
    auto start = Clock::now();
    if (!p.Start(program, {}, {{"QT_QPA_PLATFORM", qpa && *qpa ? qpa : "offscreen"}, {"VORNASIL_TRACE", trace}}))
        return -1;
    while (!TraceShowsWindow(trace)) {
        if (!p.Running() || Clock::now() - start > std::chrono::milliseconds(kTimeoutMs))
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    p.Kill();
    return ms;
}

} // namespace

int main()
{
    bench::Rows(1);
    std::string folder = (const char*)AfxGetProgramFolder();
    std::string layer = folder + "vornasil_fixture";
    std::string bare = folder + "bench_bare_qt";
    for (const std::string& p : {layer, bare})
        if (!fs::exists(p)) {
            std::printf("missing program: %s (build the tests too)\n", p.c_str());
            return 1;
        }
    fs::path dir = fs::temp_directory_path() / ("vornasil-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);

    // Warm-up runs, alternately, so that neither pays alone for a cold file cache.
    for (int i = 0; i < kWarmUps; i++) {
        TimeToWindow(layer, dir);
        TimeToWindow(bare, dir);
    }
    bool missed = false;
    auto measure = [&](const std::string& program) {
        double ms = TimeToWindow(program, dir);
        missed = missed || ms < 0;
        return ms;
    };
    bench::Rounds r = bench::MeasureInRounds([&] { return measure(layer); }, [&] { return measure(bare); }, kRule);
    fs::remove_all(dir);
    if (missed) {
        std::printf("a program did not show its window\n");
        return 1;
    }

    std::printf("start to first window, medians of %zu rounds of one start each\n", r.ratios.size());
    std::printf("  layer program (vornasil_fixture): %8.1f ms\n", r.System());
    std::printf("  bare Qt dialog (bench_bare_qt):   %8.1f ms\n", r.Reference());
    std::printf("  ratio layer / bare: %.2f, rounds %s (goal: at most 1.3)\n", r.Ratio(), r.Spread().c_str());
    bench::Row("start to first window, layer program", r, 1, "ms", "bare Qt dialog", "<= 1.3");
    return 0;
}
