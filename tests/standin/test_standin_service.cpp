// The stand-in service as a process: what its server and its local sign-in services answer,
// byte for byte, to datagrams sent from other loopback addresses, and what it logs.
// Runs as root (UDP ports 80 to 83).
#include <gtest/gtest.h>

#include <set>

#include "CardStore.h"
#include "Harness.h"
#include "StandinText.h"
#include "afxprocscan.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

// The server host named in every admin and friend entry, so the expected answers match whatever
// host the harness uses.
const std::string kHost = harness::kServerHost;
// The group list as the sign-on answer carries it: it opens and closes with "]]", and its closing
// "]]" joined to kAdmins' opening "]]" makes the "]]]]" the client cuts at.
const std::string kGroups = "]]老乡会1000012]摄影天地1000023]]";
const std::string kAdmins = "]]000002]管理员]" + kHost + "]朋友]]]200302]高级管理员]" + kHost + "]朋友]]]";
const std::string kFriend = "100002]李华]" + kHost + "]朋友]好友]]";
// Copied unchanged into the member table and expected back unchanged in the attribute answers.
const std::string kAttributes = "0000000010pppp050000000000000101e03111400000000000";

// A member table with a password made up for this run, so that no password is written
// into the test.
struct TestMembers {
    // Derived from the process ID, e.g. "pw4321" for process 4321; member 100002 gets the same
    // plus "2", "pw43212".
    std::string password = "pw" + std::to_string(platform::CurrentProcessId());
    // Member 100001 has two groups, the two admins plus one friend and field4=0; 100002 has no
    // groups, a temporary group, only the admins and no field4, which the attribute answers show.
    std::string Text() const
    {
        return "[100001]\npassword=" + password + "\nname=张明\nbalance=500\nattributes=" + kAttributes
            + "\nfield4=0\ntempgroup=n\ngroups=" + kGroups + "\nfriends=" + kAdmins + kFriend
            + "\n[100002]\npassword=" + password + "2\nname=李华\nbalance=120\nattributes=" + kAttributes
            + "\ntempgroup=摄影天地100002\ngroups=]]]\nfriends=" + kAdmins + "\n";
    }
};

// Each of the four machine addresses is mapped to member 100001; three carry a mode (silent,
// no-admin, no-separator) that changes the sign-on answer.
class StandinService : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.WriteMembers(members.Text());
        // Entries take the form "address=member" or "address=member:mode"; the start is asserted
        // because it fails without root.
        ASSERT_TRUE(h.StartStandin({machineA + "=100001", machineSilent + "=100001:silent",
                                    machineNoAdmin + "=100001:no-admin", machineNoSep + "=100001:no-separator"}))
            << "the stand-in did not start (ports below 1024 need root)";
    }

    // Sends text from peer and returns the one answer (or fails).
    Datagram Ask(Peer& peer, const std::string& text, const std::string& address, UINT port)
    {
        peer.Send(text, address, port);
        std::optional<Datagram> d = peer.Receive(3000);
        // On silence, a failure is recorded and an empty Datagram is returned, so the caller's
        // expectations fail instead of the test crashing.
        if (!d) {
            ADD_FAILURE() << "no answer to " << CString(text);
            return {};
        }
        return *d;
    }

    Harness h;
    TestMembers members;
    // Initialised after h in declaration order, so each address comes from a constructed harness.
    std::string machineA = h.NewMachineAddress();
    std::string machineSilent = h.NewMachineAddress();
    std::string machineNoAdmin = h.NewMachineAddress();
    std::string machineNoSep = h.NewMachineAddress();
};

TEST_F(StandinService, SignOnServiceAnswersWithIdPasswordAndLists)
{
    // The peer sits on port 83 of machineA and asks port 81 of the same address, where the local
    // sign-in service listens.
    Peer login(machineA, 83);
    ASSERT_TRUE(login.Ok());
    Datagram d = Ask(login, "go_to_system_now____", machineA, 81);
    EXPECT_EQ(d.address, machineA);
    EXPECT_EQ(d.port, 81u);
    // Prefix, member ID, "]]", password, "]]", then groups, admins and friend joined without any
    // further separator.
    std::string expected = "go_to_system_now_ok_100001]]" + members.password + "]]" + kGroups + kAdmins + kFriend;
    EXPECT_EQ(CString(d.text), CString(expected));
    // The main client cuts the group list at the first "]]]]" plus two characters.
    std::string rest = d.text.substr(d.text.find("]]", d.text.find("]]") + 2) + 2);
    size_t cut = rest.find("]]]]");
    ASSERT_NE(cut, std::string::npos);
    // cut points at the "]]]]" join; cut + 2 keeps the group list's own closing "]]".
    EXPECT_EQ(rest.substr(0, cut + 2), kGroups);
    EXPECT_EQ(rest.substr(cut + 2), kAdmins + kFriend);
}

