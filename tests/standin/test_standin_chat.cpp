// The stand-in server between two members' main clients: chat messages and their
// acknowledgements relayed from hub to hub, currency moved between balances, and the test
// controls (a lost datagram, a member held offline, a greeting). The hubs are played by
// sockets of this process on loopback addresses of their own. Runs as root (UDP 80 and 83).
#include <gtest/gtest.h>

#include "Harness.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\n"
                             "[100002]\npassword=b\nname=李华\nbalance=120\nserver=hz.example.invalid\n"
                             "[100003]\npassword=c\nname=王芳\nbalance=5\n";

// A chat window's message as the hub passes it on, from sender to peer.
std::string Message(const std::string& sender, const std::string& peer, const std::string& tagText)
{
    return "jxx_data_out_to_ser_4~@" + peer + "~@" + sender + "~@名字~@server.vornasil.invalid~@" + tagText;
}

class StandinChat : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& options = {})
    {
        h.WriteMembers(kMembers);
        ASSERT_TRUE(h.StartStandin({}, true, options)) << "the stand-in did not start (ports below 1024 need root)";
    }

    // Announces the member from the hub as the main client does: to port 80, then 83.
    void SignIn(Peer& hub, const std::string& id)
    {
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__" + id, h.ServerAddress(), port);
            std::optional<Datagram> d = hub.Receive(3000);
            ASSERT_TRUE(d) << id << " was not acknowledged on " << port;
            EXPECT_EQ(d->text, "Ipadd_Login_Chang_ok" + id);
        }
    }

    // The one datagram the hub receives next (or fails), from the server.
    std::string Next(Peer& hub)
    {
        std::optional<Datagram> d = hub.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "nothing reached " << hub.Address();
            return {};
        }
        EXPECT_EQ(d->address, h.ServerAddress());
        return d->text;
    }

    // The log lines whose field key reads value.
    std::vector<platform::json::Value> LogLines(const char* key, const std::string& value) const
    {
        std::vector<platform::json::Value> found;
        for (const platform::json::Value& line : h.ServerLogLines())
            if (line[key].AsString() == value)
                found.push_back(line);
        return found;
    }

    // Sends text from peer to the server's port and waits until the server has noted it as
    // refused or dropped with note.
    void ExpectNote(Peer& from, const std::string& text, UINT port, const char* note)
    {
        size_t before = LogLines("note", note).size();
        from.Send(text, h.ServerAddress(), port);
        EXPECT_TRUE(harness::WaitFor([&] { return LogLines("note", note).size() == before + 1; }, 3000))
            << note << ": " << CString(text);
    }

    void ExpectSilence(std::initializer_list<Peer*> hubs)
    {
        for (Peer* hub : hubs)
            for (const Datagram& d : hub->ReceiveAll(300))
                ADD_FAILURE() << hub->Address() << " received " << CString(d.text);
    }

    Harness h;
    std::string machineA = h.NewMachineAddress(), machineB = h.NewMachineAddress(), machineC = h.NewMachineAddress();
    Peer a{machineA, 80}, b{machineB, 80}, c{machineC, 80};
};

TEST_F(StandinChat, MessagesAndAcknowledgementsTravelBetweenTheHubs)
{
    Start();
    SignIn(a, "100001");
    SignIn(b, "100002");
    const std::string message = Message("100001", "100002", "[240315142205]照片洗好了吗？");
    a.Send(message, h.ServerAddress(), 83);
    std::optional<Datagram> d = b.Receive(3000);
    ASSERT_TRUE(d);
    EXPECT_EQ(CString(d->text), CString("jxx_data_out_all____" + message.substr(20)));
    EXPECT_EQ(d->address, h.ServerAddress());
    EXPECT_EQ(d->port, 83u);

    // The peer's acknowledgement, plain or an automatic reply, reaches the sender's hub.
    for (const std::string rest : {"[240315142205]照片洗好了吗？", "[240315142205]@@~  暂时太忙，请稍后再联系！"}) {
        b.Send("jxx_data_to_ser__ok_100001~@100002~@" + rest, h.ServerAddress(), 83);
        EXPECT_EQ(CString(Next(a)), CString("jxx_data_out_all_ok_100001~@100002~@" + rest));
    }
    // And the other way.
    b.Send(Message("100002", "100001", "[240315142207]明天来取"), h.ServerAddress(), 83);
    EXPECT_EQ(CString(Next(a)), CString("jxx_data_out_all____" + Message("100002", "100001", "[240315142207]明天来取").substr(20)));
    ExpectSilence({&a, &b});
}

