// The stand-ins of the programs outside the system: each records what it was handed, the
// file-offer notifier answers as the main client expects, and Login signs its machine's
// member in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "afxerr.h"
#include "afxshm.h"

using harness::Harness;
using harness::Peer;
using platform::json::Value;

namespace {

Value Request(const char* cmd, const char* key = nullptr, const char* value = nullptr)
{
    Value r = harness::Request({{"cmd", cmd}});
    if (key)
        r.Set(key, value);
    return r;
}


// The trace lines of one event (and, when given, one program).
std::vector<Value> Events(const Harness& h, const std::string& event, const std::string& program = "")
{
    std::vector<Value> out;
    for (const Value& v : h.TraceLines())
        if (v["event"].AsString() == event && (program.empty() || v["program"].AsString() == program))
            out.push_back(v);
    return out;
}

TEST(ProgramStandins, RecordWhatTheyWereHanded)
{
    struct Case {
        const char* program;
        const char* block; // null: the program is handed a file or nothing
        const char* source;
    } cases[] = {
        {"Pondrelo", "Pondrelo", "block:Pondrelo"},
        {"Sarnite", "sarnite", "block:sarnite"},
        {"Wenbrisko", "vrm_card", "block:vrm_card"},
        {"Brenk", nullptr, "file:ip.ini"},
        {"eDulcament", nullptr, "none"},
    };
    Harness h;
    std::string machine = h.NewMachineAddress();
    std::ofstream(h.ProgramFolder() + "ip.ini", std::ios::binary) << CString("0]]127.1.2.3]]张明]]100001]]").str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        CString handed = CString("交给") + c.program + "的文字]100001]";
        std::unique_ptr<harness::Block> block;
        if (c.block)
            block = std::make_unique<harness::Block>(c.block, handed);
        int pid = h.Start(c.program, machine);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(h.WaitExit(pid, 5000));
        std::vector<Value> lines = Events(h, "standin_program", c.program);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["source"].AsString(), c.source);
        EXPECT_EQ(lines[0]["pid"].AsInt(), pid);
        if (c.block) {
            EXPECT_EQ(lines[0]["found"].AsString(), "yes");
            EXPECT_EQ(lines[0]["text"].AsString(), AfxGbkToUtf8(handed));
        } else if (std::string(c.source) == "file:ip.ini") {
            EXPECT_EQ(lines[0]["text"].AsString(), AfxGbkToUtf8(std::string("0]]127.1.2.3]]张明]]100001]]")));
        }
    }
}

class FileOfferNotifier : public ::testing::Test {
protected:
    // The offer as the main client writes it, for a hub at the machine's address.
    CString Notice() const
    {
        return CString("(sd:playjvx.exe)(fl:") + machine.c_str() + "]127.9.9.9]4567]photo.jpg]1024]李华]127.9.9.8]"
            + machine.c_str() + "]127.9.9.7]100002]:fl)提示：〖李华〗发送来文件（photo.jpg），是否接收？";
    }

    // Starts the notifier and waits until it asks the member.
    int StartAndWaitForQuestion()
    {
        int pid = h.Start("PondreloFile", machine);
        EXPECT_GT(pid, 0);
        bool asked = harness::WaitFor([&] {
            Value dump = h.Drive("PondreloFile", pid, Request("dump"), 1000);
            if (dump["msgbox"].IsNull())
                return false;
            question = dump["msgbox"];
            return true;
        });
        EXPECT_TRUE(asked) << "no message box";
        return pid;
    }

    // A program that records its start and ends stands in for the receiver. The folder's
    // own Rendusko, a link to the built program, goes first: copying over it would
    // overwrite the built program.
    void StandInForTheReceiver()
    {
        std::filesystem::remove(h.ProgramFolder(machine) + "Rendusko");
        h.CopyProgramAs(machine, "eDulcament", "Rendusko");
    }

    Harness h;
    std::string machine = h.NewMachineAddress();
    Value question;
};

TEST_F(FileOfferNotifier, RefusalGoesToTheHub)
{
    harness::Block block("PondreloFile", Notice());
    Peer hub(machine, 80);
    ASSERT_TRUE(hub.Ok());
    int pid = StartAndWaitForQuestion();
    EXPECT_EQ(question["text"].AsString(), AfxGbkToUtf8(std::string("提示：〖李华〗发送来文件（photo.jpg），是否接收？")));
    EXPECT_TRUE(h.Drive("PondreloFile", pid, Request("answer", "button", "no"))["ok"].AsBool());
    std::optional<harness::Datagram> d = hub.Receive(3000);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, "pondrelo_no_receive_127.9.9.9]4567");
    EXPECT_EQ(d->address, machine) << "sent from the own address";
    EXPECT_TRUE(h.WaitExit(pid, 5000));
}