TEST_F(StandinService, SignOnVariantsForTheClientsFallbacks)
{
    Peer noAdmin(machineNoAdmin, 83), noSep(machineNoSep, 83), silent(machineSilent, 83);
    std::string noAdminAnswer = Ask(noAdmin, "go_to_system_now____", machineNoAdmin, 81).text;
    // Without admins, kAdmins becomes a bare "]]", so the "]]]]" separator still sits between
    // groups and friend.
    EXPECT_EQ(CString(noAdminAnswer),
              CString("go_to_system_now_ok_100001]]" + members.password + "]]" + kGroups + "]]" + kFriend));
    EXPECT_EQ(noAdminAnswer.find("000002]管理员"), std::string::npos);

    // The client looks for the separator in the lists after the password.
    std::string noSepAnswer = Ask(noSep, "go_to_system_now____", machineNoSep, 81).text;
    std::string head = "go_to_system_now_ok_100001]]" + members.password + "]]";
    ASSERT_EQ(noSepAnswer.rfind(head, 0), 0u);
    std::string lists = noSepAnswer.substr(head.size());
    EXPECT_NE(lists.find("000002]管理员"), std::string::npos);
    // The admins are still sent, but no "]]]]" occurs anywhere in the lists.
    EXPECT_EQ(lists.find("]]]]"), std::string::npos);

    silent.Send("go_to_system_now____", machineSilent, 81);
    EXPECT_TRUE(silent.Silent(500));
}

TEST_F(StandinService, SignOnServiceIgnoresOtherDatagrams)
{
    Peer login(machineA, 83);
    // One byte short of the 20-byte code, so it is not taken as the request; a different code is
    // ignored as well.
    login.Send("go_to_system_now___", machineA, 81); // 19 bytes
    login.Send("go_to_system_later__", machineA, 81);
    EXPECT_TRUE(login.Silent(500));
    // A request with a payload is still the request.
    EXPECT_EQ(Ask(login, "go_to_system_now____x", machineA, 81).text.substr(0, 20), "go_to_system_now_ok_");
}

TEST_F(StandinService, LogMasksThePasswordAndRecordsBothDirections)
{
    Peer login(machineA, 83);
    Ask(login, "go_to_system_now____", machineA, 81);
    // Both the incoming request and the outgoing answer must be logged before the lines are
    // checked.
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerLogLines().size() >= 3; }));
    bool sawIn = false, sawOut = false;
    for (const auto& line : h.ServerLogLines()) {
        // The password must not occur in any form of any line.
        EXPECT_EQ(line.Dump().find(members.password), std::string::npos) << line.Dump();
        if (line["dir"].AsString() == "in" && line["code"].AsString() == "go_to_system_now____") {
            sawIn = true;
            EXPECT_EQ(line["addr"].AsString(), machineA);
            EXPECT_EQ(line["port"].AsInt(), 83);
            EXPECT_EQ(line["local_port"].AsInt(), 81);
        }
        if (line["dir"].AsString() == "out" && line["code"].AsString() == "go_to_system_now_ok_") {
            sawOut = true;
            // The logged payload has the password replaced by "***"; the expected text goes
            // through AfxGbkToUtf8 because the log holds UTF-8.
            EXPECT_EQ(line["payload"].AsString().rfind(AfxGbkToUtf8(std::string("100001]]***]]]]老乡会")), 0), 0u);
        }
    }
    EXPECT_TRUE(sawIn);
    EXPECT_TRUE(sawOut);
}

TEST_F(StandinService, MemberAttributesGoBackToTheAskingPort)
{
    Peer login(machineA, 83);
    // Asked from port 83 to the server's port 80; the answer must come from that same server port.
    Datagram d = Ask(login, "Get_member_attrib2__100001", h.ServerAddress(), 80);
    EXPECT_EQ(d.address, h.ServerAddress());
    EXPECT_EQ(d.port, 80u);
    // ID, balance, attributes, field4 and temporary group, each ended by "~@".
    EXPECT_EQ(d.text, "Get_member_attrib_ok100001~@500~@" + kAttributes + "~@0~@n~@");
    d = Ask(login, "Get_member_attrib2__100002", h.ServerAddress(), 80);
    // 100002 has no field4, so that field stays empty between its two separators.
    EXPECT_EQ(CString(d.text), CString("Get_member_attrib_ok100002~@120~@" + kAttributes + "~@~@摄影天地100002~@"));

    login.Send("Get_member_attrib2__999999", h.ServerAddress(), 80);
    EXPECT_TRUE(login.Silent(500)) << "an unknown member gets no answer";
}