TEST_F(StandinChat, ForgedSendersAreRefusedAndMessagesForAbsentMembersDropped)
{
    Start();
    SignIn(a, "100001");
    SignIn(b, "100002");
    struct Case {
        Peer* from;
        std::string text;
        const char* note;
    };
    const Case cases[] = {
        {&c, Message("100001", "100002", "[1]x"), "chat refused"},      // from a machine nobody signed in on
        {&b, Message("100001", "100002", "[1]x"), "chat refused"},      // a signed-in member in another's name
        {&a, "jxx_data_out_to_ser_4~@100002~@100001~@[1]x", "chat refused"}, // fields missing
        {&a, Message("100001", "100003", "[1]x"), "chat dropped"},      // a member not signed in
        {&a, Message("100001", "999999", "[1]x"), "chat dropped"},      // nobody
        {&a, Message("100001", "1000020", "[1]x"), "chat dropped"},     // IDs are compared as text
        {&c, "jxx_data_to_ser__ok_100001~@100002~@[1]x", "chat refused"}, // acknowledged in B's name
        {&a, "jxx_data_to_ser__ok_100001~@100002~@[1]x", "chat refused"},
    };
    for (const Case& k : cases)
        ExpectNote(*k.from, k.text, 83, k.note);
    ExpectSilence({&a, &b, &c});
}

TEST_F(StandinChat, DropLosesExactlyTheNthDatagramOfItsCode)
{
    Start({"--drop", "jxx_data_out_all_ok_:2"});
    SignIn(a, "100001");
    SignIn(b, "100002");
    for (const char* tag : {"[1]", "[2]", "[3]"}) {
        a.Send(Message("100001", "100002", std::string(tag) + "x"), h.ServerAddress(), 83);
        EXPECT_EQ(Next(b).substr(0, 20), "jxx_data_out_all____");
        b.Send(std::string("jxx_data_to_ser__ok_100001~@100002~@") + tag + "x", h.ServerAddress(), 83);
    }
    std::vector<std::string> acks;
    for (const Datagram& d : a.ReceiveAll(500))
        acks.push_back(d.text);
    EXPECT_EQ(acks, (std::vector<std::string>{"jxx_data_out_all_ok_100001~@100002~@[1]x",
                                              "jxx_data_out_all_ok_100001~@100002~@[3]x"}));
    std::vector<platform::json::Value> drops = LogLines("dir", "drop");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]["code"].AsString(), "jxx_data_out_all_ok_");
    EXPECT_EQ(drops[0]["payload"].AsString(), "100001~@100002~@[2]x");
    EXPECT_EQ(drops[0]["nth"].AsInt(), 2);
    EXPECT_EQ(drops[0]["addr"].AsString(), machineA);
}

TEST_F(StandinChat, MemberHeldOfflineIsNeverDeliveredToNorSeenOnline)
{
    Start({"--offline", "100002"});
    SignIn(a, "100001");
    SignIn(b, "100002"); // he signs in as ever
    ExpectNote(a, Message("100001", "100002", "[1]x"), 83, "chat dropped");
    EXPECT_NE(LogLines("note", "chat dropped").back()["detail"].AsString().find("held offline"), std::string::npos);
    a.Send("If_Onl_Get_his_Ipadd100002~@100001", h.ServerAddress(), 83);
    ExpectSilence({&a, &b});

    // What he sends still goes out; the acknowledgement does not come back to him.
    b.Send(Message("100002", "100001", "[2]y"), h.ServerAddress(), 83);
    EXPECT_EQ(Next(a).substr(0, 20), "jxx_data_out_all____");
    ExpectNote(a, "jxx_data_to_ser__ok_100002~@100001~@[2]y", 83, "chat dropped");
    ExpectSilence({&a, &b});
}

