// The Brenk stand-in as the card centre's docked chat window: it registers with the hub,
// reports to the centre, follows the centre's position, history size and show requests,
// carries the conversation to the centre, takes over a new centre and closes on the
// centre's cancel or the hub's exit. The hub and the centres are sockets of this process
// on the machine's address. Runs as root (the hub's UDP 80).
#include <gtest/gtest.h>

#include "Harness.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;
using harness::Utf8;
using platform::json::Value;

namespace {

class BrenkStandinProcess : public ::testing::Test {
protected:
    // Writes the launch record for the centre and starts Brenk; waits for its
    // registration and its report.
    void Launch(const std::string& rest)
    {
        h.WriteProgramFile("ip.ini", "2]]" + machine + "]]张明]]100001]]home]]100002]]李华]]peer.home]]9]]" + rest);
        pid = h.Start("Brenk", machine);
        ASSERT_GT(pid, 0);
        std::optional<Datagram> reg = hub.Receive(5000);
        ASSERT_TRUE(reg) << "no registration";
        EXPECT_EQ(reg->text, "short_cent_ini_start2~@100002");
        EXPECT_EQ(reg->address, machine);
        brenkPort = reg->port;
    }

    // The next datagram the peer receives, which must come from Brenk's socket.
    std::string Next(Peer& peer)
    {
        std::optional<Datagram> d = peer.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "nothing reached port " << peer.Port();
            return {};
        }
        EXPECT_EQ(d->address, machine);
        EXPECT_EQ(d->port, brenkPort);
        return d->text;
    }

    Value Window()
    {
        Value dump = h.Dump("Brenk", pid);
        return dump["windows"].size() == 1 ? dump["windows"].at(0) : Value();
    }

    // The trace lines of what Brenk received with that code, in order.
    std::vector<Value> Received(const std::string& code) const
    {
        std::vector<Value> out;
        for (const Value& v : h.TraceLines())
            if (v["event"].AsString() == "standin_brenk" && v["dir"].AsString() == "in" && v["code"].AsString() == code)
                out.push_back(v);
        return out;
    }

    // Sends text from peer to Brenk and waits until the trace records it.
    void Tell(Peer& from, const std::string& text)
    {
        const std::string code = text.substr(0, 20);
        size_t before = Received(code).size();
        from.Send(text, machine, brenkPort);
        ASSERT_TRUE(harness::WaitFor([&] { return Received(code).size() == before + 1; }, 3000)) << CString(text);
    }

    Harness h;
    std::string machine = h.NewMachineAddress();
    Peer hub{machine, 80};
    Peer centre{machine, 0};
    int pid = 0;
    UINT brenkPort = 0;
};