TEST_F(StandinService, AnnouncementsAreAcknowledgedFromTheirPort)
{
    Peer client(machineA, 80);
    // Each acknowledgement comes from the port the announcement was sent to: first 80, then 83.
    Datagram d = Ask(client, "Ipadd_Login_Change__100001", h.ServerAddress(), 80);
    EXPECT_EQ(d.text, "Ipadd_Login_Chang_ok100001");
    EXPECT_EQ(d.port, 80u);
    d = Ask(client, "Ipadd_Login_Change__100001", h.ServerAddress(), 83);
    EXPECT_EQ(d.text, "Ipadd_Login_Chang_ok100001");
    EXPECT_EQ(d.port, 83u);
    // Keep-alives and log-outs are not answered.
    client.Send("My_Ipadd_Change_____100001", h.ServerAddress(), 80);
    client.Send("My_Ipadd_Change_____100001", h.ServerAddress(), 83);
    client.Send("login_out_Cancel____100001", h.ServerAddress(), 80);
    EXPECT_TRUE(client.Silent(500));
}

TEST_F(StandinService, SecondSignInStopsTheFirstClient)
{
    Peer first(machineA, 80);
    std::string otherMachine = h.NewMachineAddress();
    Peer second(otherMachine, 80);
    Ask(first, "Ipadd_Login_Change__100001", h.ServerAddress(), 80);
    // The same member signing in from another address; the first address then receives a stop from
    // the server's port 80.
    Datagram ack = Ask(second, "Ipadd_Login_Change__100001", h.ServerAddress(), 80);
    EXPECT_EQ(ack.text, "Ipadd_Login_Chang_ok100001");
    std::optional<Datagram> stop = first.Receive(3000);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->text, "stop_myIpadd_Chang__100001");
    EXPECT_EQ(stop->address, h.ServerAddress());
    EXPECT_EQ(stop->port, 80u);
    // The second client's own re-announcement on port 83 stops nobody.
    Ask(second, "Ipadd_Login_Change__100001", h.ServerAddress(), 83);
    EXPECT_TRUE(first.Silent(300));
    EXPECT_TRUE(second.Silent(300));
}

TEST_F(StandinService, PresenceQuestionGoesToTheMemberAndItsAnswerToTheAsker)
{
    Peer a(machineA, 80);
    std::string machineB = h.NewMachineAddress();
    Peer b(machineB, 80);
    Ask(a, "Ipadd_Login_Change__100001", h.ServerAddress(), 80);
    Ask(b, "Ipadd_Login_Change__100002", h.ServerAddress(), 80);

    // b asks on port 83 about 100001; the server forwards the question to a's announced address,
    // arriving from its port 83.
    b.Send("If_Onl_Get_his_Ipadd100001~@100002", h.ServerAddress(), 83);
    std::optional<Datagram> question = a.Receive(3000);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, "Are_You_Online_uID?1100001~@100002~@100002~@");
    EXPECT_EQ(question->port, 83u);
    // The member's client answers with the target, the question's tail, "~@", its star
    // digit and "~@", to the port the question came from.
    std::string payload = question->text.substr(20);
    std::string tail = payload.substr(payload.find("~@", payload.find("~@") + 2));
    a.Send("CS_is_Online__Tel1__100001" + tail + "~@4~@", question->address, question->port);
    std::optional<Datagram> online = b.Receive(3000);
    ASSERT_TRUE(online);
    // The star digit 4 from the member's answer is passed on to the asker.
    EXPECT_EQ(online->text, "He_is_online_ok_ID__100001~@4~@");

    // A member who left is not asked about.
    a.Send("login_out_Cancel____100001", h.ServerAddress(), 80);
    // Waits until the log-out is logged, so the second question cannot overtake it.
    ASSERT_TRUE(harness::WaitFor([&] {
        for (const auto& line : h.ServerLogLines())
            if (line["code"].AsString() == "login_out_Cancel____")
                return true;
        return false;
    }));
    b.Send("If_Onl_Get_his_Ipadd100001~@100002", h.ServerAddress(), 83);
    EXPECT_TRUE(a.Silent(500));
    EXPECT_TRUE(b.Silent(100));
}

