// The stand-in server in a file transfer between two members: the offer and the
// call-back request delivered with the address and port they came from, and the envelopes
// of a relayed transfer carried from hub to hub byte for byte. The hubs and the file
// programs are played by sockets of this process on loopback addresses of their own.
// Runs as root (UDP 80, 83, 90 and 91).
#include <gtest/gtest.h>

#include "Harness.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\n"
                             "[100002]\npassword=b\nname=李华\nbalance=120\n"
                             "[100003]\npassword=c\nname=王芳\nbalance=5\n";

// A block of a file's data as the sender sends it: every byte value, zero bytes, the
// field marks, GBK text and a word the chat filter would drop.
std::string BinaryBlock()
{
    std::string data;
    for (int i = 0; i < 256; ++i)
        data += (char)i;
    static const char kTail[] = "\0\0~@]]赌博网文件内容\0";
    data.append(kTail, sizeof kTail - 1);
    while (data.size() < 1000)
        data += (char)(data.size() * 7);
    return "file_data_blocks_num000042" + data;
}

class StandinFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.WriteMembers(kMembers);
        ASSERT_TRUE(h.StartStandin({}, true, {"--server-network", machineA}))
            << "the stand-in did not start (ports below 1024 need root)";
        for (auto [hub, id] : {std::pair{&hubA, "100001"}, {&hubB, "100002"}, {&hubC, "100003"}})
            for (UINT port : {80u, 83u}) {
                hub->Send(std::string("Ipadd_Login_Change__") + id, h.ServerAddress(), port);
                std::optional<Datagram> d = hub->Receive(3000);
                ASSERT_TRUE(d) << id << " was not acknowledged on " << port;
            }
    }

    // The one datagram the peer receives next (or fails), from the server's port 83.
    std::string Next(Peer& peer)
    {
        std::optional<Datagram> d = peer.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "nothing reached " << peer.Address() << ":" << peer.Port();
            return {};
        }
        EXPECT_EQ(d->address, h.ServerAddress());
        EXPECT_EQ(d->port, 83u);
        return d->text;
    }

    // A's sender offers B a file; B's hub receives the offer.
    std::string Offer()
    {
        sender.Send("please_receive_file_100002~@100001~@照片.jpg~@3000000~@张明~@" + machineA + "~@",
                    h.ServerAddress(), 83);
        return Next(hubB);
    }

    std::vector<platform::json::Value> Notes(const std::string& note) const
    {
        std::vector<platform::json::Value> found;
        for (const platform::json::Value& line : h.ServerLogLines())
            if (line["note"].AsString() == note)
                found.push_back(line);
        return found;
    }

    void ExpectSilence()
    {
        for (Peer* peer : {&hubA, &hubB, &hubC, &sender, &receiver})
            for (const Datagram& d : peer->ReceiveAll(300))
                ADD_FAILURE() << peer->Address() << ":" << peer->Port() << " received " << CString(d.text);
    }

    Harness h;
    std::string machineA = h.NewMachineAddress(), machineB = h.NewMachineAddress(), machineC = h.NewMachineAddress();
    Peer hubA{machineA, 80}, hubB{machineB, 80}, hubC{machineC, 80};
    Peer sender{machineA, 90}, receiver{machineB, 91};
};

TEST_F(StandinFiles, OfferAndCallBackCarryTheAddressTheServerSaw)
{
    EXPECT_EQ(CString(Offer()), CString("please_receive_file_100002~@" + machineA + "~@90~@100001~@照片.jpg~@3000000~@张明~@"
                                        + machineA + "~@"));
    // The note may follow the delivery by a moment.
    std::vector<platform::json::Value> offers;
    harness::WaitFor([&] { return (offers = Notes("file offer")).size() == 1; });
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NE(offers[0]["detail"].AsString().find(", on the service network"), std::string::npos);

    receiver.Send("please_set_street___100001~@", h.ServerAddress(), 83);
    EXPECT_EQ(Next(hubA), "please_set_street___100001~@" + machineB + "~@91~@");
    ExpectSilence();
}

TEST_F(StandinFiles, EnvelopesCarryTheirInnerDatagramByteForByte)
{
    Offer();
    const std::string block = BinaryBlock();
    ASSERT_EQ(block.size(), 1026u);
    hubA.Send("file_command_data___100002~@" + block, h.ServerAddress(), 83);
    std::string got = Next(hubB);
    EXPECT_EQ(got.size(), 20 + 8 + block.size());
    EXPECT_TRUE(got == "file_command_data_ok100002~@" + block) << "the block changed on its way";

    // The receiver's requests and a break go the other way; the empty last block too.
    for (const std::string inner : {"Give_me_file_data_ok10000", "file_Send_break_____"}) {
        hubB.Send("receive_file_comm___100001~@" + inner, h.ServerAddress(), 83);
        EXPECT_EQ(Next(hubA), "receive_file_comm_ok100001~@" + inner);
    }
    hubA.Send("file_command_data___100002~@file_data_blocks_num000000", h.ServerAddress(), 83);
    EXPECT_EQ(Next(hubB), "file_command_data_ok100002~@file_data_blocks_num000000");

    // The log shows a block's head, not its data, and counts every byte.
    bool logged = false;
    for (const platform::json::Value& line : h.ServerLogLines())
        if (line["dir"].AsString() == "out" && line["bytes"].AsInt() == (long long)got.size()) {
            EXPECT_EQ(line["payload"].AsString(), "100002~@file_data_blocks_num000042");
            logged = true;
        }
    EXPECT_TRUE(logged);
    ExpectSilence();
}

TEST_F(StandinFiles, FileDatagramsOutsideAnOfferAreRefused)
{
    struct Case {
        Peer* from;
        std::string text;
        const char* note;
    } cases[] = {
        // An offer in another member's name, and one malformed.
        {&hubC, "please_receive_file_100002~@100001~@a.txt~@1~@张明~@" + machineA + "~@", "file refused"},
        {&sender, "please_receive_file_100002~@100001~@a.txt~@1~@", "file refused"},
        // Before any offer, nobody may ask for a call back or send an envelope.
        {&receiver, "please_set_street___100001~@", "file refused"},
        {&hubA, "file_command_data___100002~@file_data_blocks_num000000", "file refused"},
        {&hubB, "receive_file_comm___100001~@Give_me_file_data_ok0", "file refused"},
        {&hubA, "file_command_data___no mark", "file refused"},
    };
    for (const Case& c : cases) {
        size_t before = Notes(c.note).size();
        c.from->Send(c.text, h.ServerAddress(), 83);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(c.note).size() == before + 1; }, 3000)) << CString(c.text);
    }
    Offer();
    // A third member, signed in but no party to the offer, can neither take part nor
    // reach the parties; an offer for a member who is not signed in is dropped.
    for (const Case& c : std::vector<Case>{
             {&hubC, "file_command_data___100002~@file_data_blocks_num000000", "file refused"},
             {&hubC, "receive_file_comm___100001~@Give_me_file_data_ok0", "file refused"},
             {&hubC, "please_set_street___100001~@", "file refused"},
             {&sender, "please_receive_file_100009~@100001~@a.txt~@1~@张明~@" + machineA + "~@", "file dropped"},
         }) {
        size_t before = Notes(c.note).size();
        c.from->Send(c.text, h.ServerAddress(), 83);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(c.note).size() == before + 1; }, 3000)) << CString(c.text);
    }
    ExpectSilence();
}

} // namespace
