// The stand-in server's account services as the members' hubs use them: a profile update
// changes what the next sign-in answer carries and is answered to its member only, with
// the password never in the log; the day's statement lists the sample payments and the
// transfers the server made, ten a page, to the member it names only. The hubs are
// sockets of this process on loopback addresses of their own. Runs as root (UDP 80, 81, 83).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "afxtime.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

class StandinAccount : public ::testing::Test {
protected:
    // The hub must get some answer on port 80 and on port 83 before the test goes on.
    void SignIn(Peer& hub, const std::string& id)
    {
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__" + id, h.ServerAddress(), port);
            std::optional<Datagram> d = hub.Receive(3000);
            ASSERT_TRUE(d) << id << " was not acknowledged on " << port;
        }
    }

    // The one datagram the hub receives next from the server's port 80 (or fails).
    std::string Next(Peer& hub)
    {
        // Waits up to 3 s; on silence it records a failure and returns an empty text, so the
        // comparisons after it fail instead of crashing.
        std::optional<Datagram> d = hub.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "nothing reached " << hub.Address();
            return {};
        }
        EXPECT_EQ(d->address, h.ServerAddress());
        EXPECT_EQ(d->port, 80u);
        return d->text;
    }

    // Rereads the whole server log on each call and counts the lines whose note matches exactly.
    size_t Notes(const char* note) const
    {
        size_t n = 0;
        for (const platform::json::Value& line : h.ServerLogLines())
            n += line["note"].AsString() == note;
        return n;
    }

    // Sends text to the server's port 80 and waits for one more note.
    void ExpectNote(Peer& from, const std::string& text, const char* note)
    {
        // Counting before sending means a note logged earlier is not mistaken for this one. The
        // wait needs exactly one more note.
        size_t before = Notes(note);
        from.Send(text, h.ServerAddress(), 80);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(note) == before + 1; }, 3000)) << note << ": " << CString(text);
    }

    void ExpectSilence(std::initializer_list<Peer*> hubs)
    {
        // Any datagram that reaches any of the hubs within 300 ms is a failure. It runs after all
        // the refused cases, so a stray answer to any of them is caught.
        for (Peer* hub : hubs)
            for (const Datagram& d : hub->ReceiveAll(300))
                ADD_FAILURE() << hub->Address() << " received " << CString(d.text);
    }

    // The sign-in answer the member machine's local service gives now.
    std::string SignOnAnswer(const std::string& machine)
    {
        // A fresh peer on the member's machine address asks port 81. On silence the answer is an
        // empty string, so each substr comparison simply fails.
        Peer asker(machine);
        asker.Send("go_to_system_now____", machine, 81);
        std::optional<Datagram> d = asker.Receive(3000);
        return d ? d->text : std::string();
    }

    // h must come before the addresses and peers, since members are initialised in declaration
    // order and they need its NewMachineAddress.
    Harness h;
    std::string machineA = h.NewMachineAddress(), machineB = h.NewMachineAddress(), machineC = h.NewMachineAddress();
    Peer a{machineA, 80}, b{machineB, 80}, c{machineC, 80};
};

std::string Profile(const std::string& id, const std::string& address, const std::string& password)
{
    // The password is the tenth field after the code; the eighth field is the address that the
    // answer echoes back.
    return "user_Refurbish_all__" + id + "~@张明明~@0571-99990001~@城北路9号~@zm@example.com~@http://www.example.com/z~@"
        + "明达电脑~@" + address + "~@1~@" + password + "~@";
}

