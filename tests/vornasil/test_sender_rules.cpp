// The route table of the main client: who may send each code (each kind of sender, the
// member's own ID in a server notice), and one row with one handler for every code that
// the main window and the workspace page take.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CommandDatagram.h"
#include "Routes.h"
#include "SenderRules.h"
#include "WireCodes.h"

namespace {

const CString kOwnMachine = "127.0.0.9";
const CString kServer = "127.0.0.2";
const CString kForeign = "127.0.0.10";
// The port of this machine where another user's program sends from; every other port of
// this machine is a program of the member's own.
const UINT kOtherUsersPort = 4711;
const UINT kPort = 4000;

SenderFacts Facts(const CString& ownId = "000123")
{
    SenderFacts facts;
    facts.ownId = ownId;
    facts.isOwnProgram = [](const CString& address, UINT port) {
        return address == kOwnMachine && port != kOtherUsersPort;
    };
    facts.isServer = [](const CString& address) { return address == kServer; };
    return facts;
}

TEST(SenderRules, EachCodeHasItsSenderRule)
{
    struct Case {
        const char* code;
        const char* payload;
        CString from;
        bool allowed;
    } cases[] = {
        // A child program's request comes from this machine only.
        {"plimb_new_record____", "100001-1", kOwnMachine, true},
        {"plimb_new_record____", "100001-1", kForeign, false},
        {"plimb_new_record____", "100001-1", kServer, false},
        {"find_use_member_____", "x]]y]]z]]", kForeign, false},
        {"pondreloLW_get_time_", "3", kForeign, false},
        {"vrm_card_edit_chg___", "a]b", kForeign, false},
        {"Trellowen_del_rec___", "100001-1", kForeign, false},
        // The server's answers and notices come from the server only.
        {"if_have_leave_wor_ok", "", kServer, true},
        {"if_have_leave_wor_ok", "", kOwnMachine, false},
        {"leave_words_data2_ok", "", kForeign, false},
        {"PS_had_get_data__ok_", "00~@0~@", kForeign, false},
        {"DataBase_End_find___", "", kOwnMachine, false},
        // A server notice meant for one member names him in its field.
        {"search_good_i_am_ok_", "000123~@100001~@90~@", kServer, true},
        {"search_good_i_am_ok_", "000123~@100001~@90~@", kForeign, false},
        {"search_good_i_am_ok_", "0001234~@100001~@90~@", kServer, false},
        {"search_good_get_mem_", "100001~@000123~@90~@", kServer, true},
        {"search_good_get_mem_", "000123~@100001~@90~@", kServer, false},
        {"search_good_get_mem_", "100001~@000123", kServer, false},
        {"search_good_get_mem_", "100001~@00012~@3~@", kServer, false},
        {"search_good_get_mem_", "100001000123~@90~@", kServer, false},
        {"file_command_data_ok", "000123~@inner", kServer, true},
        {"file_command_data_ok", "000123", kServer, false},
        // A chat window's activity notice, or the server's acknowledgement: the member's
        // own first either way.
        {"jxx_data_out_all_ok_", "000123~@000777~@m[1]x", kOwnMachine, true},
        {"jxx_data_out_all_ok_", "000123~@000777~@[1]x", kServer, true},
        {"jxx_data_out_all_ok_", "000123~@000777~@[1]x", kForeign, false},
        {"jxx_data_out_all_ok_", "000777~@000123~@[1]x", kServer, false},
        {"please_set_street___", "000777~@x", kServer, false},
        // A code nobody takes has no route: it goes on to be dropped.
        {"unknown_code________", "", kForeign, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SenderAllowed(c.code, c.payload, c.from, kPort, Facts()), c.allowed)
            << c.code << " " << c.payload << " from " << c.from.str();

    // Before the member has an ID, no notice is his.
    EXPECT_FALSE(SenderAllowed("search_good_i_am_ok_", "~@100001~@90~@", kServer, kPort, Facts("")));
}

// Where either the member's program or the server may send, a datagram from this machine's
// address asks about a program first and one from elsewhere about the server first; the
// other question only when the first says no, so the answer is the same either way.
TEST(SenderRules, OwnMachineOrServerAsksTheLikelierFirst)
{
    struct Case {
        CString ownAddress;
        CString from;
        UINT port;
        bool allowed;
        const char* asked; // in order: p program, s server
    } cases[] = {
        {kOwnMachine, kOwnMachine, kPort, true, "p"},
        {kOwnMachine, kOwnMachine, kOtherUsersPort, false, "ps"},
        {kOwnMachine, kServer, kPort, true, "s"},
        {kOwnMachine, kForeign, kPort, false, "sp"},
        {"", kOwnMachine, kPort, true, "sp"},
        {"", kServer, kPort, true, "s"},
    };
    for (const Case& c : cases) {
        std::string asked;
        SenderFacts facts = Facts();
        facts.ownAddress = c.ownAddress;
        auto isOwnProgram = facts.isOwnProgram;
        auto isServer = facts.isServer;
        facts.isOwnProgram = [&](const CString& address, UINT port) {
            asked += 'p';
            return isOwnProgram(address, port);
        };
        facts.isServer = [&](const CString& address) {
            asked += 's';
            return isServer(address);
        };
        EXPECT_EQ(SenderAllowed("jxx_data_out_all_ok_", "000123~@000777~@m[1]x", c.from, c.port, facts), c.allowed)
            << c.from.str() << ":" << c.port;
        EXPECT_EQ(asked, c.asked) << c.from.str() << ":" << c.port;
    }
}

// A "~@" list of four fields: the member's ID in field ownAt (none for 0), another
// member's in the others; or the reverse.
std::string Fields(int ownAt, bool reversed = false)
{
    std::string payload;
    for (int i = 1; i <= 4; i++)
        payload += ((i == ownAt) != reversed ? "000123" : "000777") + std::string("~@");
    return payload;
}

// Every row of the table, walked rather than written out again: each takes its code from
// the senders its rule names and from no one else, and a row addressed to the member
// refuses the datagram that names another member where his ID belongs.
TEST(SenderRules, EveryRowTakesItsCodeFromItsSendersOnly)
{
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.code);
        const bool own = route.rule.sender != Sender::Server;
        const bool server = route.rule.sender != Sender::OwnMachine;
        const std::string addressed = Fields(route.rule.ownIdField);
        const CString payload = addressed.c_str();
        EXPECT_EQ(SenderAllowed(route.code, payload, kOwnMachine, kPort, Facts()), own) << "from this machine";
        EXPECT_EQ(SenderAllowed(route.code, payload, kServer, kPort, Facts()), server) << "from the server";
        EXPECT_FALSE(SenderAllowed(route.code, payload, kForeign, kPort, Facts())) << "from a stranger";
        EXPECT_FALSE(SenderAllowed(route.code, payload, kOwnMachine, kOtherUsersPort, Facts()))
            << "from another user's program of this machine";
        if (route.rule.ownIdField != 0) {
            // The member's ID in every field but that one is another member's datagram.
            const std::string other = Fields(route.rule.ownIdField, true);
            EXPECT_FALSE(SenderAllowed(route.code, other.c_str(), kOwnMachine, kPort, Facts()));
            EXPECT_FALSE(SenderAllowed(route.code, other.c_str(), kServer, kPort, Facts()));
        }
    }
}

