// The page's entry for received datagrams: the routes of the page's codes (Routes) name
// the handler of each. Who may send them the hub has checked already; codes are compared
// whole, and anything else is dropped.
#include "PropPageSearch.h"

#include "OwnUser.h"
#include "Routes.h"
#include "afxenv.h"

void CPropPageSearch::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    const Route* route = FindRoute(code);
    if (route && route->onPage)
        route->onPage(*this, code, payload, port, address);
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
