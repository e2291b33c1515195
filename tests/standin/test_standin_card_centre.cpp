// The stand-in server's part in the card centre: the clicks a card gets order the most
// clicked list, and a business talk reaches the card's owner as a pushed card. The hubs
// are played by sockets of this process. Runs as root (UDP 80 and 83).
#include <gtest/gtest.h>

#include "Harness.h"
#include "StandinText.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\n"
                             "[100002]\npassword=b\nname=李华\nbalance=120\n"
                             "[100003]\npassword=c\nname=王芳\nbalance=50\n";

const std::string kCards = "#fields psID]]psattrib1]]tradeway]]psstreet]]psconfigure]]clicknum\n"
                           "100001-1]]/餐饮100003/]]答疑]]餐饮100003]]咖啡]]5\n"
                           "100002-1]]/餐饮100003/]]答疑]]餐饮100003]]摄影]]3\n"
                           "100003-1]]/餐饮100003/]]答疑]]餐饮100003]]花店]]0\n";

// The most clicked cards of the category, as the view button asks for them.
const std::string kMostClicked = "PS_get_data_Tel_Ip__100002~@0~@18~@[psattrib1] like '/%' and "
                                 "[psstreet] = '餐饮100003' and [tradeway] = '答疑'~@clicknum desc~@";

// The business talk's pushed card: the asker's ID + "-17", then 19 more fields, the last
// the psID of the card asked about.
std::string PushedCard(const std::string& asker, const std::string& aboutCard)
{
    return asker + "-17~@24~@mail~@李华~@http://www.example.com/~@摄影咨询~@华光摄影~@咨询~@面议~@内容~@"
        + "2004-12-31~@0571~@城东路~@home~@咨询~@答疑~@杭州~@餐饮100003~@3~@" + aboutCard + "~@";
}

class StandinCardCentreProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.WriteMembers(kMembers);
        h.WriteCards(kCards);
        ASSERT_TRUE(h.StartStandin()) << "the stand-in did not start (ports below 1024 need root)";
    }
    void SignIn(Peer& hub, const std::string& id)
    {
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__" + id, h.ServerAddress(), port);
            ASSERT_TRUE(hub.Receive(3000)) << id << " was not acknowledged on " << port;
        }
    }
    size_t Notes(const std::string& note) const
    {
        size_t n = 0;
        for (const platform::json::Value& line : h.ServerLogLines())
            n += line["note"].AsString() == note;
        return n;
    }
    // Sends text to port 83, waits until the server has noted note once more, and expects
    // nothing to reach any hub.
    void ExpectNote(Peer& from, const std::string& text, const char* note)
    {
        size_t before = Notes(note);
        from.Send(text, h.ServerAddress(), 83);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(note) == before + 1; }, 3000)) << note << ": " << CString(text);
        for (Peer* hub : {&a, &b, &c})
            for (const Datagram& d : hub->ReceiveAll(100))
                ADD_FAILURE() << hub->Address() << " received " << CString(d.text) << " after " << CString(text);
    }
    // The psIDs of the most clicked list, in its order.
    std::vector<std::string> MostClicked()
    {
        b.Send(kMostClicked, h.ServerAddress(), 83);
        std::optional<Datagram> d = b.Receive(3000);
        if (!d || d->text.rfind("PS_had_get_data__ok_", 0) != 0) {
            ADD_FAILURE() << "no search answer";
            return {};
        }
        std::vector<CString> f = standin::EndedFields(CString(d->text.substr(20)), "~@");
        std::vector<std::string> ids;
        for (size_t r = 0; 2 + 19 * r + 6 < f.size(); ++r)
            ids.push_back(f[2 + 19 * r + 6].str());
        return ids;
    }

    Harness h;
    Peer a{h.NewMachineAddress(), 80}, b{h.NewMachineAddress(), 80}, c{h.NewMachineAddress(), 80};
};

TEST_F(StandinCardCentreProcess, ClicksOrderTheMostClickedList)
{
    SignIn(a, "100001");
    SignIn(b, "100002");
    EXPECT_EQ(MostClicked(), (std::vector<std::string>{"100001-1", "100002-1", "100003-1"}));
    // Each member's click counts, his own card's too; nothing is answered.
    for (int i = 0; i < 4; ++i)
        ExpectNote(i % 2 ? a : b, "click_nums_add_1____100003-1~@", "click");
    EXPECT_EQ(MostClicked(), (std::vector<std::string>{"100001-1", "100003-1", "100002-1"}));
    ExpectNote(a, "click_nums_add_1____100003-1~@", "click");
    ExpectNote(b, "click_nums_add_1____100003-1~@", "click");
    EXPECT_EQ(MostClicked(), (std::vector<std::string>{"100003-1", "100001-1", "100002-1"}));

    // A machine nobody signed in on, a card the store lacks, a malformed request: not counted.
    for (int i = 0; i < 3; ++i)
        ExpectNote(c, "click_nums_add_1____100002-1~@", "click refused");
    ExpectNote(b, "click_nums_add_1____100009-1~@", "click refused");
    ExpectNote(b, "click_nums_add_1____100002-1~@100002-1~@", "click refused");
    EXPECT_EQ(MostClicked(), (std::vector<std::string>{"100003-1", "100001-1", "100002-1"}));
}

TEST_F(StandinCardCentreProcess, BusinessTalkReachesTheOwnerAsAPushedCard)
{
    SignIn(a, "100001");
    SignIn(b, "100002");
    b.Send("get_ps_to_online_use100001~@" + PushedCard("100002", "100001-1"), h.ServerAddress(), 83);
    std::optional<Datagram> d = a.Receive(3000);
    ASSERT_TRUE(d);
    EXPECT_EQ(CString(d->text), CString("get_ps_to_online_ok_" + PushedCard("100002", "100001-1")));
    EXPECT_EQ(d->address, h.ServerAddress());
    EXPECT_EQ(d->port, 83u);
    EXPECT_TRUE(b.Silent(200)) << "the asker is not answered";

    struct Case {
        Peer* from;
        std::string text;
        const char* note;
    };
    const std::string card = PushedCard("100002", "100001-1");
    const Case cases[] = {
        {&c, "get_ps_to_online_use100001~@" + card, "business talk refused"}, // nobody signed in there
        {&a, "get_ps_to_online_use100001~@" + card, "business talk refused"}, // in another member's name
        {&b, "get_ps_to_online_use100001~@" + card.substr(0, card.size() - 10), "business talk refused"}, // 19
        {&b, "get_ps_to_online_use100001~@" + card + "x~@", "business talk refused"},                     // 21
        {&b, "get_ps_to_online_use100001~@100002~@" + card.substr(card.find("~@") + 2), "business talk refused"},
        {&b, "get_ps_to_online_use100003~@" + card, "business talk dropped"}, // not signed in
        {&b, "get_ps_to_online_use~@" + card, "business talk dropped"},       // a card without an owner
        {&b, "get_ps_to_online_use1000010~@" + card, "business talk dropped"},
    };
    for (const Case& k : cases)
        ExpectNote(*k.from, k.text, k.note);
}

} // namespace
