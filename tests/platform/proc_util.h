// Small tools of the platform tests: running the helper program, reading files, and the
// shared temporary folder, environment overrides and waits.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "tempfolder.h"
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

using testsupport::TempFolder;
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

using testsupport::WaitFor;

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
    TempFolder tmp;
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
