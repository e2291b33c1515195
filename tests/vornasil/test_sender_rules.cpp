// The one table of who may send each code: each kind of sender, the member's own ID in a
// server notice, and a rule for every code that the hub, its handlers and the workspace
// page take.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "PropPageSearch.h"
#include "SenderRules.h"

namespace {

const CString kOwnMachine = "127.0.0.9";
const CString kServer = "127.0.0.2";
const CString kForeign = "127.0.0.10";

// Every 20-character literal that text compares a variable named code with: `code == "..."`
// or `code != "..."`.
void ComparedCodes(const std::string& text, std::set<std::string>& codes)
{
    for (size_t at = text.find("code"); at != std::string::npos; at = text.find("code", at + 4)) {
        bool wordStart = at == 0 || !(std::isalnum((unsigned char)text[at - 1]) || text[at - 1] == '_');
        size_t op = text.find_first_not_of(' ', at + 4);
        if (!wordStart || op == std::string::npos || (text.compare(op, 2, "==") != 0 && text.compare(op, 2, "!=") != 0))
            continue;
        size_t quote = text.find_first_not_of(' ', op + 2);
        if (quote == std::string::npos || text[quote] != '"')
            continue;
        size_t end = text.find('"', quote + 1);
        if (end == quote + 21)
            codes.insert(text.substr(quote + 1, 20));
    }
}

SenderFacts Facts(const CString& ownId = "000123")
{
    SenderFacts facts;
    facts.ownId = ownId;
    facts.isOwnMachine = [](const CString& address) { return address == kOwnMachine; };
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
        {"file_command_data_ok", "000123~@inner", kServer, true},
        {"file_command_data_ok", "000123", kServer, false},
        // A chat window's activity notice, or the server's acknowledgement: the member's
        // own first either way.
        {"jxx_data_out_all_ok_", "000123~@000777~@m[1]x", kOwnMachine, true},
        {"jxx_data_out_all_ok_", "000123~@000777~@[1]x", kServer, true},
        {"jxx_data_out_all_ok_", "000123~@000777~@[1]x", kForeign, false},
        {"jxx_data_out_all_ok_", "000777~@000123~@[1]x", kServer, false},
        {"please_set_street___", "000777~@x", kServer, false},
        // A code nobody takes has no rule: it goes on to be dropped where it ends.
        {"unknown_code________", "", kForeign, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SenderAllowed(c.code, c.payload, c.from, Facts()), c.allowed)
            << c.code << " " << c.payload << " from " << c.from.str();

    // Before the member has an ID, no notice is his.
    EXPECT_FALSE(SenderAllowed("search_good_i_am_ok_", "~@100001~@90~@", kServer, Facts("")));
}

// The hub and its handlers compare the code they are given as `code == "..."`; the page
// routes the codes of its family table.
TEST(SenderRules, EveryCodeAHandlerTakesHasARule)
{
    std::set<std::string> taken;
    for (const char* code : CPropPageSearch::RoutedCodes())
        taken.insert(code);
    for (const auto& entry : std::filesystem::directory_iterator(VORNASIL_CLIENT_SOURCES)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("VornasilDlg", 0) != 0 && name.rfind("PropPageSearch", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ComparedCodes(text, taken);
    }
    // The hub's own codes were found, so the sources were read.
    ASSERT_EQ(taken.count("wps_get_data_init___"), 1u);
    for (const std::string& code : taken)
        EXPECT_NE(FindSenderRule(code.c_str()), nullptr) << code << " has no sender rule";
}

} // namespace