TEST_F(StandinAccount, ProfileUpdateChangesTheNextSignInAndAnswersOnlyItsMember)
{
    ASSERT_TRUE(h.StartStandin({machineA + "=100001"})) << "the stand-in did not start (ports below 1024 need root)";
    SignIn(a, "100001");
    SignIn(b, "100002");
    // 40 characters is 20 (code) + 8 ("100001]]") + 12 (a ten-letter password and "]]").
    // "Neu#Pass77" is also ten letters, so the same cut holds after the update.
    EXPECT_EQ(SignOnAnswer(machineA).substr(0, 40), "go_to_system_now_ok_100001]]mingzhang8]]");

    const std::string secret = "Neu#Pass77";
    a.Send(Profile("100001", machineA, secret), h.ServerAddress(), 80);
    EXPECT_EQ(Next(a), "user_Refurbish_ok___100001~@" + machineA + "~@");
    EXPECT_EQ(SignOnAnswer(machineA).substr(0, 40), "go_to_system_now_ok_100001]]" + secret + "]]");

    // An empty password field keeps the password; the address field is echoed as received.
    a.Send(Profile("100001", "127.1.2.3", ""), h.ServerAddress(), 80);
    EXPECT_EQ(Next(a), "user_Refurbish_ok___100001~@127.1.2.3~@");
    EXPECT_EQ(SignOnAnswer(machineA).substr(0, 40), "go_to_system_now_ok_100001]]" + secret + "]]");

    struct Case {
        Peer* from;
        std::string text;
    } refused[] = {
        {&b, Profile("100001", machineA, "stolen1")},  // another member's machine
        {&c, Profile("100001", machineA, "stolen2")},  // nobody signed in there
        {&a, Profile("100002", machineA, "stolen3")},  // in another member's name
        {&a, Profile("999999", machineA, "stolen4")},
        {&a, Profile("100001", machineA, "bad]pw")},
        {&a, "user_Refurbish_all__100001~@张明~@stolen5~@"},
    };
    // Each refused update must leave exactly one "profile refused" note.
    for (const Case& k : refused)
        ExpectNote(*k.from, k.text, "profile refused");
    ExpectSilence({&a, &b, &c});
    EXPECT_EQ(SignOnAnswer(machineA).substr(0, 40), "go_to_system_now_ok_100001]]" + secret + "]]");

    std::ifstream log(h.ServerLog(), std::ios::binary);
    std::stringstream all;
    all << log.rdbuf();
    // The log must hold neither the old password nor the new one, and not the passwords of the
    // refused updates either.
    for (const char* password : {"Neu#Pass77", "mingzhang8", "stolen1", "stolen3", "bad]pw"})
        EXPECT_EQ(all.str().find(password), std::string::npos) << password << " in the log";
}

// One statement record: payer, receiver, amount, content, time.
using Record = std::vector<std::string>;

// The records of an answer page, after checking its head and count.
std::vector<Record> Records(const std::string& page)
{
    // A page is this head, then a record count, then records of five "~@"-ended fields. An
    // unfinished last record is dropped, and the count must match the records read.
    const std::string head = "Money_search_inOutOk0~@";
    EXPECT_EQ(page.substr(0, head.size()), head) << CString(page);
    size_t mark = page.find("~@", head.size());
    if (mark == std::string::npos)
        return {};
    int n = std::stoi(page.substr(head.size(), mark - head.size()));
    std::vector<Record> records;
    Record r;
    for (size_t from = mark + 2; from < page.size();) {
        size_t end = page.find("~@", from);
        if (end == std::string::npos)
            break;
        r.push_back(page.substr(from, end - from));
        if (r.size() == 5) {
            records.push_back(r);
            r.clear();
        }
        from = end + 2;
    }
    EXPECT_EQ((int)records.size(), n) << CString(page);
    return records;
}

std::string Query(const std::string& start, const std::string& day, bool income, const std::string& id)
{
    // Row start, 10 rows a page, and the day the records are wanted for. attrib1 selects records
    // by receiver, as the income pages show, and psID selects them by payer.
    return "Money_search_inOut__" + start + "~@10~@[dateTime] like  '" + day + "*' and "
        + (income ? "[attrib1] = '" : "[psID] = '") + id + "'~@";
}

