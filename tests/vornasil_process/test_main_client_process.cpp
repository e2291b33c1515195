// The main client as a member runs it: started in a program folder of its own on its own
// loopback address, against the stand-in service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "afxshm.h"
#include "afxstr.h"
#include "driveclient.h"

namespace {

using harness::Request;
using harness::Utf8;
using platform::json::Value;

const char kMember[] = "100001";

// ps_data.ini holding the member card's ID alone. Built piece by piece: GCC 12 at -O2
// takes a chain of string additions for a copy out of bounds.
std::string MemberCardSlotOnly()
{
    std::string text(12, ']');
    text += kMember;
    text += "-0";
    text.append(28, ']');
    text += "\r\n";
    return text;
}

// A datagram of the stand-in's log, as the test reads it.
struct Logged {
    std::string code;
    std::string payload;
    long long localPort = 0;
    long long port = 0;
};

class MainClientProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine = h.NewMachineAddress();
        h.PrepareMemberMachine(machine, kMember);
        ASSERT_TRUE(h.StartStandin({machine + "=" + kMember}));
    }

    void Write(const std::string& name, const std::string& bytes) { h.WriteProgramFile(name, bytes); }
    bool Exists(const std::string& name) { return std::ifstream(h.ProgramFolder() + name).good(); }

    // The datagrams the server (not the sign-in service) received from the machine.
    std::vector<Logged> ServerGot()
    {
        std::vector<Logged> got;
        for (const Value& line : h.ServerLogLines())
            if (line["dir"].AsString() == "in" && line["service"].AsString() == "server"
                && line["addr"].AsString() == machine)
                got.push_back({line["code"].AsString(), line["payload"].AsString(), line["local_port"].AsInt(),
                               line["port"].AsInt()});
        return got;
    }
    // How many datagrams with the code the server received from the machine.
    size_t CountGot(const std::string& code) { return h.ServerCount(code, machine); }

    Value Dump() { return h.Dump("Vornasil", pid); }

    // Starts the main client and waits until it is online (its announcement to port 83
    // was acknowledged) with its main window shown.
    void StartSignedIn()
    {
        pid = h.Start("Vornasil", machine);
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return CountGot("Ipadd_Login_Change__") >= 2; }, 10000));
        ASSERT_TRUE(harness::WaitFor([&] {
            Value d = Dump();
            return d["tray"].size() == 1 && d["tray"].at(0)["icon"].AsInt() == 128;
        }));
    }

    harness::Harness h;
    std::string machine;
    int pid = 0;
};

TEST_F(MainClientProcess, SignsInShowsItsWindowAndTrayAnswersPresenceAndYieldsToASecondSignIn)
{
    StartSignedIn();

    // Sign-in from port 83, then the announcements from the hub's port 80 (the
    // workspace page's own requests left aside).
    std::vector<Logged> got;
    for (const Logged& l : ServerGot())
        if (l.code == "Get_member_attrib2__" || l.code == "Ipadd_Login_Change__")
            got.push_back(l);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0].code, "Get_member_attrib2__");
    EXPECT_EQ(got[0].payload, kMember);
    EXPECT_EQ(got[0].port, 83);
    EXPECT_EQ(got[1].code, "Ipadd_Login_Change__");
    EXPECT_EQ(got[1].localPort, 80);
    EXPECT_EQ(got[1].port, 80);
    EXPECT_EQ(got[2].code, "Ipadd_Login_Change__");
    EXPECT_EQ(got[2].localPort, 83);
    EXPECT_EQ(got[2].port, 80);

    Value d = Dump();
    ASSERT_TRUE(d["ok"].AsBool()) << d.Dump();
    // The title names the member's first group and the member.
    const std::string head = Utf8("Plimb【"), tail = Utf8("】互动平台〖名字〗");
    bool shown = false;
    for (const Value& w : d["windows"].elements()) {
        const std::string& title = w["title"].AsString();
        if (w["template"].AsInt() == 102 && w["visible"].AsBool() && title.rfind(head, 0) == 0
            && title.size() > tail.size() && title.compare(title.size() - tail.size(), tail.size(), tail) == 0)
            shown = true;
    }
    EXPECT_TRUE(shown) << d.Dump();
    EXPECT_EQ(d["tray"].at(0)["id"].AsInt(), 236);
    EXPECT_EQ(d["tray"].at(0)["tip"].AsString(), "ZUB_ONLINE");
    bool traced = false;
    for (const Value& line : h.TraceLines())
        traced = traced || line["event"].AsString() == "tray_icon";
    EXPECT_TRUE(traced);

    // Another member asks whether this one is online: the stand-in polls the client,
    // which answers with its star level, and the asker hears of it.
    harness::Peer asker(h.NewMachineAddress());
    ASSERT_TRUE(asker.Ok());
    size_t answered = CountGot("CS_is_Online__Tel1__");
    asker.Send("If_Onl_Get_his_Ipadd" + std::string(kMember) + "~@100002~@", h.ServerAddress(), 83);
    std::optional<harness::Datagram> notice = asker.Receive(5000);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->text.substr(0, 20), "He_is_online_ok_ID__");
    EXPECT_EQ(CountGot("CS_is_Online__Tel1__"), answered + 1);

    // The same member signs in on another machine: the client is told, says so, and ends
    // without signing out.
    harness::Peer elsewhere(h.NewMachineAddress());
    elsewhere.Send("Ipadd_Login_Change__" + std::string(kMember), h.ServerAddress(), 80);
    ASSERT_TRUE(h.AnswerBox("Vornasil", pid, Utf8("同ID号用户从其它电脑登入，请退出系统！")));
    ASSERT_TRUE(h.WaitExit(pid, 15000).has_value());
    EXPECT_EQ(CountGot("login_out_Cancel____"), 0u);
}

