// Chat between two members on two machines, each with its own program folder, through
// their main clients and the stand-in service: windows opened from the tray, messages both
// ways with their acknowledgements, a lost acknowledgement, leaving, the automatic replies
// and a payment.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "afxprocscan.h"
#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int kShowWindow = 32771;
constexpr int kDoNotDisturb = 32798;

class ChatProcess : public MemberPairTest {
protected:
    // Both members signed in on machines of their own, with the tray's blinking on, so
    // that "显示窗口" opens the chat with the sender of a waiting message.
    void StartMembers(const std::vector<std::string>& standinOptions = {})
    {
        PrepareMachines();
        for (const std::string& machine : {a, b})
            h.WriteMachineFile(machine, "hoskandel.ini", "01" + std::string(18, '0'));
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}, true, standinOptions));
        pidA = h.Start("Vornasil", a);
        pidB = h.Start("Vornasil", b);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return Online(a) && Online(b); }, 15000));
    }

    // The member on the machine has announced himself from his hub and been confirmed.
    bool Online(const std::string& machine) { return h.ServerCount("Ipadd_Login_Change__", machine) >= 2; }

    bool Command(int pid, int id)
    {
        return h.Drive("Vornasil", pid, harness::Request({{"cmd", "command"}, {"id", id}}))["ok"].AsBool();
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
                return h.Dump("talk", pid)["ok"].AsBool();
            },
            10000);
        return pid;
    }

    // The texts of a chat window's fourteen display lines, top to bottom, joined by "\n".
    std::string Lines(int talkPid)
    {
        std::string text;
        Value d = h.Dump("talk", talkPid);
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
        ASSERT_TRUE(h.Drive("talk", talkPid, harness::Request({{"cmd", "settext"}, {"control", 1019}, {"text", Utf8(gbk)}}))["ok"].AsBool());
        ASSERT_TRUE(h.Drive("talk", talkPid, harness::Request({{"cmd", "click"}, {"control", 1031}}))["ok"].AsBool());
    }

    // A transcript with its dates made the same, so it can be compared byte for byte.
    std::string Transcript(const std::string& machine, const std::string& own, const std::string& peer)
    {
        std::string text = h.ReadMachineFile(machine, own + "_" + peer + ".txt");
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
        return harness::ControlOf(h.Dump("Vornasil", pid), id)["text"].AsString();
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
    // Both members signed in and chatting: B greets A, A opens the chat and answers, B
    // opens it and sees the answer, which A's window shows acknowledged. The two chat
    // windows' process ids.
    void StartChatting(int& talkA, int& talkB)
    {
        StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("你好！")});
        ASSERT_TRUE(harness::WaitFor(
            [&] { return !h.ReadMachineFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
        talkA = OpenWaitingChat(pidA, a);
        ASSERT_NE(talkA, 0);
        Say(talkA, "你好，李华");
        ASSERT_TRUE(harness::WaitFor(
            [&] { return !h.ReadMachineFile(b, std::string(kB) + "_" + kA + ".txt").empty(); }, 10000));
        talkB = OpenWaitingChat(pidB, b);
        ASSERT_NE(talkB, 0);
        ASSERT_TRUE(harness::WaitFor([&] { return Shows(talkB, "你好，李华"); })) << Lines(talkB);
        ASSERT_TRUE(harness::WaitFor([&] { return Lines(talkA).find(Utf8("正在发送...")) == std::string::npos; }))
            << Lines(talkA);
    }
};

TEST_F(ChatProcess, TwoMembersChatBothWaysThroughTheirHubsAndSeeEachOtherLeave)
{
    // The acknowledgement of A's first message is lost on its way back from the server
    // (the greeting's, which the stand-in itself sent, is not passed on).
    StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("你好！"), "--drop", "jxx_data_out_all_ok_:1"});

    // The greeting waits at A: the tray's "显示窗口" opens the chat with its sender.
    ASSERT_TRUE(
        harness::WaitFor([&] { return !h.ReadMachineFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
    int talkA = OpenWaitingChat(pidA, a);
    ASSERT_NE(talkA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "你好！"); })) << Lines(talkA);

    // A answers; the acknowledgement is lost, so A's window sends it again after 150 ticks
    // of its 70 ms timer (10.5 s).
    Say(talkA, "早上好，李华");
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("jxx_data_out_to_ser_", a) >= 2; },
                                 harness::TicksMs(150, 70)));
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
    ASSERT_TRUE(h.Drive("talk", talkB, harness::Request({{"cmd", "close"}}))["ok"].AsBool());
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