TEST_F(StandinAccount, StatementListsSamplePaymentsAndTransfersToItsMemberOnly)
{
    ASSERT_TRUE(h.StartStandin()) << "the stand-in did not start (ports below 1024 need root)";
    // The day's records carry times such as today + " 09:15:00", 17 characters, which the checks
    // below rely on.
    const std::string today = CTime::GetCurrentTime().Format("%y-%m-%d").str();
    SignIn(a, "100001");
    SignIn(b, "100002");
    // Two transfers from 100001 to 100002 give the two K币:10 records that the income page shows;
    // each one answers the payer and tells the payee.
    a.Send("search_good_i_am____100001~@100002~@c~@10~@照片~@", h.ServerAddress(), 80);
    EXPECT_EQ(Next(a).substr(0, 20), "search_good_i_am_ok_");
    EXPECT_EQ(Next(b).substr(0, 20), "search_good_get_mem_");
    a.Send("search_good_i_am____100001~@100002~@b~@", h.ServerAddress(), 80);
    Next(a);
    Next(b);

    b.Send(Query("0", today, true, "100002"), h.ServerAddress(), 80);
    std::vector<Record> income = Records(Next(b));
    ASSERT_EQ(income.size(), 3u);
    auto has = [](const std::vector<Record>& rs, const Record& want) {
        for (const Record& r : rs)
            if (std::equal(want.begin(), want.end(), r.begin()))
                return true;
        return false;
    };
    // has() compares only as many fields as are wanted, so the transfers are matched without their
    // time, which depends on when the test runs.
    EXPECT_TRUE(has(income, {"100001", "100002", "K币:120", "证件照拍摄", today + " 09:15:00"}));
    EXPECT_TRUE(has(income, {"100001", "100002", "K币:10", "对话转帐：照片"}));
    EXPECT_TRUE(has(income, {"100001", "100002", "K币:10", "洽谈计费"}));
    for (size_t i = 0; i < income.size(); ++i) {
        const std::string& time = income[i][4];
        EXPECT_EQ(time.size(), 17u) << time;
        EXPECT_EQ(time.substr(0, 9), today + " ");
        if (i > 0) {
            EXPECT_LE(income[i - 1][4], time) << "oldest first";
        }
    }

    a.Send(Query("0", today, false, "100001"), h.ServerAddress(), 80);
    std::vector<Record> expense = Records(Next(a));
    EXPECT_EQ(expense.size(), 4u);
    EXPECT_TRUE(has(expense, {"100001", "100003", "K币:35", "电脑维修配件", today + " 10:40:00"}));
    a.Send(Query("0", today, true, "100001"), h.ServerAddress(), 80);
    EXPECT_EQ(Records(Next(a)), (std::vector<Record>{{"100002", "100001", "K币:80", "电脑组装", today + " 11:05:30"}}));
    a.Send(Query("0", "99-01-01", true, "100001"), h.ServerAddress(), 80);
    // A day with no records still gets an answer page, with a count of 0.
    EXPECT_EQ(Next(a), "Money_search_inOutOk0~@0~@") << "another day holds nothing";

    // Asking for A's statement from B's machine, naming an unknown member, giving no day, giving a
    // start that is not a number, or giving no condition each gets a refusal note and no answer.
    const std::string refused[] = {
        Query("0", today, true, "100001"),          // from B's machine, A's statement
        Query("0", today, false, "999999"),
        "Money_search_inOut__0~@10~@[psID] = '100002'~@",
        "Money_search_inOut__x~@10~@[dateTime] like  '" + today + "*' and [attrib1] = '100002'~@",
        "Money_search_inOut__0~@10~@",
    };
    for (const std::string& text : refused)
        ExpectNote(b, text, "statement refused");
    // Machine C has nobody signed in, so even a well-formed query is refused.
    ExpectNote(c, Query("0", today, true, "100002"), "statement refused");
    ExpectSilence({&a, &b, &c});
}

TEST_F(StandinAccount, StatementPagesTenFromTheStartRow)
{
    std::string members = "[100001]\npassword=a\nname=张明\nbalance=5\n";
    // Twelve payments from 100001 to 100002, with contents 第0 to 第11 at 08:00 to 08:11. A page of
    // ten from row 0, then 10, then 12 gives 10, 2 and 0 records.
    for (int i = 0; i < 12; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "paid=100002]]K币:%d]]第%d]]08:%02d:00\n", i + 1, i, i);
        members += line;
    }
    members += "[100002]\npassword=b\nname=李华\nbalance=5\n";
    h.WriteMembers(members);
    ASSERT_TRUE(h.StartStandin());
    const std::string today = CTime::GetCurrentTime().Format("%y-%m-%d").str();
    SignIn(b, "100002");
    struct Page {
        const char* start;
        size_t n;
        const char* first;
    } pages[] = {{"0", 10, "第0"}, {"10", 2, "第10"}, {"12", 0, nullptr}};
    for (const Page& p : pages) {
        b.Send(Query(p.start, today, true, "100002"), h.ServerAddress(), 80);
        std::vector<Record> rs = Records(Next(b));
        ASSERT_EQ(rs.size(), p.n) << "from row " << p.start;
        if (p.first) {
            EXPECT_EQ(rs[0][3], p.first);
        }
    }
}

} // namespace