TEST_F(StandinChat, TransferMovesBalancesAndAnswersPayerAndPayee)
{
    Start();
    SignIn(a, "100001");
    SignIn(b, "100002");
    SignIn(c, "100003");
    a.Send("search_good_i_am____100001~@100002~@c~@10~@照片~@", h.ServerAddress(), 80);
    std::optional<Datagram> paid = a.Receive(3000);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->text, "search_good_i_am_ok_100001~@100002~@490~@10~@");
    EXPECT_EQ(paid->port, 80u);
    EXPECT_EQ(Next(b), "search_good_get_mem_100001~@100002~@130~@");
    // A periodic charge of a business talk takes 10.
    a.Send("search_good_i_am____100001~@100002~@b~@", h.ServerAddress(), 80);
    EXPECT_EQ(Next(a), "search_good_i_am_ok_100001~@100002~@480~@10~@");
    EXPECT_EQ(Next(b), "search_good_get_mem_100001~@100002~@140~@");

    struct Case {
        Peer* from;
        std::string payload;
    };
    const Case refused[] = {
        {&c, "100003~@100001~@c~@6~@g~@"}, // has 5
        {&c, "100003~@100001~@b~@"},
        {&a, "100001~@100002~@c~@0~@g~@"},
        {&a, "100001~@100002~@c~@-5~@g~@"},
        {&a, "100001~@100002~@c~@10000~@g~@"},
        {&a, "100001~@100002~@c~@1.5~@g~@"},
        {&a, "100001~@100002~@c~@+5~@g~@"},
        {&a, "100001~@100002~@c~@~@g~@"},
        {&a, "100001~@100002~@c~@"},
        {&a, "100001~@100002~@x~@10~@g~@"},
        {&a, "100001~@999999~@c~@10~@g~@"},
        {&a, "100001~@100001~@c~@10~@g~@"},
        {&b, "100001~@100002~@c~@10~@g~@"}, // B's machine paying from A's balance
        {&c, "100001~@100003~@c~@10~@g~@"},
    };
    for (const Case& k : refused)
        ExpectNote(*k.from, "search_good_i_am____" + k.payload, 80, "transfer refused");
    ExpectSilence({&a, &b, &c});

    // The balances the sign-in answer carries are the live ones.
    const std::pair<std::string, std::string> balances[] = {{"100001", "480"}, {"100002", "140"}, {"100003", "5"}};
    for (const auto& [id, balance] : balances) {
        a.Send("Get_member_attrib2__" + id, h.ServerAddress(), 80);
        std::string answer = Next(a);
        EXPECT_EQ(answer.substr(0, answer.find("~@", 28) + 2), "Get_member_attrib_ok" + id + "~@" + balance + "~@");
    }
}

TEST_F(StandinChat, GreetingArrivesOnceTheMemberHasSignedIn)
{
    const std::string text = "你好，照片洗好了";
    Start({"--greet", "100002:100001:" + AfxGbkToUtf8(text)});
    SignIn(b, "100002");
    // The announcement to port 80 alone does not finish signing in.
    a.Send("Ipadd_Login_Change__100001", h.ServerAddress(), 80);
    EXPECT_EQ(Next(a), "Ipadd_Login_Chang_ok100001");
    ExpectSilence({&a});
    a.Send("Ipadd_Login_Change__100001", h.ServerAddress(), 83);
    EXPECT_EQ(Next(a), "Ipadd_Login_Chang_ok100001");
    std::optional<Datagram> greeting = a.Receive(3000);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->address, h.ServerAddress());
    const std::string head = "jxx_data_out_all____4~@100001~@100002~@李华~@hz.example.invalid~@[";
    ASSERT_EQ(greeting->text.substr(0, head.size()), head) << CString(greeting->text);
    std::string tag = greeting->text.substr(head.size() - 1, 14);
    EXPECT_EQ(tag.find_first_not_of("0123456789", 1), 13u) << tag;
    EXPECT_EQ(tag.back(), ']');
    EXPECT_EQ(greeting->text.substr(head.size() + 13), text);

    // Its acknowledgement stays with the server: B never sent it.
    a.Send("jxx_data_to_ser__ok_100002~@100001~@" + tag + text, h.ServerAddress(), 83);
    ASSERT_TRUE(harness::WaitFor([&] { return LogLines("note", "greeting").size() == 2; }, 3000));
    // A message B sent in the same second bears the same tag: its acknowledgement is his.
    const std::string own = "jxx_data_to_ser__ok_100002~@100001~@" + tag + "合同明天签";
    a.Send(own, h.ServerAddress(), 83);
    EXPECT_EQ(Next(b), "jxx_data_out_all_ok_" + own.substr(20));
    // Once only.
    SignIn(a, "100001");
    ExpectSilence({&a, &b});
}

} // namespace