// A box at the window's start (here setup.ini is missing) once held its registration back
// until the member answered it; after five seconds the hub had given the window up, and
// the peer's messages were then neither shown, kept nor acknowledged.
TEST_F(ChatProcess, AWindowWhoseStartUpBoxStaysOpenStillHearsItsPeer)
{
    StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("你好！")});
    ASSERT_TRUE(
        harness::WaitFor([&] { return !h.ReadMachineFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
    std::filesystem::remove(h.ProgramFolder(a) + "setup.ini");
    ASSERT_TRUE(Command(pidA, kShowWindow));
    int talkA = 0;
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            std::vector<int> pids = h.DrivePids("talk", a);
            talkA = pids.empty() ? 0 : pids[0];
            return talkA != 0;
        },
        10000));
    // The member reads the box longer than the hub waits for a window to register.
    std::this_thread::sleep_for(std::chrono::seconds(7));
    ASSERT_TRUE(h.AnswerBox("talk", talkA, Utf8("初始化文件无法读取！"), "ok", 10000));

    harness::Peer server(h.ServerAddress());
    ASSERT_TRUE(server.Ok());
    Deliver(server, a, kB, "[261214120001]", "还在吗？");
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(talkA, "还在吗？"); }, 10000)) << Lines(talkA);
    std::string relayed = kB;
    relayed += "~@";
    relayed += kA;
    relayed += "~@[261214120001]" + Utf8("还在吗？");
    EXPECT_TRUE(harness::WaitFor([&] {
        for (const std::string& p : h.ServerPayloads("jxx_data_to_ser__ok_", a))
            if (p == relayed)
                return true;
        return false;
    }));
    // The window keeps it once drawn, and says so to the hub, which then acknowledges it.
    EXPECT_TRUE(harness::WaitFor([&] {
        return Transcript(a, kA, kB).find("]]还在吗？]]DATE]]" + std::string(kB) + "]]" + kA) != std::string::npos;
    })) << AfxGbkToUtf8(Transcript(a, kA, kB));
}

// A chat window that was killed kept its slot: its hub acknowledged every later message
// of the peer, whose window showed it delivered, and sent it to a port nobody read; and
// the chat could not be opened again until the main client started anew.
TEST_F(ChatProcess, MessagesAfterAChatWindowWasKilledAreKeptOrNeverAcknowledged)
{
    int talkA = 0, talkB = 0;
    ASSERT_NO_FATAL_FAILURE(StartChatting(talkA, talkB));

    ASSERT_TRUE(h.KillAtOnce(talkA));

    // B keeps writing. Each message is either kept at A or never acknowledged to B: B's
    // window gives a message up 28 s after sending it, so waiting that long tells.
    const char* const said[] = {"合同明天签", "下午三点见"};
    for (const char* text : said)
        Say(talkB, text);
    // B's window shows a message delivered once its header has lost the sending marker.
    auto delivered = [&](const char* text) {
        const std::string lines = Lines(talkB);
        const size_t at = lines.find(std::string("\n").append(Utf8(text)).append("\n"));
        if (at == std::string::npos)
            return false;
        const size_t header = lines.rfind('\n', at - 1);
        return lines.substr(header + 1, at - header - 1).find(Utf8("正在发送...")) == std::string::npos;
    };
    harness::WaitFor([&] { return delivered(said[0]) && delivered(said[1]); }, harness::TicksMs(400, 70));
    const std::string atA = Transcript(a, kA, kB);
    SCOPED_TRACE(AfxGbkToUtf8(atA));
    SCOPED_TRACE(Lines(talkB));
    for (const char* text : said) {
        const bool kept = atA.find(std::string("]]") + text + "]]DATE]]" + kB + "]]" + kA) != std::string::npos;
        EXPECT_TRUE(kept || !delivered(text)) << Utf8(text) << " acknowledged to B and lost";
        EXPECT_TRUE(kept) << Utf8(text);
    }

    // The message waits at A as any without a window does: the chat opens again and
    // shows it.
    ASSERT_TRUE(Command(pidA, kShowWindow));
    int again = 0;
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            for (int pid : h.DrivePids("talk", a))
                if (pid != talkA && platform::ProcessAlive(pid) && h.Dump("talk", pid)["ok"].AsBool())
                    again = pid;
            return again != 0;
        },
        10000));
    EXPECT_TRUE(harness::WaitFor([&] { return Shows(again, "下午三点见"); })) << Lines(again);
}