// Each row is a code of the vocabulary, no code has two rows (the second would never be
// reached), and each row has one handler, of the datagram's bytes only for a code whose
// datagrams are taken whole: a handler of bytes would read past a NUL that ends every
// other code's text.
TEST(RouteTable, OneRowPerKnownCodeWithOneHandler)
{
    const std::set<std::string> wire(std::begin(kWireCodes), std::end(kWireCodes));
    std::set<std::string> seen;
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.code);
        EXPECT_TRUE(wire.count(route.code)) << "no code of the vocabulary";
        EXPECT_TRUE(seen.insert(route.code).second) << "a second row";
        EXPECT_EQ((route.onWindow != nullptr) + (route.onPage != nullptr) + (route.onBytes != nullptr), 1)
            << "not exactly one handler";
        if (route.onBytes) {
            EXPECT_TRUE(CarriesBinary(route.code)) << "bytes of a text taken up to its NUL";
        }
        EXPECT_EQ(FindRoute(route.code), &route);
    }
    // Compared whole: one character short, long or of another case is no row's code.
    EXPECT_EQ(FindRoute("plimb_new_record___"), nullptr);
    EXPECT_EQ(FindRoute("plimb_new_record_____"), nullptr);
    EXPECT_EQ(FindRoute("Plimb_new_record____"), nullptr);
}

} // namespace
