// The page's entry for received datagrams: the 26 codes it knows and the handler family
// that takes each. Who may send them the hub has checked already (SenderRules); codes
// are compared whole, and anything else is dropped.
#include "PropPageSearch.h"

#include "OwnUser.h"
#include "afxenv.h"

namespace {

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
    Family family;
};

const Route kRoutes[] = {
    {"PS_had_get_data__ok_", Family::SearchResults},
    {"get_ps_to_online_ok_", Family::PushedCard},
    {"talk_add_friends____", Family::AddFriend},
    {"search_good_talk____", Family::Transfer},
    {"search_good_i_am_ok_", Family::Transfer},
    {"search_good_get_mem_", Family::Transfer},
    {"DataBase_End_find___", Family::NoRecords},
    {"plimb_start_Zub_talk", Family::CardCentre},
    {"leave_words_pub_1___", Family::LeaveWords},
    {"if_have_leave_wor_ok", Family::LeaveWords},
    {"pondreloLW_get_time_", Family::LeaveWords},
    {"leave_words_data2_ok", Family::LeaveWords},
    {"leave_words_da_error", Family::LeaveWords},
    {"vrm_card_data_pub___", Family::LeaveWords},
    {"vrm_card_edit_chg___", Family::LeaveWords},
    {"vrm_edit_psID_nei_c1", Family::LeaveWords},
    {"plimb_send_file_____", Family::CardCentre},
    {"plimb_auto_talk_____", Family::CardCentre},
    {"plimb_auto_talkStart", Family::CardCentre},
    {"plimb_new_record____", Family::CardCentre},
    {"user_record_man_ok__", Family::Publishing},
    {"publish_data_all____", Family::Publishing},
    {"find_use_member_____", Family::MemberSearch},
    {"psm_data_publish_ok_", Family::Publishing},
    {"Trellowen_del_rec___", Family::LeaveWords},
    {"Pravint_publish_data", Family::Publishing},
};

} // namespace

std::vector<const char*> CPropPageSearch::RoutedCodes()
{
    std::vector<const char*> codes;
    for (const Route& route : kRoutes)
        codes.push_back(route.code);
    return codes;
}

void CPropPageSearch::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    for (const Route& route : kRoutes) {
        if (code != route.code)
            continue;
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

void CPropPageSearch::HandleLeaveWordCode(const CString& code, const CString& payload, UINT port,
                                          const CString& address)
{
    if (HandleLeaveWordOwnCode(code, payload, port, address))
        return;
    HandleNotesCardCode(code, payload);
}

void CPropPageSearch::HandleMemberSearch(const CString&, const CString& payload, UINT, const CString&)
{
    // The find program says whom it wants; the clause is ours, never the sender's text.
    cardquery::MemberSearch search;
    if (!cardquery::ParseMemberSearch(payload, search))
        return;
    char code[64] = {};
    DWORD n = GetEnvironmentVariable(cardquery::kStaffCodeSetting, code, sizeof code);
    CString accessCode = n > 0 && n < sizeof code ? CString(code) : CString(cardquery::kDefaultStaffCode);
    StartQuery(cardquery::MemberSearchClause(search, g_ownUser.id, accessCode), cardquery::kSortServer, TRUE);
}