// Messages B wrote while A had no chat window open were cut out of A's transcript once
// it passed 3 KB, after A's hub had acknowledged them.
TEST_F(ChatProcess, EveryMessageKeptWhileNoWindowWasOpenIsInTheHistoryWhenTheChatOpens)
{
    StartMembers();
    harness::Peer server(h.ServerAddress());
    ASSERT_TRUE(server.Ok());
    std::string fifty;
    for (int i = 0; i < 48; i++)
        fifty += "订";
    auto text = [&](int i) { return "消息" + std::to_string(10 + i) + fifty; };
    auto acknowledged = [&](const std::string& tag) {
        for (const std::string& p : h.ServerPayloads("jxx_data_to_ser__ok_", a))
            if (p.find(tag) != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 25; i++) {
        const std::string tag = "[2612141300" + std::to_string(10 + i) + "]";
        // Sent again until acknowledged, as B's window does.
        ASSERT_TRUE(harness::WaitFor(
            [&] {
                Deliver(server, a, kB, tag, text(i).c_str());
                return harness::WaitFor([&] { return acknowledged(tag); }, 300);
            },
            10000))
            << i;
    }

    int talkA = OpenWaitingChat(pidA, a);
    ASSERT_NE(talkA, 0);
    auto history = [&] { return harness::ControlOf(h.Dump("talk", talkA), 1020)["text"].AsString(); };
    EXPECT_TRUE(harness::WaitFor([&] {
        const std::string shown = history();
        for (int i = 0; i < 25; i++)
            if (shown.find(Utf8(text(i).c_str())) == std::string::npos)
                return false;
        return true;
    })) << history();
}

TEST_F(ChatProcess, AnAbsentMemberRepliesAutomaticallyAndABusyOneSaysSo)
{
    StartMembers({"--greet", std::string(kB) + ":" + kA + ":" + Utf8("在吗?")});
    ASSERT_TRUE(
        harness::WaitFor([&] { return !h.ReadMachineFile(a, std::string(kA) + "_" + kB + ".txt").empty(); }, 10000));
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
                return harness::WaitFor([&] { return !h.ReadMachineFile(a, waiting).empty(); }, 300);
            },
            10000))
            << member;
        if (k < 5) {
            ASSERT_NE(OpenWaitingChat(pidA, a), 0) << member;
        }
    }
    ASSERT_EQ(h.DrivePids("talk", a).size(), 5u);
    bool busy = harness::WaitFor([&] {
        for (const std::string& p : h.ServerPayloads("jxx_data_to_ser__ok_", a))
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
    int talk = StartSalesTalk(pidA);
    ASSERT_NE(talk, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return h.Dump("talk", talk)["ok"].AsBool(); }));

    ASSERT_TRUE(h.Drive("talk", talk, harness::Request({{"cmd", "click"}, {"control", 1038}}))["ok"].AsBool());
    ASSERT_TRUE(h.AnswerBox("talk", talk, Utf8("立即给【李华】转 10 K币？")));

    // The server moved the coins; both members' pages show their new balances.
    EXPECT_TRUE(harness::WaitFor([&] { return ControlText(pidA, 1295) == Utf8("490 K币"); })) << ControlText(pidA, 1295);
    EXPECT_TRUE(harness::WaitFor([&] { return ControlText(pidB, 1295) == Utf8("130 K币"); })) << ControlText(pidB, 1295);
    std::vector<std::string> asked = h.ServerPayloads("search_good_i_am____", a);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::string(kA) + "~@" + kB + "~@c~@10~@" + Utf8("照片") + "~@");
}

} // namespace

// A main client killed and started again under an open chat window ended that window
// without a word, and the line the member typed meanwhile stood in his transcript as said
// though the peer never got it. The new main client takes the window over: the line
// reaches the peer, or the window shows it undelivered and in its input.
TEST_F(ChatProcess, ALineTypedWhileTheMainClientStartsAgainReachesThePeerOrIsShownUndelivered)
{
    int talkA = 0, talkB = 0;
    ASSERT_NO_FATAL_FAILURE(StartChatting(talkA, talkB));

    ASSERT_TRUE(h.KillAtOnce(pidA));
    Say(talkA, "我方同意价格");
    pidA = StartMember(a, false);
    ASSERT_NE(pidA, 0);

    auto heldBack = [&] {
        Value d = h.Dump("talk", talkA);
        return harness::ControlOf(d, 1019)["text"].AsString() == Utf8("我方同意价格") && Shows(talkA, "未送达");
    };
    auto reached = [&] { return Shows(talkB, "我方同意价格"); };
    // The window resends the line 10.5, 17.5 and 24.5 s after it was typed.
    EXPECT_TRUE(harness::WaitFor([&] { return reached() || heldBack(); }, harness::TicksMs(400, 70)))
        << Lines(talkA) << "\n" << Lines(talkB);
    EXPECT_TRUE(platform::ProcessAlive(talkA));
    // A's transcript holds the line as said only once B has it.
    if (reached()) {
        EXPECT_TRUE(harness::WaitFor([&] { return Lines(talkA).find(Utf8("正在发送...")) == std::string::npos; }))
            << Lines(talkA);
        EXPECT_TRUE(harness::WaitFor(
            [&] { return Transcript(a, kA, kB).find("]]我方同意价格]]DATE]]" + std::string(kA)) != std::string::npos; }))
            << AfxGbkToUtf8(Transcript(a, kA, kB));
    } else {
        EXPECT_EQ(Transcript(a, kA, kB).find("]]我方同意价格]]"), std::string::npos) << AfxGbkToUtf8(Transcript(a, kA, kB));
    }
}
