// The update shell against the stand-in's update server: a new version downloaded whole,
// a switch cut off and put back, a second shell beside a first, a silent server, and a
// hostile file list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Harness.h"

namespace {

using harness::Utf8;
using platform::json::Value;

const char kServedVersion[] = "2.002";
// The shell gives up on a silent network after 500 ticks of its 10 ms timer.
constexpr int kGiveUpTicks = 500, kTickMs = 10;

class UpdateShellProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine = h.NewMachineAddress();
        h.GiveOwnFolder(machine);
        // The installed version, and the rest of the record as a member's machine has it.
        h.WriteMachineFile(machine, "setup.ini", "version number=2.000" + std::string(80, '0'));
        // Login is outside the system: a stand-in that only records its start.
        h.CopyProgramAs(machine, "Sarnite", "Login");
        served = h.Root() + "/served/";
        std::filesystem::create_directories(served);
        Write(served + "readme.txt", std::string("新版本说明：修正了若干问题。\r\n") + std::string(2500, 'a'));
        std::string tool;
        for (int i = 0; i < 25000; i++)
            tool += (char)(i % 7 == 0 ? 0 : i * 31 % 256);
        Write(served + "tool.bin", tool);
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    bool StartServer(std::vector<std::string> options)
    {
        options.insert(options.begin(), {"--update", std::string(kServedVersion) + ":" + served});
        return h.StartStandin({}, true, options);
    }
    // How often the trace recorded a program of that name started.
    size_t Started(const char* name)
    {
        size_t n = 0;
        for (const Value& line : h.TraceLines())
            n += line["event"].AsString() == "program_started" && line["name"].AsString() == name;
        return n;
    }

    harness::Harness h;
    std::string machine, served;
};

TEST_F(UpdateShellProcess, ANewVersionArrivesWholeAndTheSignInStarts)
{
    ASSERT_TRUE(StartServer({"--drop-block", "update:3"}));
    int shell = h.Start("ZUB", machine);
    ASSERT_NE(shell, 0);
    EXPECT_EQ(h.WaitExit(shell, 20000), 0);
    for (const char* name : {"readme.txt", "tool.bin"})
        EXPECT_EQ(h.ReadMachineFile(machine, name), harness::ReadFile(served + name)) << name;
    const std::string setup = h.ReadMachineFile(machine, "setup.ini");
    ASSERT_EQ(setup.size(), 100u);
    EXPECT_EQ(setup.substr(0, 20), std::string("version number=") + kServedVersion);
    EXPECT_EQ(setup.substr(22), std::string(78, '0'));
    EXPECT_TRUE(harness::WaitFor([&] { return Started("Login.exe") == 1; })) << Started("Login.exe");
    // The lost block was asked for again.
    size_t asked = 0;
    for (const Value& line : h.ServerLogLines())
        asked += line["dir"].AsString() == "in" && line["addr"].AsString() == machine
                 && line["code"].AsString() == "Give_me_file_data_ok" && line["payload"].AsString() == "3";
    EXPECT_GE(asked, 2u);
}