TEST_F(FileOfferNotifier, AcceptanceHandsTheRecordToTheReceiver)
{
    StandInForTheReceiver();
    harness::Block block("PondreloFile", Notice());
    int pid = StartAndWaitForQuestion();
    EXPECT_TRUE(h.Drive("PondreloFile", pid, Request("answer", "button", "yes"))["ok"].AsBool());
    ASSERT_TRUE(harness::WaitFor([&] { return !Events(h, "standin_offer").empty(); }));
    EXPECT_EQ(Events(h, "standin_offer")[0]["decision"].AsString(), "accepted");
    // The receiver's record takes the offer's place in the same block.
    EXPECT_EQ(CString(block.Text()),
              CString("127.9.9.9]4567]photo.jpg]1024]李华]127.9.9.8]") + machine.c_str() + "]127.9.9.7]100002]");
}

TEST_F(FileOfferNotifier, ATestsSettingAnswersWithoutAsking)
{
    StandInForTheReceiver();
    harness::Block block("PondreloFile", Notice());
    Peer hub(machine, 80);
    ASSERT_TRUE(hub.Ok());

    int pid = h.Start("PondreloFile", machine, {}, {{"VORNASIL_STANDIN_OFFER", "refuse"}});
    ASSERT_GT(pid, 0);
    std::optional<harness::Datagram> d = hub.Receive(5000);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, "pondrelo_no_receive_127.9.9.9]4567");
    EXPECT_TRUE(h.WaitExit(pid, 5000));

    pid = h.Start("PondreloFile", machine, {}, {{"VORNASIL_STANDIN_OFFER", "accept"}});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(harness::WaitFor([&] {
        for (const Value& v : Events(h, "program_started"))
            if (v["name"].AsString() == "Rendusko.exe")
                return true;
        return false;
    }, 5000)) << "the receiver was not started";
    EXPECT_EQ(CString(block.Text()),
              CString("127.9.9.9]4567]photo.jpg]1024]李华]127.9.9.8]") + machine.c_str() + "]127.9.9.7]100002]");
    ASSERT_TRUE(harness::WaitFor([&] { return Events(h, "standin_offer").size() == 2; }, 5000));
    std::vector<Value> decisions = Events(h, "standin_offer");
    EXPECT_EQ(decisions[0]["decision"].AsString(), "refused");
    EXPECT_EQ(decisions[1]["decision"].AsString(), "accepted");
    for (const Value& v : decisions)
        EXPECT_EQ(v["asked"].AsString(), "setting") << "no box for the member";
    EXPECT_TRUE(hub.Silent(300)) << "an accepted offer sends nothing to the hub";
}

TEST(LoginStandin, SignsItsMachinesMemberInAndStartsTheMainClient)
{
    Harness h;
    std::string machine = h.NewMachineAddress();
    int pid = h.Start("Login", machine, {},
                      {{"VORNASIL_STANDIN_MEMBERS", h.MembersFile()}, {"VORNASIL_STANDIN_MEMBER", "100002"}});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return !Events(h, "standin_login").empty(); }));
    EXPECT_EQ(Events(h, "standin_login")[0]["signon"].AsString(), "ready");
    // Any port of the machine may ask; the main client asks from 83.
    Peer client(machine, 0);
    client.Send("go_to_system_now____", machine, 81);
    std::optional<harness::Datagram> d = client.Receive(3000);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text.rfind("go_to_system_now_ok_100002]]", 0), 0u);
    EXPECT_NE(d->text.find("000002]管理员"), std::string::npos);
    EXPECT_TRUE(h.Running(pid)) << "Login stays while the member is signed in";
}

TEST(LoginStandin, LeavesTheSignInToTheStandinServerWhenToldNone)
{
    // The stand-in's own sign-in service answers with the lists its server keeps.
    Harness h;
    std::string machine = h.NewMachineAddress();
    ASSERT_TRUE(h.StartStandin({machine + "=100002"})) << "the stand-in did not start (ports below 1024 need root)";
    int pid = h.Start("Login", machine, {},
                      {{"VORNASIL_STANDIN_MEMBERS", h.MembersFile()},
                       {"VORNASIL_STANDIN_MEMBER", "100002"},
                       {"VORNASIL_STANDIN_SIGNON", "none"}});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return !Events(h, "standin_login").empty(); }));
    EXPECT_EQ(Events(h, "standin_login")[0]["signon"].AsString(), "external");
    Peer client(machine, 0);
    client.Send("go_to_system_now____", machine, 81);
    std::optional<harness::Datagram> d = client.Receive(3000);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text.rfind("go_to_system_now_ok_100002]]", 0), 0u);
    EXPECT_TRUE(client.Silent(300)) << "one service answers";
    EXPECT_TRUE(h.Running(pid));
}

} // namespace
