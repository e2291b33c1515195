// The page's entry for received datagrams: the 25 codes it knows, who may send each,
// and the handler that takes it. Codes are compared whole; anything else is dropped.
#include "PropPageSearch.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"

namespace {

// Who may send a code.
enum class Rule {
    Server,      // the server's address only
    Local,       // the machine's own address only
    OwnIdField1, // the first "~@" field is the member's own ID
    OwnIdField2, // the second one is
    Callee,      // the handler tests the sender itself
    Any,
};

// The handler families.
enum class Family {
    SearchResults,
    PushedCard,
    NoRecords,
    AddFriend,
    Transfer,
    CardCentre,
    LeaveWords,
    Publishing,
    MemberSearch,
};

struct Route {
    const char* code;
    Rule rule;
    Family family;
};

const Route kRoutes[] = {
    {"PS_had_get_data__ok_", Rule::Server, Family::SearchResults},
    {"get_ps_to_online_ok_", Rule::Server, Family::PushedCard},
    {"talk_add_friends____", Rule::Callee, Family::AddFriend},
    {"search_good_talk____", Rule::Local, Family::Transfer},
    {"search_good_i_am_ok_", Rule::OwnIdField1, Family::Transfer},
    {"search_good_get_mem_", Rule::OwnIdField2, Family::Transfer},
    {"DataBase_End_find___", Rule::Server, Family::NoRecords},
    {"plimb_start_Zub_talk", Rule::Local, Family::CardCentre},
    {"leave_words_pub_1___", Rule::Local, Family::LeaveWords},
    {"if_have_leave_wor_ok", Rule::Any, Family::LeaveWords},
    {"pondreloLW_get_time_", Rule::Any, Family::LeaveWords},
    {"leave_words_data2_ok", Rule::Any, Family::LeaveWords},
    {"leave_words_da_error", Rule::Any, Family::LeaveWords},
    {"vrm_card_data_pub___", Rule::Any, Family::LeaveWords},
    {"vrm_card_edit_chg___", Rule::Any, Family::LeaveWords},
    {"vrm_edit_psID_nei_c1", Rule::Any, Family::LeaveWords},
    {"plimb_send_file_____", Rule::Local, Family::CardCentre},
    {"plimb_auto_talk_____", Rule::Local, Family::CardCentre},
    {"plimb_auto_talkStart", Rule::Local, Family::CardCentre},
    {"plimb_new_record____", Rule::Local, Family::CardCentre},
    {"user_record_man_ok__", Rule::Any, Family::Publishing},
    {"publish_data_all____", Rule::Callee, Family::Publishing},
    {"find_use_member_____", Rule::Any, Family::MemberSearch},
    {"psm_data_publish_ok_", Rule::Callee, Family::Publishing},
    {"Trellowen_del_rec___", Rule::Callee, Family::LeaveWords},
};

// Field n (from 1) of a "~@" list.
CString FieldOf(const CString& payload, int n)
{
    CString rest = payload, field;
    for (int i = 0; i < n; i++)
        field = TakeField(rest, kFieldMark);
    return field;
}

bool Accepts(Rule rule, const CString& payload, const CString& address)
{
    switch (rule) {
    case Rule::Server:
        return IsServerAddress(address) != FALSE;
    case Rule::Local:
        return address == g_ownUser.ownIp;
    case Rule::OwnIdField1:
        return FieldOf(payload, 1) == g_ownUser.id;
    case Rule::OwnIdField2:
        return FieldOf(payload, 2) == g_ownUser.id;
    case Rule::Callee:
    case Rule::Any:
        return true;
    }
    return false;
}

} // namespace

void CPropPageSearch::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    for (const Route& route : kRoutes) {
        if (code != route.code)
            continue;
        if (!Accepts(route.rule, payload, address))
            return;
        switch (route.family) {
        case Family::SearchResults:
            OnSearchResults(code, payload, port, address);
            break;
        case Family::PushedCard:
            OnPushedCard(code, payload, port, address);
            break;
        case Family::NoRecords:
            OnNoRecords();
            break;
        case Family::AddFriend:
            HandleAddFriendRequest(code, payload, port, address);
            break;
        case Family::Transfer:
            HandleTransferRelay(code, payload, port, address);
            break;
        case Family::CardCentre:
            HandleCardCentreRequest(code, payload, port, address);
            break;
        case Family::LeaveWords:
            HandleLeaveWordCode(code, payload, port, address);
            break;
        case Family::Publishing:
            HandlePublishingCode(code, payload, port, address);
            break;
        case Family::MemberSearch:
            HandleMemberSearch(code, payload, port, address);
            break;
        }
        return;
    }
}

void CPropPageSearch::HandleAddFriendRequest(const CString&, const CString&, UINT, const CString&)
{
    // Seam: a local program's friend request; it will test the sender's address and the
    // star rules, add or upgrade the friend entry and answer the requester.
}

void CPropPageSearch::HandleTransferRelay(const CString&, const CString&, UINT, const CString&)
{
    // Seam: the virtual-currency transfer between a chat window and the server; it will
    // forward requests to the server and the payment notices to the chat windows.
}

void CPropPageSearch::HandleCardCentreRequest(const CString&, const CString&, UINT, const CString&)
{
    // Seam: the card centre's requests (business talk, file sending, automatic talk,
    // leave-message permission); it will answer the centre at its source port.
}

void CPropPageSearch::HandleLeaveWordCode(const CString&, const CString&, UINT, const CString&)
{
    // Seam: leave words, notices and notes cards; it will publish, announce, list and
    // delete them and start the message programs.
}

void CPropPageSearch::HandlePublishingCode(const CString&, const CString&, UINT, const CString&)
{
    // Seam: the card publishers' requests and the server's publishing and record
    // replies; it will check rights and prices, send the cards and report the results.
}

void CPropPageSearch::HandleMemberSearch(const CString&, const CString&, UINT, const CString&)
{
    // Seam: the find program's member search; it will send the card query for the
    // matching members' member cards.
}
