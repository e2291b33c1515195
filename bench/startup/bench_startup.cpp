// Start-up: the time from starting a program to its first window being shown, for a
// layer program (the test fixture) and for a bare Qt dialog program, alternately, ten
// runs each; prints the medians and their ratio (goal: at most 1.3). Both programs write
// a "window_shown" line to the trace file the moment their window is shown.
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

const int kRuns = 10;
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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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

    // One warm-up run each, so that neither pays alone for a cold file cache.
    TimeToWindow(layer, dir);
    TimeToWindow(bare, dir);
    std::vector<double> layerMs, bareMs;
    for (int i = 0; i < kRuns; i++) {
        double a = TimeToWindow(layer, dir);
        double b = TimeToWindow(bare, dir);
        if (a < 0 || b < 0) {
            std::printf("run %d: a program did not show its window\n", i + 1);
            fs::remove_all(dir);
            return 1;
        }
        layerMs.push_back(a);
        bareMs.push_back(b);
    }
    fs::remove_all(dir);

    double l = Median(layerMs), b = Median(bareMs);
    std::printf("start to first window, median of %d runs each\n", kRuns);
    std::printf("  layer program (vornasil_fixture): %8.1f ms\n", l);
    std::printf("  bare Qt dialog (bench_bare_qt):   %8.1f ms\n", b);
    std::printf("  ratio layer / bare: %.2f (goal: at most 1.3)\n", l / b);
    bench::Row("start to first window, layer program", bench::Value(l, 1, "ms"), bench::Value(b, 1, "ms"),
               "bare Qt dialog", bench::Ratio(l, b), "<= 1.3");
    return 0;
}
