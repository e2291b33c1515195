// The main client's own address: on a stock machine without VORNASIL_ADDRESS it signs in
// and serves its child programs, and with one set it still serves only its own machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Harness.h"
#include "afxfile.h"
#include "afxprocess.h"
#include "afxprocscan.h"
#include "afxsock.h"

namespace {

const char kMember[] = "100001";
const std::string kChildRequest = std::string("wps_get_data_init___") + kMember;
// Set in the run of a test that happens inside a private machine.
const char kInsideVariable[] = "VORNASIL_TEST_PRIVATE_MACHINE";
// A stock Debian machine lists its host name under 127.0.1.1, an address its datagrams
// never leave from.
const char kStockHostName[] = "vornasil-stock";
const char kStockHosts[] = "127.0.0.1\tlocalhost\n127.0.1.1\tvornasil-stock\n";

// Sends a child program's request to the hub until it answers (the hub is there only
// once the member is signed in); the answer, or nothing within the time-out.
std::optional<harness::Datagram> AskHub(harness::Peer& child, const std::string& hub, int timeoutMs = 15000)
{
    for (int waited = 0; waited < timeoutMs; waited += 300) {
        child.Send(kChildRequest, hub, 80);
        if (std::optional<harness::Datagram> d = child.Receive(300))
            return d;
    }
    return std::nullopt;
}

// Runs the current test again in a process of its own that moves to a private machine;
// the result is that run's. A network of its own keeps the ports the programs bind on
// all addresses away from the tests running beside this one.
void RunInPrivateMachine()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    char self[4096] = {};
    GetModuleFileName(nullptr, self, sizeof self);
    std::string output = (std::filesystem::temp_directory_path()
                          / ("vornasil-own-" + std::to_string(platform::CurrentProcessId()) + ".log"))
                             .string();
    std::filesystem::remove(output);
    platform::Process run;
    run.SetOutputFile(output);
    ASSERT_TRUE(run.Start(self, {"--gtest_filter=" + name}, {{kInsideVariable, "1"}}));
    bool ended = run.Wait(harness::Stretched(60000));
    std::string text = harness::ReadFile(output);
    std::filesystem::remove(output);
    ASSERT_TRUE(ended) << text;
    size_t skipped = text.find("no private machine: ");
    if (skipped != std::string::npos)
        GTEST_SKIP() << text.substr(skipped, text.find('\n', skipped) - skipped);
    EXPECT_TRUE(run.ExitCode() == 0 && text.find("[       OK ] " + name) != std::string::npos) << text;
}

TEST(OwnAddressProcess, SignsInAndServesItsChildrenOnAStockMachineWithoutAnAddressOfItsOwn)
{
    if (!std::getenv(kInsideVariable)) {
        RunInPrivateMachine();
        return;
    }
    std::string why;
    if (!platform::EnterPrivateMachine(kStockHostName, kStockHosts, why))
        GTEST_SKIP() << "no private machine: " << why;

    harness::Harness h;
    // The machine's own address is the one its datagrams to the server leave from.
    const std::string own = "127.0.0.1";
    h.PrepareMemberMachine(own, kMember);
    ASSERT_TRUE(h.StartStandin({own + "=" + kMember}, false));
    // The main client binds all addresses, so the server cannot share its ports on this
    // machine: the test answers the sign-in as the server, from the server's address,
    // and leaves port 80 to the main window.
    auto server = std::make_unique<harness::Peer>(h.ServerAddress(), 80);
    ASSERT_TRUE(server->Ok());
    harness::Peer serverReplies(h.ServerAddress());
    ASSERT_NE(h.Start("Vornasil", ""), 0);

    std::optional<harness::Datagram> ask = server->Receive(10000);
    ASSERT_TRUE(ask.has_value()) << "the sign-in service's answer was not taken";
    EXPECT_EQ(ask->text, "Get_member_attrib2__" + std::string(kMember));
    EXPECT_EQ(ask->address, own);
    server.reset();
    std::string attributes(50, '0');
    attributes[35] = '1'; // the account may sign in
    serverReplies.Send("Get_member_attrib_ok" + std::string(kMember) + "~@1000~@" + attributes + "~@x~@n~@",
                       ask->address, ask->port);

    harness::Peer child(own);
    ASSERT_TRUE(child.Ok());
    std::optional<harness::Datagram> answer = AskHub(child, own);
    ASSERT_TRUE(answer.has_value()) << "the hub did not answer its own machine";
    EXPECT_EQ(answer->text.substr(0, 20), "wps_get_data_init_ok");
}

TEST(OwnAddressProcess, WithAnAddressSetTheHubServesThatAddressAlone)
{
    harness::Harness h;
    const std::string machine = h.NewMachineAddress();
    h.PrepareMemberMachine(machine, kMember);
    ASSERT_TRUE(h.StartStandin({machine + "=" + kMember}));
    ASSERT_NE(h.Start("Vornasil", machine), 0);

    harness::Peer child(machine), stranger(h.NewMachineAddress());
    ASSERT_TRUE(child.Ok() && stranger.Ok());
    ASSERT_TRUE(AskHub(child, machine).has_value());
    child.ReceiveAll(300); // the answers to repeated requests
    // Another simulated machine on the same host: the hub reads the datagrams in order,
    // so once the child's answer is in, the stranger's would be too.
    stranger.Send(kChildRequest, machine, 80);
    child.Send(kChildRequest, machine, 80);
    ASSERT_TRUE(child.Receive(5000).has_value());
    EXPECT_TRUE(stranger.Silent(200));
}

} // namespace
