// The process harness itself: its addresses, and that it starts, drives and stops a
// program and leaves no process and no folder behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "Harness.h"
#include "afxerr.h"
#include "afxprocscan.h"
#include "afxshm.h"

using harness::Harness;

namespace {

platform::json::Value Request(const char* cmd)
{
    return harness::Request({{"cmd", cmd}});
}


TEST(Harness, AddressesAreLoopbackOfTheirOwn)
{
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        std::string a = harness::NextLoopbackAddress();
        EXPECT_EQ(a.rfind("127.", 0), 0u) << a;
        EXPECT_NE(a.rfind("127.0.", 0), 0u) << a << " is where the run command's machines live";
        EXPECT_NE(a.substr(a.rfind('.')), ".0") << a;
        EXPECT_TRUE(seen.insert(a).second) << a;
    }
    Harness one, two;
    EXPECT_NE(one.ServerAddress(), two.ServerAddress());
    EXPECT_NE(one.Scope(), two.Scope());
    EXPECT_NE(one.Root(), two.Root());
}

// The live processes of a scope: a killed one may still be torn down for a moment, and
// what counts is that none lives.
std::vector<int> LiveInScope(const std::string& scope)
{
    std::vector<int> alive;
    for (int pid : platform::ProcessesWithEnvironment("VORNASIL_SCOPE", scope))
        if (platform::ProcessAlive(pid))
            alive.push_back(pid);
    return alive;
}

TEST(Harness, StartsDrivesAndStopsAProgram)
{
    std::string scope, root;
    int pid = 0;
    {
        Harness h;
        scope = h.Scope();
        root = h.Root();
        ASSERT_TRUE(std::filesystem::exists(h.ProgramFolder() + "vornasil_fixture"));
        pid = h.Start("vornasil_fixture", h.NewMachineAddress());
        ASSERT_GT(pid, 0);
        platform::json::Value dump = h.Drive("vornasil_fixture", pid, Request("dump"));
        ASSERT_TRUE(dump["ok"].AsBool()) << dump.Dump();
        EXPECT_NE(dump.Dump().find(AfxGbkToUtf8(std::string("驱动测试"))), std::string::npos) << "the fixture's window caption";
        EXPECT_TRUE(h.Running(pid));
        EXPECT_EQ(h.ScopeProcesses(), std::vector<int>{pid});
    }
    EXPECT_FALSE(platform::ProcessAlive(pid));
    EXPECT_TRUE(LiveInScope(scope).empty());
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(Harness, StopsWhatItsProgramsStartedThroughTheShell)
{
    std::string scope;
    {
        Harness h;
        scope = h.Scope();
        // The file-offer notifier starts the program named in its block through the shell,
        // detached from it, and then waits for the member's answer.
        harness::Block block("PondreloFile", "(sd:vornasil_fixture.exe)(fl:127.1.1.1]a]1]f]1]n]l]o]p]1]:fl)ask");
        ASSERT_TRUE(block.Ok());
        int pid = h.Start("PondreloFile", h.NewMachineAddress());
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return h.ScopeProcesses().size() == 2; }))
            << "the notifier and the program it started";
    }
    EXPECT_TRUE(LiveInScope(scope).empty());
}

TEST(Harness, ReportsAProgramThatEnds)
{
    Harness h;
    int pid = h.Start("eDulcament", h.NewMachineAddress());
    ASSERT_GT(pid, 0);
    std::optional<int> code = h.WaitExit(pid, 5000);
    ASSERT_TRUE(code);
    EXPECT_FALSE(h.Running(pid));
    EXPECT_EQ(h.Start("no_such_program", h.NewMachineAddress()), 0);
}

} // namespace