TEST_F(UpdateShellProcess, AnUpdateCutShortInItsSecondFileLeavesTheOldVersion)
{
    h.WriteMachineFile(machine, "readme.txt", "old readme");
    h.WriteMachineFile(machine, "tool.bin", "old tool");
    // The list and blocks 0-6 (all of readme.txt, part of tool.bin), then nothing.
    ASSERT_TRUE(StartServer({"--silent", "update:8"}));
    int shell = h.Start("ZUB", machine);
    ASSERT_NE(shell, 0);
    // The shell asks for a block of tool.bin (3 on) again and again; the member gives up.
    ASSERT_TRUE(harness::WaitFor([&] {
        std::vector<std::string> asked;
        for (const Value& line : h.ServerLogLines())
            if (line["dir"].AsString() == "in" && line["addr"].AsString() == machine
                && line["code"].AsString() == "Give_me_file_data_ok")
                asked.push_back(line["payload"].AsString());
        return !asked.empty() && std::stoi(asked.back()) >= 3
            && std::count(asked.begin(), asked.end(), asked.back()) >= 2;
    }, 20000));
    ASSERT_TRUE(h.Drive("ZUB", shell, harness::Request({{"cmd", "click"}, {"control", 2}}))["ok"].AsBool());
    EXPECT_EQ(h.WaitExit(shell, 10000), 0);
    EXPECT_EQ(h.ReadMachineFile(machine, "readme.txt").substr(0, 40), "old readme");
    EXPECT_EQ(h.ReadMachineFile(machine, "tool.bin").substr(0, 40), "old tool");
    EXPECT_EQ(h.ReadMachineFile(machine, "setup.ini"), "version number=2.000" + std::string(80, '0'));
    for (const auto& e : std::filesystem::directory_iterator(h.ProgramFolder(machine)))
        EXPECT_EQ(e.path().filename().string().find(".zub"), std::string::npos) << e.path();
    EXPECT_EQ(Started("Login.exe"), 0u);
}

TEST_F(UpdateShellProcess, ASwitchCutOffIsPutBackBeforeAnythingElse)
{
    // Shells killed while they put a new version in place: one after it replaced
    // readme.txt, the other after it had recorded the new version too; the old bytes lie
    // beside their names. The server serves the old version, so a folder put back whole
    // is current and nothing is fetched.
    const std::string oldSetup = "version number=2.000" + std::string(80, '0');
    struct Case {
        const char* what;
        std::string setup;
        bool setupKept;
    };
    const Case cases[] = {{"cut off in the files", oldSetup, false},
                          {"cut off after setup.ini", "version number=2.002" + std::string(80, '0'), true}};
    std::vector<std::string> machines;
    for (const Case& c : cases) {
        const std::string m = machines.empty() ? machine : h.NewMachineAddress();
        if (!machines.empty()) {
            h.GiveOwnFolder(m);
            h.CopyProgramAs(m, "Sarnite", "Login");
        }
        machines.push_back(m);
        h.WriteMachineFile(m, "setup.ini", c.setup);
        if (c.setupKept)
            h.WriteMachineFile(m, "setup.ini.zubold", oldSetup);
        h.WriteMachineFile(m, "readme.txt", "new readme");
        h.WriteMachineFile(m, "readme.txt.zubold", "old readme");
        h.WriteMachineFile(m, "tool.bin", "old tool");
    }
    ASSERT_TRUE(h.StartStandin({}, true, {"--update", "2.000:" + served}));
    for (size_t i = 0; i < machines.size(); i++) {
        SCOPED_TRACE(cases[i].what);
        int shell = h.Start("ZUB", machines[i]);
        ASSERT_NE(shell, 0);
        EXPECT_EQ(h.WaitExit(shell, 20000), 0);
        EXPECT_EQ(h.ReadMachineFile(machines[i], "readme.txt").substr(0, 40), "old readme");
        EXPECT_EQ(h.ReadMachineFile(machines[i], "tool.bin").substr(0, 40), "old tool");
        EXPECT_EQ(h.ReadMachineFile(machines[i], "setup.ini").substr(0, 20), oldSetup.substr(0, 20));
        for (const auto& e : std::filesystem::directory_iterator(h.ProgramFolder(machines[i])))
            EXPECT_EQ(e.path().filename().string().find(".zub"), std::string::npos) << e.path();
    }
    EXPECT_TRUE(harness::WaitFor([&] { return Started("Login.exe") == machines.size(); })) << Started("Login.exe");
}

