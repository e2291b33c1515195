// Chat between two members on two machines, each with its own program folder, through
// their main clients and the stand-in service: windows opened from the tray, messages both
// ways with their acknowledgements, a lost acknowledgement, leaving, the automatic replies
// and a payment.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "afxstr.h"

namespace {

using platform::json::Value;

const char kA[] = "100001";
const char kB[] = "100002";
constexpr int kShowWindow = 32771;
constexpr int kDoNotDisturb = 32798;

std::string Utf8(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

class ChatProcess : public ::testing::Test {
protected:
    // Both members signed in on machines of their own, with the tray's blinking on, so
    // that "显示窗口" opens the chat with the sender of a waiting message.
    void StartMembers(const std::vector<std::string>& standinOptions = {})
    {
        a = h.NewMachineAddress();
        b = h.NewMachineAddress();
        for (const auto& [machine, id] : {std::pair{a, kA}, std::pair{b, kB}}) {
            h.GiveOwnFolder(machine);
            h.PrepareMemberMachine(machine, id);
            h.WriteMachineFile(machine, "hoskandel.ini", "01" + std::string(18, '0'));
        }
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}, true, standinOptions));
        pidA = h.Start("Vornasil", a);
        pidB = h.Start("Vornasil", b);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return Online(a) && Online(b); }, 15000));
    }

    // The member on the machine has announced himself from his hub and been confirmed.
    bool Online(const std::string& machine) { return CountIn("Ipadd_Login_Change__", machine) >= 2; }

    // Datagrams of a code the server received from a machine.
    size_t CountIn(const std::string& code, const std::string& machine, const std::string& payloadPart = "")
    {
        size_t n = 0;
        for (const Value& line : h.ServerLogLines())
            n += line["dir"].AsString() == "in" && line["service"].AsString() == "server"
                && line["addr"].AsString() == machine && line["code"].AsString() == code
                && line["payload"].AsString().find(payloadPart) != std::string::npos;
        return n;
    }

    Value Drive(const std::string& program, int pid, Value request) { return h.Drive(program, pid, request); }
    Value Dump(const std::string& program, int pid) { return Drive(program, pid, harness::Request({{"cmd", "dump"}})); }
    bool Command(int pid, int id)
    {
        return Drive("Vornasil", pid, harness::Request({{"cmd", "command"}, {"id", id}}))["ok"].AsBool();
    }

    // Waits for the machine's n-th chat window and returns its process id.
    int WaitTalk(const std::string& machine, size_t n)
    {
        int pid = 0;
        harness::WaitFor(
            [&] {
                std::vector<int> pids = h.DrivePids("talk", machine);
                if (pids.size() < n)
                    return false;
                pid = pids[n - 1];
                return Dump("talk", pid)["ok"].AsBool();
            },
            10000);
        return pid;
    }

    // The texts of a chat window's fourteen display lines, top to bottom, joined by "\n".
    std::string Lines(int talkPid)
    {
        std::string text;
        Value d = Dump("talk", talkPid);
        for (const Value& w : d["windows"].elements())
            if (w["template"].AsInt() == 102)
                for (const Value& c : w["controls"].elements())
                    if (c["id"].AsInt() >= 1000 && c["id"].AsInt() <= 1013)
                        text += c["text"].AsString() + "\n";
        return text;
    }
    bool Shows(int talkPid, const char* gbk) { return Lines(talkPid).find(Utf8(gbk)) != std::string::npos; }

    // Types a text into a chat window and presses its send button.
    void Say(int talkPid, const char* gbk)
    {
        ASSERT_TRUE(Drive("talk", talkPid, harness::Request({{"cmd", "settext"}, {"control", 1019}, {"text", Utf8(gbk)}}))["ok"].AsBool());
        ASSERT_TRUE(Drive("talk", talkPid, harness::Request({{"cmd", "click"}, {"control", 1031}}))["ok"].AsBool());
    }

    std::string ReadFile(const std::string& machine, const std::string& name)
    {
        std::ifstream in(h.ProgramFolder(machine) + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A transcript with its dates made the same, so it can be compared byte for byte.
    std::string Transcript(const std::string& machine, const std::string& own, const std::string& peer)
    {
        std::string text = ReadFile(machine, own + "_" + peer + ".txt");
        // "yy-mm-dd  hh:mm:ss": digits where the pattern has 9.
        const std::string pattern = "99-99-99  99:99:99";
        for (size_t i = 0; i + pattern.size() <= text.size(); i++) {
            size_t k = 0;
            while (k < pattern.size() && (pattern[k] == '9' ? text[i + k] >= '0' && text[i + k] <= '9' : text[i + k] == pattern[k]))
                k++;
            if (k == pattern.size())
                text.replace(i, pattern.size(), "DATE");
        }
        return text;
    }

    // The text of a main window's control, in UTF-8, found in any of its windows.
    std::string ControlText(int pid, int id)
    {
        Value d = Dump("Vornasil", pid);
        for (const Value& w : d["windows"].elements())
            for (const Value& c : w["controls"].elements())
                if (c["id"].AsInt() == id)
                    return c["text"].AsString();
        return "";
    }

    // A chat message from a member the test plays, delivered to a machine's hub from the
    // server's address as the server delivers it.
    void Deliver(harness::Peer& server, const std::string& machine, const std::string& from, const std::string& tag,
                 const char* gbk)
    {
        server.Send("jxx_data_out_all____4~@" + std::string(kA) + "~@" + from + "~@" + from + "~@server.vornasil.invalid~@"
                        + tag + gbk,
                    machine, 80);
    }
    // Opens the chat with the waiting message's sender on a machine; the window's id.
    int OpenWaitingChat(int pid, const std::string& machine)
    {
        const size_t before = h.DrivePids("talk", machine).size();
        if (!Command(pid, kShowWindow))
            return 0;
        return WaitTalk(machine, before + 1);
    }
    // The datagrams of a code the server received from a machine, their payloads.
    std::vector<std::string> PayloadsIn(const std::string& code, const std::string& machine)
    {
        std::vector<std::string> got;
        for (const Value& line : h.ServerLogLines())
            if (line["dir"].AsString() == "in" && line["addr"].AsString() == machine && line["code"].AsString() == code)
                got.push_back(line["payload"].AsString());
        return got;
    }

    harness::Harness h;
    std::string a, b;
    int pidA = 0, pidB = 0;
};

TEST_F(ChatProcess, TwoMembersChatBothWaysThroughTheirHubsAndSeeEachOtherLeave)
{
    // The acknowledgement of A's first message is lost on its way back from the server
    // (the greeting's, which the stand-in itself sent, is not passed on).
    StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("你好！"), "--drop", "jxx_data_out_all_ok_:1"});

    // The greeting waits at A: the tray's "显示窗口" opens the chat with its sender.
    ASSERT_TRUE(harness::WaitFor([&] { return !ReadFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
    int talkA = OpenWaitingChat(pidA, a);
    ASSERT_NE(talkA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "你好！"); })) << Lines(talkA);

    // A answers; the acknowledgement is lost, so A's window sends it again after 10.5 s.
    Say(talkA, "早上好，李华");
    ASSERT_TRUE(harness::WaitFor([&] { return CountIn("jxx_data_out_to_ser_", a) >= 2; }, 15000));
    ASSERT_TRUE(harness::WaitFor([&] { return Lines(talkA).find(Utf8("正在发送...")) == std::string::npos; }, 5000))
        << Lines(talkA);
    // B was not chatting: the message waits in B's transcript once, however often it came.
    std::string atB = Transcript(b, kB, kA);
    EXPECT_EQ(atB, std::string("名字]]早上好，李华]]DATE]]") + kA + "]]" + kB + "]]server.vornasil.invalid]]\r\n")
        << AfxGbkToUtf8(atB);

    // B opens the chat the same way and sees the message; they talk.
    int talkB = OpenWaitingChat(pidB, b);
    ASSERT_NE(talkB, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkB, "早上好，李华"); })) << Lines(talkB);
    Say(talkB, "下午见");
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "下午见"); })) << Lines(talkA);
    EXPECT_TRUE(harness::WaitFor([&] { return Lines(talkB).find(Utf8("正在发送...")) == std::string::npos; }))
        << Lines(talkB);

    // B leaves: A is told so.
    ASSERT_TRUE(Drive("talk", talkB, harness::Request({{"cmd", "close"}}))["ok"].AsBool());
    EXPECT_TRUE(h.WaitExit(talkB, 5000).has_value() || harness::WaitFor([&] { return h.DrivePids("talk", b).empty(); }));
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "》对方已经退出！"); })) << Lines(talkA);

    // Both transcripts hold the conversation, newest first.
    std::string transcriptA = Transcript(a, kA, kB);
    std::string transcriptB = Transcript(b, kB, kA);
    SCOPED_TRACE(AfxGbkToUtf8(transcriptA));
    SCOPED_TRACE(AfxGbkToUtf8(transcriptB));
    EXPECT_NE(transcriptA.find("]]下午见]]DATE]]" + std::string(kB) + "]]" + kA), std::string::npos);
    EXPECT_NE(transcriptB.find("]]下午见]]DATE]]" + std::string(kB) + "]]" + kA), std::string::npos);
}

