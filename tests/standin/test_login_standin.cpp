// Login's window: the member who left enters again from it, and only then.
#include <gtest/gtest.h>

#include <string>

#include "Harness.h"
#include "afxprocscan.h"

namespace {

using harness::Harness;
using platform::json::Value;

const int kEnterButton = 1002;

// How many times the main client was started.
int MainClientStarts(const Harness& h)
{
    int n = 0;
    for (const Value& v : h.TraceLines()) {
        std::string name = v["name"].AsString();
        n += v["event"].AsString() == "program_started" && name.find("Vornasil") != std::string::npos;
    }
    return n;
}

// Login on a new machine of member 100002, which it signs in at once; its pid.
int StartLogin(Harness& h, const std::string& machine)
{
    h.PrepareMemberMachine(machine, "100002");
    return h.Start("Login", machine, {},
                   {{"VORNASIL_STANDIN_MEMBERS", h.MembersFile()}, {"VORNASIL_STANDIN_MEMBER", "100002"}});
}

TEST(LoginStandin, StartsTheMainClientAgainOnceTheLastOneHasEnded)
{
    Harness h;
    std::string machine = h.NewMachineAddress();
    int login = StartLogin(h, machine);
    ASSERT_GT(login, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return MainClientStarts(h) == 1; }));
    std::vector<int> clients;
    ASSERT_TRUE(harness::WaitFor([&] {
        clients.clear();
        for (int pid : h.ScopeProcesses())
            if (pid != login)
                clients.push_back(pid);
        return !clients.empty();
    }));

    Value click = harness::Request({{"cmd", "click"}, {"control", kEnterButton}});
    EXPECT_FALSE(h.Drive("Login", login, click)["ok"].AsBool()) << "a second main client while one runs";

    for (int pid : clients)
        platform::KillProcess(pid);
    EXPECT_TRUE(harness::WaitFor([&] { return h.Drive("Login", login, click)["ok"].AsBool(); }))
        << "the button stays disabled after the main client ended";
    EXPECT_TRUE(harness::WaitFor([&] { return MainClientStarts(h) == 2; }));
    EXPECT_EQ(MainClientStarts(h), 2);
}

// A notifier the main client started outlives it: Login may start the main client again at
// once, and the notifier, whose member has left, goes (it would stay a minute).
TEST(LoginStandin, ANotifierLeftOpenIsNoSessionAndGoesWithItsMainClient)
{
    Harness h;
    std::string machine = h.NewMachineAddress();
    int login = StartLogin(h, machine);
    ASSERT_GT(login, 0);
    std::vector<int> clients;
    ASSERT_TRUE(harness::WaitFor([&] { return !(clients = h.DrivePids("Vornasil")).empty(); }, harness::kProgramStartMs));
    // Started as the main client starts it, so it carries Login's session as well.
    int notifier = h.Start("PondreloLW", machine, {}, {{"VORNASIL_STANDIN_LOGIN", std::to_string(login)}});
    ASSERT_GT(notifier, 0);
    // Its window is up once its drive shows it: the notice has started.
    ASSERT_TRUE(harness::WaitFor([&] { return h.Dump("PondreloLW", notifier)["windows"].size() > 0; },
                                 harness::kProgramStartMs));

    for (int pid : clients)
        platform::KillProcess(pid);
    Value click = harness::Request({{"cmd", "click"}, {"control", kEnterButton}});
    EXPECT_TRUE(harness::WaitFor([&] { return h.Drive("Login", login, click)["ok"].AsBool(); }))
        << "the notifier still counts as the member's session";
    EXPECT_TRUE(harness::WaitFor([&] { return MainClientStarts(h) == 2; }));
    EXPECT_TRUE(h.WaitExit(notifier)) << "the notifier stays after its main client has gone";
}

} // namespace
