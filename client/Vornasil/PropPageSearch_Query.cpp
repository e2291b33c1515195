// The card queries the page sends: starting one, its next pages and its repeat, the
// keyword search and the lists of the view buttons. The clauses themselves are built by
// the pure functions of QueryClauses.
#include "PropPageSearch.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "ServerLink.h"
#include "afxmsgbox.h"

using namespace cardquery;

namespace {
// The server keeps at most this many records of one query for a member.
constexpr int kMaxRecords = 100;
} // namespace

Scope CPropPageSearch::QueryScope() const
{
    Scope scope;
    scope.ownId = Member().id;
    scope.onlineOnly = m_bOnlineOnly == 1;
    scope.searchPromotion = Member().memberAttributes[kAttrPromotionSearch] == '1';
    scope.friendIds = m_friends.ListedIds();
    return scope;
}

void CPropPageSearch::StartQuery(const CString& where, const CString& sort, BOOL withStatus)
{
    m_strQueryWhere = where;
    m_nQueriesStarted++;
    m_results.StartQuery();
    m_strQuerySort = sort;
    SendQueryPage(0);
    if (withStatus) {
        m_strStatus = "正在查找...";
        UpdateData(FALSE);
    }
}

void CPropPageSearch::SendQueryPage(int offset)
{
    CString text = Request(Member().id, offset, m_strQueryWhere, m_strQuerySort);
    if (!text.IsEmpty())
        m_session.Link().SendToServer(text, kServerPortQuery);
}

void CPropPageSearch::QueryNextPage()
{
    // A page that came short was the last one.
    if (!m_results.LastPageFull()) {
        MessageBox(m_hWnd, "没有新记录！", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_results.m_nFoundCount >= kMaxRecords) {
        MessageBox(m_hWnd, "本版本只能查找到100个记录！", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    SendQueryPage(m_results.m_nFoundCount);
}

void CPropPageSearch::RepeatQuery()
{
    m_results.StartQuery();
    SendQueryPage(0);
}

void CPropPageSearch::OnSearchKeyword()
{
    UpdateData(TRUE);
    // The field and record marks would break the datagram: refused without a word.
    if (HoldsFieldMarks(m_strKeyword))
        return;
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    StartQuery(KeywordClause(QueryScope(), key, m_strKeyword), kSortServer, key != kAllGroups);
}

void CPropPageSearch::OnButtonFriendsInfo()
{
    ArmDelayedMenu(m_btnFriendsInfo, kNavFriendsCards);
    MoveNavHighlight(&m_btnFriendsInfo, kNavFriendsCards);
    RebuildGroupControls();
    m_groups.SetExtraEntry("好友信息000002");
    m_cboGroups.AddString(kFriendsCards);
    SelectGroupByName(m_groups.ExtraEntryKey(), 0);
    QueryCurrentGroup();
}

void CPropPageSearch::OnButtonMyInfo()
{
    MoveNavHighlight(&m_btnMyInfo, kNavOwnCards);
    RebuildGroupControls();
    m_groups.SetExtraEntry("我的信息000002");
    m_cboGroups.AddString(kOwnCards);
    SelectGroupByName(m_groups.ExtraEntryKey(), 0);
    QueryCurrentGroup();
}

void CPropPageSearch::OnButtonCollectedCards()
{
    ArmDelayedMenu(m_btnCollected, kNavCollectedCards);
    MoveNavHighlight(&m_btnCollected, kNavCollectedCards);
    StartQuery(CollectedCardsClause(Member().id), kSortServer, TRUE);
}

void CPropPageSearch::OnButtonMessageCards()
{
    MoveNavHighlight(&m_btnMessages, kNavMessageCards);
    StartQuery(MessageCardsClause(Member().id), kSortServer, TRUE);
}

void CPropPageSearch::OnButtonNewestCards()
{
    MoveNavHighlight(&m_btnNewest, kNavNewestCards);
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    StartQuery(RankedClause(QueryScope(), key), kSortNewest, key != kAllGroups);
}

void CPropPageSearch::OnButtonMostClickedCards()
{
    MoveNavHighlight(&m_btnMostClicked, kNavMostClicked);
    CString key = SelectorGroupKey();
    if (key == kNoTextResult)
        return;
    StartQuery(RankedClause(QueryScope(), key), kSortMostClicked, key != kAllGroups);
}