TEST_F(StandinService, CardQueriesPageThroughToTheEnd)
{
    // All name cards of one category of the sample store, as the category query asks.
    const std::string where = "[psattrib1] = '/个人名片100001/' and [psstreet] = '个人名片100001' and "
                              "[tradeway] = '答疑' and [psconfigure] not like '团队成员——我是%'";
    // The expected total comes from the same cards file, query and sort, read directly.
    standin::CardStore store;
    std::string error;
    ASSERT_TRUE(store.Load(h.CardsFile().c_str(), error)) << error;
    standin::CardQuery query;
    ASSERT_TRUE(standin::CardQuery::Parse(CString(where), query, error)) << error;
    size_t total = store.Select(query, standin::CardSort::Taxis, [](const CString&) { return false; }).size();
    // More than 36 matches means the 18-card pages run to a third page.
    ASSERT_GT(total, 36u) << "the sample store has three pages of name cards";

    Peer client(machineA, 80);
    std::set<std::string> ids;
    std::vector<std::string> firsts;
    for (int offset = 0;; offset += 18) {
        client.Send("PS_get_data_Tel_Ip__100001~@" + std::to_string(offset) + "~@18~@" + where + "~@taxis~@",
                    h.ServerAddress(), 83);
        std::optional<Datagram> d = client.Receive(3000);
        ASSERT_TRUE(d) << "offset " << offset;
        EXPECT_EQ(d->port, 83u);
        // Pages at offsets 0, 18 and 36 are answered, so the end marker must come at 54.
        if (d->text == "DataBase_End_find___") {
            EXPECT_EQ(offset, 54);
            break;
        }
        ASSERT_EQ(d->text.substr(0, 20), "PS_had_get_data__ok_");
        // Each page holds two leading fields, then 19 fields per card; a card's field 6 is its ID
        // and field 17 its category.
        std::vector<CString> f = standin::EndedFields(CString(d->text.substr(20)), "~@");
        int count = AfxAtoi(f[1]);
        firsts.push_back(f[0].str() + "/" + f[1].str());
        // The field count must agree with the page's own card count in f[1].
        ASSERT_EQ(f.size(), 2u + 19u * count);
        for (int r = 0; r < count; ++r) {
            EXPECT_EQ(f[2 + 19 * r + 17], "个人名片100001");
            ids.insert(f[2 + 19 * r + 6].str());
        }
        // Stops the loop should the end marker never come.
        ASSERT_LT(offset, 200);
    }
    EXPECT_EQ(ids.size(), total);
    // With 40 matches, for example, the third page reads "-37/4".
    EXPECT_EQ(firsts, (std::vector<std::string>{"00/18", "-19/18", "-37/" + std::to_string(total - 36)}));
}

TEST_F(StandinService, QueriesOutsideTheVocabularyAreRefusedAsNoResult)
{
    Peer client(machineA, 80);
    // Statement chaining, a subquery, an unknown column, a bad sort, a non-numeric offset and a
    // missing sort.
    const char* bad[] = {
        "PS_get_data_Tel_Ip__100001~@0~@18~@[psID] like '1%'; delete from cards~@taxis~@",
        "PS_get_data_Tel_Ip__100001~@0~@18~@[psID] in (select [psID] from cards)~@taxis~@",
        "PS_get_data_Tel_Ip__100001~@0~@18~@[password] = 'x'~@taxis~@",
        "PS_get_data_Tel_Ip__100001~@0~@18~@[psID] like '1%'~@psID; drop~@",
        "PS_get_data_Tel_Ip__100001~@x~@18~@[psID] like '1%'~@taxis~@",
        "PS_get_data_Tel_Ip__100001~@0~@18~@[psID] like '1%'~@",
    };
    for (const char* text : bad)
        EXPECT_EQ(Ask(client, text, h.ServerAddress(), 83).text, "DataBase_End_find___") << text;
    int notes = 0;
    for (const auto& line : h.ServerLogLines())
        notes += line["note"].AsString() == "query refused";
    // One "query refused" note for each of the six bad queries, counted before the sound query is
    // sent.
    EXPECT_EQ(notes, 6);
    // A sound query that matches nothing ends the search the same way.
    EXPECT_EQ(Ask(client, "PS_get_data_Tel_Ip__100001~@0~@18~@[psID] = 'none'~@taxis~@", h.ServerAddress(), 83).text,
              "DataBase_End_find___");
}

} // namespace