TEST_F(ChatProcess, AnAbsentMemberRepliesAutomaticallyAndABusyOneSaysSo)
{
    StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("在吗?")});
    ASSERT_TRUE(harness::WaitFor([&] { return !ReadFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
    int talkA = OpenWaitingChat(pidA, a);
    ASSERT_NE(talkA, 0);

    // B is away for four hours: A's message is answered with the time left.
    ASSERT_TRUE(Command(pidB, kDoNotDisturb));
    // Times are counted in whole seconds: a second later, less than four hours are left.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Say(talkA, "下午开会吗？");
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "暂时不在，请3小时59分钟后联系"); })) << Lines(talkA);
    EXPECT_EQ(Lines(talkA).find(Utf8("正在发送...")), std::string::npos);

    // A has five chats open (B's and four with members the test plays); a sixth member's
    // message is kept but answered as busy.
    harness::Peer server(h.ServerAddress());
    ASSERT_TRUE(server.Ok());
    for (int k = 1; k <= 5; k++) {
        const std::string member = "90000" + std::to_string(k);
        const std::string waiting = std::string(kA) + "_" + member + ".txt";
        // Until the previous window has registered, the hub takes no message.
        ASSERT_TRUE(harness::WaitFor(
            [&] {
                Deliver(server, a, member, "[26121412000" + std::to_string(k) + "]", "你好");
                return harness::WaitFor([&] { return !ReadFile(a, waiting).empty(); }, 300);
            },
            10000))
            << member;
        if (k < 5) {
            ASSERT_NE(OpenWaitingChat(pidA, a), 0) << member;
        }
    }
    ASSERT_EQ(h.DrivePids("talk", a).size(), 5u);
    bool busy = harness::WaitFor([&] {
        for (const std::string& p : PayloadsIn("jxx_data_to_ser__ok_", a))
            if (p == "900005~@" + std::string(kA) + "~@[261214120005]" + Utf8("@@~  暂时太忙，请稍后再联系！"))
                return true;
        return false;
    });
    EXPECT_TRUE(busy);
}

