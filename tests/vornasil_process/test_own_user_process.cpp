// The main client run by an ordinary user, as a member runs it on a machine he shares:
// it signs him in on its ports below 1024 without root, and takes the requests of his own
// programs only from programs his own user runs, never from another user's program that
// sends from the same address.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxprocess.h"
#include "afxsockuser.h"
#include "member_pair.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;
using memberpair::kA;
using memberpair::kB;
using memberpair::MemberPairTest;

// A program started as the ordinary user; asked to end when it goes, as the desktop asks
// at log-off, so that it removes what it made.
class OrdinaryUserProgram {
public:
    OrdinaryUserProgram() = default;
    OrdinaryUserProgram(const OrdinaryUserProgram&) = delete;
    OrdinaryUserProgram& operator=(const OrdinaryUserProgram&) = delete;
    ~OrdinaryUserProgram()
    {
        if (m_process.Running()) {
            m_process.Terminate();
            m_process.Wait(testsupport::Stretched(5000));
        }
    }
    bool Start(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const std::string& output)
    {
        m_process.SetWorkingDirectory(folder);
        m_process.SetOutputFile(output);
        return m_process.Start(testsupport::kAsUserProgram, testsupport::AsOrdinaryUser(folder + program, args), env);
    }
    int Pid() const { return m_process.Pid(); }
    bool Running() { return m_process.Running(); }

private:
    platform::Process m_process;
};

// The real user id of a running process, from its status ("" when it has gone).
std::string UserOf(int pid)
{
    const std::string status = harness::ReadFile("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find("\nUid:\t");
    return at == std::string::npos ? std::string() : status.substr(at + 6, status.find('\t', at + 6) - at - 6);
}

class OwnUserProcess : public MemberPairTest {
protected:
    // Lets the ordinary user write where the member's programs write: his program folder
    // and the files the test put there, and the harness's folder for his drive sockets,
    // trace and error output (each of his own, so none is another user's file).
    void OpenToTheMember(const std::string& machine)
    {
        const fs::perms open = fs::perms::all;
        const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
        fs::permissions(h.ProgramFolder(machine), open);
        for (const char* file : {"hoskandel.ini", "my_data.ini", "setup.ini", "ps_data.ini", "ps_databak.ini"})
            fs::permissions(h.ProgramFolder(machine) + file, fs::perms::owner_read | fs::perms::owner_write
                                                                 | fs::perms::group_read | fs::perms::group_write
                                                                 | fs::perms::others_read | fs::perms::others_write);
        fs::permissions(h.Root(), shared);
        fs::permissions(h.DriveDir(), shared);
    }

    // A's main client started as the ordinary user; waits until the server has confirmed
    // his announcement from both ports.
    void StartAAsOrdinaryUser()
    {
        PrepareMachines();
        // The build may lie where the ordinary user cannot reach (root's home).
        h.MoveFolderToTemp(a, {"Vornasil", "platform_test_helper"});
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        OpenToTheMember(a);
        std::map<std::string, std::string> env = h.ProgramEnvironment(a);
        env["VORNASIL_TRACE"] = h.Root() + "member-trace.jsonl";
        env["VORNASIL_CHILD_STDERR"] = h.Root() + "member-children.log";
        // His own home and no runtime folder of the test's user.
        env["HOME"] = h.Root();
        env["XDG_RUNTIME_DIR"] = "";
        ASSERT_TRUE(hub.Start(h.ProgramFolder(a), "Vornasil", {}, env, h.Root() + "member-stderr.log"));
        ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", a) >= 2; }, 15000))
            << harness::ReadFile(h.Root() + "member-stderr.log");
    }

    // The helper started in A's folder as the member's own user, with what it prints in
    // output.
    bool StartMembersHelper(OrdinaryUserProgram& program, const std::vector<std::string>& args,
                            const std::string& output)
    {
        return program.Start(h.ProgramFolder(a), "platform_test_helper", args, {}, output);
    }

    // A port of A's address that nothing holds now, on any address: a socket of the
    // test's own user at it anywhere would make the member's datagrams from it not his.
    UINT FreePortOfA()
    {
        for (int tries = 0; tries < 100; tries++) {
            UINT port = 0;
            {
                harness::Peer probe(a);
                port = probe.Ok() ? probe.Port() : 0;
            }
            if (port != 0 && platform::UdpSocketOwners(a.c_str(), port).empty())
                return port;
        }
        return 0;
    }

    OrdinaryUserProgram hub;
};

// The profile save as the profile program sends it: ID, name, phone, address, company,
// mail, web, remark, privacy and no new password.
std::string ProfileSave(const std::string& name)
{
    std::string text = "Selvonyra_save_all__";
    for (const std::string& field : {std::string(kA), name, std::string("1"), std::string("2"), std::string("3"),
                                     std::string("4"), std::string("5"), std::string("6"), std::string("0"),
                                     std::string()})
        text += field + "~@";
    return text;
}

TEST_F(OwnUserProcess, OnlyTheMembersOwnUsersProgramsChangeHisProfile)
{
    ASSERT_NO_FATAL_FAILURE(StartAAsOrdinaryUser());
    EXPECT_EQ(UserOf(hub.Pid()), std::to_string(testsupport::kOrdinaryUid));

    // Another user's program (the test's own user) on the member's address first.
    harness::Peer stranger(a);
    ASSERT_TRUE(stranger.Ok());
    stranger.Send(ProfileSave("stranger"), a, 80);
    // Then the member's own profile program, as his user.
    platform::Process own;
    own.SetOutputFile(h.Root() + "member-stderr.log");
    ASSERT_TRUE(own.Start(testsupport::kAsUserProgram,
                          testsupport::AsOrdinaryUser(h.ProgramFolder(a) + "platform_test_helper",
                                                      {"udp-send", a, a, "80", ProfileSave("himself")})));

    // The hub takes its datagrams in the order they came: once the member's save is kept,
    // the stranger's was dealt with before it, and would have been answered by now.
    EXPECT_TRUE(harness::WaitFor(
        [&] { return h.ReadMachineFile(a, "my_data.ini").find("himself]]") != std::string::npos; }, 10000))
        << h.ReadMachineFile(a, "my_data.ini");
    EXPECT_TRUE(stranger.Silent(200)) << "the stranger's save was answered";
}

// Another user's socket at the port of a program of the member's, bound on another address,
// names the member's address as the one it sends from: the hub still refuses its save.
TEST_F(OwnUserProcess, AnotherUsersSocketAtTheMembersPortOnAnotherAddressIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartAAsOrdinaryUser());
    const UINT port = FreePortOfA();
    ASSERT_NE(port, 0u);
    // One of the member's programs holds the port on his address.
    OrdinaryUserProgram holder;
    const std::string held = h.Root() + "holder.out";
    ASSERT_TRUE(StartMembersHelper(holder, {"udp-hold", a, std::to_string(port)}, held));
    ASSERT_TRUE(harness::WaitFor([&] { return harness::ReadFile(held).find("bound") != std::string::npos; }, 5000));

    // The stranger (the test's own user) saves a profile in the member's name.
    platform::Process forger;
    forger.SetOutputFile(h.Root() + "forger.out");
    ASSERT_TRUE(forger.Start(h.ProgramFolder(a) + "platform_test_helper",
                             {"udp-forge", h.NewMachineAddress(), std::to_string(port), a, a, "80",
                              ProfileSave("stranger")}));
    ASSERT_TRUE(harness::WaitFor(
        [&] { return harness::ReadFile(h.Root() + "forger.out").find("bound") != std::string::npos; }, 5000));
    // Then the member's own profile program finishes, which sends the profile as saved.
    OrdinaryUserProgram own;
    ASSERT_TRUE(
        StartMembersHelper(own, {"udp-send", a, a, "80", std::string("Selvonyra_and_cancel") + kA}, h.Root() + "own.out"));

    // The hub takes its datagrams in order: the profile it sent for the finish is the one
    // saved before it.
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("user_Refurbish_all__", a) >= 1; }, 10000));
    const std::vector<std::string> sent = h.ServerPayloads("user_Refurbish_all__", a);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("stranger"), std::string::npos) << sent[0];
}

