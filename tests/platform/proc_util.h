// Small tools of the platform tests: a temporary folder, environment overrides, running
// the helper program, reading files.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "testsupport.h"
#include "waits.h"
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "afxfile.h"

namespace ptest {

inline std::string UniqueSuffix()
{
    std::random_device rd;
    return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000) + "_"
        + std::to_string(rd() % 1000000);
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() : m_path(std::filesystem::temp_directory_path() / ("vornasil-plat-" + UniqueSuffix()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder with its trailing '/', as program folders are written.
    std::string Folder() const { return m_path.string() + "/"; }
    std::string operator/(const std::string& name) const { return Folder() + name; }

private:
    std::filesystem::path m_path;
};

using testsupport::ScopedEnv;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Waits up to timeoutMs (a quiet machine's time, stretched: testsupport::Stretched) for
// cond to hold.
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::Stretched(timeoutMs));
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return cond();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string Quote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the helper program (built beside the tests) with the given arguments, an optional
// VORNASIL_SCOPE and its output into *out; its exit code.
inline int RunHelper(const std::string& args, const std::string& scope, std::string* out = nullptr)
{
    TempDir tmp;
    std::string outFile = tmp / "out";
    std::string cmd = (scope.empty() ? std::string() : "VORNASIL_SCOPE=" + Quote(scope) + " ")
        + Quote(std::string(AfxGetProgramFolder()) + "platform_test_helper") + " " + args + " > " + Quote(outFile);
    int status = std::system(cmd.c_str());
    if (out)
        *out = ReadFile(outFile);
    // std::system gives the shell's wait status: the exit code is its second byte.
    return status < 0 ? -1 : (status >> 8) & 0xFF;
}

// The process id of this test program, from /proc.
inline std::string OwnPid()
{
    return std::filesystem::read_symlink("/proc/self").string();
}

} // namespace ptest