TEST_F(ChatProcess, AMemberPaysTheOtherFromASalesTalk)
{
    StartMembers();
    // The sales talk's window, as the main client launches one: A pays, the price is 10.
    h.WriteMachineFile(a, "ip.ini",
                       "0]]" + a + "]]张明]]" + kA + "]]server.vornasil.invalid]]" + kB
                           + "]]李华]]server.vornasil.invalid]]1]]ref]]0]]x]]500]]10]]照片]]end]]");
    int talk = h.Start("talk", a);
    ASSERT_NE(talk, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return Dump("talk", talk)["ok"].AsBool(); }));

    ASSERT_TRUE(Drive("talk", talk, harness::Request({{"cmd", "click"}, {"control", 1038}}))["ok"].AsBool());
    std::string box;
    ASSERT_TRUE(harness::WaitFor([&] {
        Value d = Dump("talk", talk);
        box = d["msgbox"].IsObject() ? d["msgbox"]["text"].AsString() : "";
        return !box.empty();
    }));
    EXPECT_EQ(box, Utf8("立即给【李华】转 10 K币？"));
    ASSERT_TRUE(Drive("talk", talk, harness::Request({{"cmd", "answer"}, {"button", "ok"}}))["ok"].AsBool());

    // The server moved the coins; both members' pages show their new balances.
    EXPECT_TRUE(harness::WaitFor([&] { return ControlText(pidA, 1295) == Utf8("490 K币"); })) << ControlText(pidA, 1295);
    EXPECT_TRUE(harness::WaitFor([&] { return ControlText(pidB, 1295) == Utf8("130 K币"); })) << ControlText(pidB, 1295);
    std::vector<std::string> asked = PayloadsIn("search_good_i_am____", a);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::string(kA) + "~@" + kB + "~@c~@10~@" + Utf8("照片") + "~@");
}

} // namespace
