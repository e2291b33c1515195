// The find program's member search: its row of the route table names it here.
#include "PropPageSearch.h"

#include "OwnUser.h"
#include "afxenv.h"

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
