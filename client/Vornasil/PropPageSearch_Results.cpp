// The answers to the card queries and the card list: storing search results and pushed
// cards in the result table, showing the table, selecting a card, and asking the server
// whether the listed cards' owners are online.
#include "PropPageSearch.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "Presence.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

namespace {

// The first selected row of a list, or -1.
int SelectedRow(CListCtrl& list)
{
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos ? list.GetNextSelectedItem(pos) : -1;
}

int RowImage(CListCtrl& list, int row)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return list.GetItem(&item) ? item.iImage : -1;
}

void SetRowImage(CListCtrl& list, int row, int image)
{
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = image;
    list.SetItem(&item);
}

// The result entry whose psID is psId, among all twenty; -1 for none.
int EntryOf(const ResultTable& table, const CString& psId)
{
    for (int i = 0; i < kResultEntries; i++)
        if (table.Entry(i).psID == psId)
            return i;
    return -1;
}

} // namespace

void CPropPageSearch::OnSearchResults(const CString&, const CString& data, UINT, const CString&)
{
    // Every search answer puts the member back into normal conversation.
    m_session.SetDndUntil(DndOff());
    switch (m_results.StoreSearchReply(data)) {
    case ReplyOutcome::BadCount:
        // Replies keep arriving while the box is open: one box at a time, never nested.
        MessageBoxOnce(kCodePSHadGetDataOk, m_hWnd, "返回数据error，请重新启动...", "Search", MB_OK | MB_ICONSTOP);
        return;
    case ReplyOutcome::Stored:
        return;
    case ReplyOutcome::Show:
        FillCardList();
        m_strStatus = m_results.StatusText();
        ArmStatusClearing();
        UpdateData(FALSE);
        return;
    }
}

void CPropPageSearch::OnPushedCard(const CString&, const CString& data, UINT, const CString&)
{
    m_results.StorePushedCard(data);
    FillCardList();
    if (Member().soundOn == '1')
        PlaySendSound();
    if (Member().ledAlertOn == '1' &&
        (Member().memberAttributes[kAttrTalkAlertLowStar] == '1' || Member().memberAttributes[kAttrStarLevel] >= '4'))
        SetLedAlert(TRUE);
    m_ticker.StartCardBlink();
}

void CPropPageSearch::OnNoRecords()
{
    ClearResults();
    ArmStatusClearing();
    FillCardList();
    if (m_strQueryWhere.Find(" [psconfigure] like '团队成员——我是%' and") >= 0) {
        m_strStatus = "没有在线成员";
    } else if (m_strQueryWhere.Find("[psID] like '" + Member().id + "-%'") >= 0) {
        MessageBoxOnce(kCodeDataBaseEndFind, m_hWnd,
                       "\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n",
                       "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    } else {
        m_strStatus = "共0个记录";
    }
    UpdateData(FALSE);
}

void CPropPageSearch::ClearResults()
{
    m_results.Clear();
}

void CPropPageSearch::FillCardList()
{
    CWaitCursor wait;
    m_lstCards.DeleteAllItems();
    m_nListRows = m_results.m_nPageCount;
    for (int i = 0; i < m_nListRows; i++) {
        CardListRow row = CardRowOf(m_results.Entry(i));
        m_lstCards.InsertItem(i, row.cells[0], row.image);
        for (int c = 1; c < 10; c++)
            m_lstCards.SetItemText(i, c, row.cells[c]);
    }
    PollListedOwnersOnline();
    UpdateData(FALSE);
}

void CPropPageSearch::LoadSelectedCard(int index)
{
    CWaitCursor wait;
    m_selected.LoadEntry(m_results.Entry(index));
    RememberStarRule(m_selected.Card().psId);
    UpdateData(FALSE);
}

void CPropPageSearch::AskIfOnline(const CString& memberId)
{
    m_session.Link().SendToServer(kCodeIfOnlGetHisIpadd + FormatPresenceQuestion(PresenceQuestion{memberId, Member().id}), kServerPortQuery);
}

void CPropPageSearch::PollListedOwnersOnline()
{
    // One question per row, also for several cards of one owner, then the friends.
    for (int row = 0; row < m_nListRows; row++)
        AskIfOnline(OwnerIdOf(m_lstCards.GetItemText(row, 8)));
    QueryFriendsOnline();
}

void CPropPageSearch::OnClickCardList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    SetLedAlert(FALSE);
    int row = SelectedRow(m_lstCards);
    if (row < 0)
        return;
    m_selected.SetListAddress(m_lstCards.GetItemText(row, 5));
    int index = EntryOf(m_results, m_lstCards.GetItemText(row, 8));
    if (index < 0)
        return;
    LoadSelectedCard(index);
    AskIfOnline(OwnerIdOf(m_selected.Card().psId));
    int image = RowImage(m_lstCards, row);
    m_selected.SetRowKind(RowKindOf(image));
    // A pushed card stops blinking once clicked.
    if (m_selected.Card().kind == 3 || m_selected.Card().kind == 4)
        SetRowImage(m_lstCards, row, 5);
    m_ticker.ArmCardMenu();
}

void CPropPageSearch::OnRClickCardList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    int row = SelectedRow(m_lstCards);
    if (row < 0)
        return;
    CString psId = m_lstCards.GetItemText(row, 8);
    m_selected.SetListAddress(m_lstCards.GetItemText(row, 5));
    int index = EntryOf(m_results, psId);
    if (index < 0)
        return;
    LoadSelectedCard(index);
    const CString divider = "┈┈";
    if (m_selected.Card().subject.Left(divider.GetLength()) == divider)
        return;
    m_selected.SetRowKind(RowKindOf(RowImage(m_lstCards, row)));
}