TEST_F(UpdateShellProcess, ASecondShellLeavesTheFolderToTheOneHoldingItsPort)
{
    // A first shell half-way through putting 2.002 in place: it holds UDP 80, has recorded
    // the new version, and the old bytes lie beside their names until it is done.
    const std::string oldSetup = "version number=2.000" + std::string(80, '0');
    const std::map<std::string, std::string> midSwitch = {
        {"setup.ini", "version number=2.002" + std::string(80, '0')},
        {"setup.ini.zubold", oldSetup},
        {"a.dat", "new a"},
        {"a.dat.zubold", "old a"},
        {"b.dat", "new b"},
        {"b.dat.zubold", "old b"}};
    for (const auto& [name, bytes] : midSwitch)
        h.WriteMachineFile(machine, name, bytes);
    const auto names = [&] {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(h.ProgramFolder(machine)))
            out.insert(e.path().filename().string());
        return out;
    };
    const std::set<std::string> before = names();
    ASSERT_TRUE(h.StartStandin({}, true, {"--update", "2.000:" + served}));
    {
        harness::Peer first(machine, 80);
        ASSERT_TRUE(first.Ok());
        int shell = h.Start("ZUB", machine);
        ASSERT_NE(shell, 0);
        EXPECT_TRUE(h.AnswerBox("ZUB", shell, Utf8("系统已打开！"), "ok", 10000));
        EXPECT_EQ(h.WaitExit(shell, 5000), 0);
        EXPECT_EQ(names(), before);
        for (const auto& [name, bytes] : midSwitch)
            EXPECT_EQ(h.ReadMachineFile(machine, name), bytes) << name;
        EXPECT_EQ(Started("Login.exe"), 0u);
    }
    // Once no shell holds the port, the next one finds a switch cut off and puts it back.
    int shell = h.Start("ZUB", machine);
    ASSERT_NE(shell, 0);
    EXPECT_EQ(h.WaitExit(shell, 20000), 0);
    EXPECT_EQ(h.ReadMachineFile(machine, "a.dat"), "old a");
    EXPECT_EQ(h.ReadMachineFile(machine, "b.dat"), "old b");
    EXPECT_EQ(h.ReadMachineFile(machine, "setup.ini").substr(0, 20), oldSetup.substr(0, 20));
    for (const std::string& name : names())
        EXPECT_EQ(name.find(".zub"), std::string::npos) << name;
    EXPECT_TRUE(harness::WaitFor([&] { return Started("Login.exe") == 1; })) << Started("Login.exe");
}

TEST_F(UpdateShellProcess, ASilentServerEndsTheShellAfterItsCount)
{
    ASSERT_TRUE(StartServer({"--silent", "update"}));
    int shell = h.Start("ZUB", machine);
    ASSERT_NE(shell, 0);
    EXPECT_TRUE(h.AnswerBox("ZUB", shell, Utf8("网络不通，无法进入系统！"), "ok",
                            harness::kProgramStartMs + harness::TicksMs(kGiveUpTicks, kTickMs)));
    EXPECT_EQ(h.WaitExit(shell, 5000), 0);
    EXPECT_EQ(Started("Login.exe"), 0u);
    EXPECT_EQ(h.ReadMachineFile(machine, "setup.ini").substr(0, 20), "version number=2.000");
}

TEST_F(UpdateShellProcess, AHostileFileListWritesNothingOutsideTheFolder)
{
    ASSERT_TRUE(StartServer({"--announce-as", "update:tool.bin=../Login"}));
    const std::string folder = h.ProgramFolder(machine);
    const std::string parent = std::filesystem::path(folder).parent_path().parent_path().string() + "/";
    const std::string loginBefore = h.ReadMachineFile(machine, "Login");
    int shell = h.Start("ZUB", machine);
    ASSERT_NE(shell, 0);
    EXPECT_TRUE(h.AnswerBox("ZUB", shell, Utf8("升级失败：服务器发来的文件清单无效！"), "ok", 10000));
    EXPECT_EQ(h.WaitExit(shell, 5000), 0);
    EXPECT_FALSE(std::filesystem::exists(parent + "Login"));
    EXPECT_EQ(h.ReadMachineFile(machine, "Login"), loginBefore);
    EXPECT_FALSE(std::filesystem::exists(folder + "readme.txt"));
    EXPECT_EQ(Started("Login.exe"), 0u);
}

} // namespace