TEST_F(MainClientProcess, ExitsThroughTheTrayMenuWithBothConfirmations)
{
    // The member card's slot, empty, as the file holds it.
    Write("ps_data.ini", MemberCardSlotOnly());
    Write(kMember + std::string("_100002.txt"), "transcript");
    Write("notes.txt", "not a transcript");
    StartSignedIn();

    ASSERT_TRUE(h.Drive("Vornasil", pid, Request({{"cmd", "tray"}, {"how", "rclick"}}))["ok"].AsBool());
    ASSERT_TRUE(harness::WaitFor([&] { return Dump()["menu"].IsArray(); }));
    ASSERT_TRUE(h.Drive("Vornasil", pid, Request({{"cmd", "command"}, {"id", 2}}))["ok"].AsBool());

    for (const char* question : {"退出并删除私人信息（对话记录、发布信息等）？", "确定删除？"})
        ASSERT_TRUE(h.AnswerBox("Vornasil", pid, Utf8(question)));
    ASSERT_TRUE(h.WaitExit(pid, 15000).has_value());

    EXPECT_FALSE(Exists("ps_data.ini"));
    EXPECT_FALSE(Exists(kMember + std::string("_100002.txt")));
    EXPECT_TRUE(Exists("notes.txt"));
    ASSERT_TRUE(harness::WaitFor([&] { return CountGot("login_out_Cancel____") == 2; }));
    // One to each of the server's ports (which the server reads first is its own affair).
    long long ports = 0;
    for (const Logged& l : ServerGot())
        if (l.code == "login_out_Cancel____")
            ports += l.localPort;
    EXPECT_EQ(ports, 80 + 83);
}

TEST_F(MainClientProcess, EndsSignedOutWithoutQuestionsWhenTheSystemEndsIt)
{
    // The member card's slot, empty, as the file holds it.
    Write("ps_data.ini", MemberCardSlotOnly());
    StartSignedIn();
    std::string socket = platform::DriveClient::SocketPath(h.DriveDir(), "Vornasil", pid);
    ASSERT_TRUE(std::filesystem::exists(socket));

    h.Terminate(pid);
    ASSERT_TRUE(h.WaitExit(pid, 15000).has_value());
    ASSERT_TRUE(harness::WaitFor([&] { return CountGot("login_out_Cancel____") == 2; }));
    // Nothing was asked, so nothing private was deleted.
    EXPECT_TRUE(Exists("ps_data.ini"));
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_TRUE(platform::NamedBlocksInScope(h.Scope()).empty());
}

} // namespace