TEST_F(BrenkStandinProcess, DocksUnderTheCentreAndFollowsIt)
{
    ASSERT_TRUE(hub.Ok());
    Launch("100]]300]]" + std::to_string(centre.Port()) + "]]");
    // The report after its own start, then the (still empty) conversation.
    EXPECT_EQ(Next(centre), "auto_talk_good_ok___0");
    EXPECT_EQ(CString(Next(centre)), CString("Brenk_send_data_to__张明]"));
    ASSERT_TRUE(harness::WaitFor([&] { return Window()["visible"].AsBool(); }));
    // Its frame's top-left stands at the corner; the dump gives the client area's place.
    const long long x0 = Window()["x"].AsInt(), y0 = Window()["y"].AsInt();
    EXPECT_NEAR(x0, 100, 10);
    EXPECT_NEAR(y0, 300, 40);
    const long long tall = Window()["height"].AsInt();

    Tell(centre, "plimb_LeftDownXY_chg150]]420]]");
    EXPECT_EQ(Window()["x"].AsInt(), x0 + 50);
    EXPECT_EQ(Window()["y"].AsInt(), y0 + 120);
    Tell(centre, "plimb_list_history__small");
    EXPECT_LT(Window()["height"].AsInt(), tall);
    Tell(centre, "plimb_list_history__big");
    EXPECT_EQ(Window()["height"].AsInt(), tall);
    Tell(centre, "plimb_show_brenk____");
    EXPECT_EQ(Received("plimb_show_brenk____").back()["accepted"].AsString(), "yes");

    // Another machine, or another port of this one, is not the centre.
    Peer foreign{h.NewMachineAddress(), 0}, other{machine, 0};
    Tell(foreign, "plimb_cancel_cancel_");
    Tell(other, "plimb_cancel_cancel_");
    Tell(other, "plimb_LeftDownXY_chg1]]1]]");
    for (const Value& v : Received("plimb_cancel_cancel_"))
        EXPECT_EQ(v["accepted"].AsString(), "no");
    EXPECT_EQ(Window()["x"].AsInt(), x0 + 50);
    EXPECT_TRUE(h.Running(pid));

    // The hub hands it a new centre for the same peer: it reports there, and the old
    // centre no longer counts.
    Peer second{machine, 0};
    Tell(hub, "plimb_auto_tal_ready" + std::to_string(second.Port()));
    EXPECT_EQ(Next(second), "auto_talk_good_ok___1");
    EXPECT_EQ(CString(Next(second)), CString("Brenk_send_data_to__张明]"));
    Tell(centre, "plimb_cancel_cancel_");
    EXPECT_TRUE(h.Running(pid));

    // The centre's cancel closes it and gives its slot back to the hub.
    Tell(second, "plimb_cancel_cancel_");
    EXPECT_EQ(Next(hub), "short_cent_Cancel___2~@100002");
    EXPECT_TRUE(h.WaitExit(pid, 5000));
}

TEST_F(BrenkStandinProcess, CarriesTheConversationToTheCentre)
{
    ASSERT_TRUE(hub.Ok());
    Launch("0]]0]]" + std::to_string(centre.Port()) + "]]");
    Next(centre);
    Next(centre);

    // The member's line goes out through the hub as a chat message and to the centre.
    Value typed = h.Drive("Brenk", pid, harness::Request({{"cmd", "settext"}, {"control", 1003}, {"text", Utf8("在吗？")}}));
    ASSERT_TRUE(typed["ok"].AsBool()) << typed.Dump();
    ASSERT_TRUE(h.Drive("Brenk", pid, harness::Request({{"cmd", "click"}, {"control", 1004}}))["ok"].AsBool());
    std::string sent = Next(hub);
    const std::string head =
        "jxx_data_out_transmt" + machine + "]jxx_data_out_to_ser_4~@100002~@100001~@张明~@home~@[";
    ASSERT_EQ(sent.rfind(head, 0), 0u) << CString(sent);
    EXPECT_EQ(sent.substr(sent.find(']', head.size())), "]在吗？");
    std::string conversation = Next(centre);
    EXPECT_EQ(conversation.rfind("Brenk_send_data_to__张明]1]张明  ", 0), 0u) << CString(conversation);
    EXPECT_EQ(conversation.substr(conversation.size() - 12), "\r\n在吗？\r\n\r\n");

    // The peer's lines, passed on by the hub; a message from anybody else is not his.
    Tell(hub, "jxx_data_out_all____4~@100001~@999999~@别人~@h~@[1]不是他");
    for (int i = 2; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        Tell(hub, "jxx_data_out_all____4~@100001~@100002~@李华~@peer.home~@[" + n + "]第" + n + "句");
        conversation = Next(centre);
    }
    // The centre shows the first ten messages it reads: the last ten are sent.
    EXPECT_EQ(conversation.rfind("Brenk_send_data_to__张明]3]李华  ", 0), 0u) << CString(conversation);
    EXPECT_NE(conversation.find("\r\n第12句\r\n\r\n"), std::string::npos);
    EXPECT_EQ(conversation.find("第2句"), std::string::npos);
    EXPECT_EQ(conversation.find("不是他"), std::string::npos);

    // The main client leaves: the window closes without giving back a slot.
    Tell(hub, "short_main_Cancel___100001");
    EXPECT_TRUE(h.WaitExit(pid, 5000));
    EXPECT_TRUE(hub.Silent(200));
}

} // namespace
