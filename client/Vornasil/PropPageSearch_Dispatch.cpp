// The page's entry for received datagrams: the 26 codes it knows and the handler family
// that takes each. Who may send them the hub has checked already (SenderRules); codes
// are compared whole, and anything else is dropped.
#include "PropPageSearch.h"

#include "OwnUser.h"
#include "WireCodes.h"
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
    {kCodePSHadGetDataOk, Family::SearchResults},
    {kCodeGetPsToOnlineOk, Family::PushedCard},
    {kCodeTalkAddFriends, Family::AddFriend},
    {kCodeSearchGoodTalk, Family::Transfer},
    {kCodeSearchGoodIAmOk, Family::Transfer},
    {kCodeSearchGoodGetMem, Family::Transfer},
    {kCodeDataBaseEndFind, Family::NoRecords},
    {kCodePlimbStartZubTalk, Family::CardCentre},
    {kCodeLeaveWordsPub1, Family::LeaveWords},
    {kCodeIfHaveLeaveWorOk, Family::LeaveWords},
    {kCodePondreloLWGetTime, Family::LeaveWords},
    {kCodeLeaveWordsData2Ok, Family::LeaveWords},
    {kCodeLeaveWordsDaError, Family::LeaveWords},
    {kCodeVrmCardDataPub, Family::LeaveWords},
    {kCodeVrmCardEditChg, Family::LeaveWords},
    {kCodeVrmEditPsIDNeiC1, Family::LeaveWords},
    {kCodePlimbSendFile, Family::CardCentre},
    {kCodePlimbAutoTalk, Family::CardCentre},
    {kCodePlimbAutoTalkStart, Family::CardCentre},
    {kCodePlimbNewRecord, Family::CardCentre},
    {kCodeUserRecordManOk, Family::Publishing},
    {kCodePublishDataAll, Family::Publishing},
    {kCodeFindUseMember, Family::MemberSearch},
    {kCodePsmDataPublishOk, Family::Publishing},
    {kCodeTrellowenDelRec, Family::LeaveWords},
    {kCodePravintPublishData, Family::Publishing},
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
    HandleNotesCardCode(code, payload, port, address);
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
    // Members' own cards, of no view and no group.
    ShowListOfNoGroup(nullptr, 0);
    StartQuery(cardquery::MemberSearchClause(search, Member().id, accessCode), cardquery::kSortServer, TRUE);
}