// A program of the member's with a fixed port lets it go the moment it is answered, and
// another user binds it at once and sends: the hub looks again for his datagram, however
// soon after the member's it comes.
TEST_F(OwnUserProcess, APortTheMembersProgramLetGoIsNotVouchedForWhenAnotherUserTakesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAAsOrdinaryUser());
    const UINT port = FreePortOfA();
    ASSERT_NE(port, 0u);
    OrdinaryUserProgram asker;
    ASSERT_TRUE(StartMembersHelper(asker, {"udp-ask", a, std::to_string(port), a, "80", ProfileSave("himself")},
                                   h.Root() + "asker.out"));
    ASSERT_TRUE(harness::WaitFor(
        [&] { return harness::ReadFile(h.Root() + "asker.out").find("bound") != std::string::npos; }, 5000));
    // Bound the moment the member's program lets the port go.
    std::unique_ptr<harness::Peer> taker;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::Stretched(10000));
    do
        taker = std::make_unique<harness::Peer>(a, port);
    while (!taker->Ok() && std::chrono::steady_clock::now() < end);
    ASSERT_TRUE(taker->Ok());
    taker->Send(ProfileSave("stranger"), a, 80);
    EXPECT_TRUE(harness::WaitFor(
        [&] { return harness::ReadFile(h.Root() + "asker.out").find("Selvonyra_save_ok___") != std::string::npos; },
        5000))
        << "the member's own save was not answered";

    OrdinaryUserProgram own;
    ASSERT_TRUE(StartMembersHelper(own, {"udp-send", a, a, "80", ProfileSave("again")}, h.Root() + "own.out"));
    EXPECT_TRUE(harness::WaitFor(
        [&] { return h.ReadMachineFile(a, "my_data.ini").find("again]]") != std::string::npos; }, 10000))
        << h.ReadMachineFile(a, "my_data.ini");
    EXPECT_TRUE(taker->Silent(200)) << "the stranger's save was answered";
}

} // namespace
