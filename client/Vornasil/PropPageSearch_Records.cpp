// Record management of the selected card: on and off the top list, and deletion in two
// steps (the server's port 80, then the same request to port 83), with the final
// answer shown, the own slot of a deleted card cleared and the current query repeated.
#include "PropPageSearch.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "dgramSocket.h"

namespace {

CString RecordRequest(const CString& psId, char operation)
{
    return kCodeUserRecordManage + JoinClosedFields({psId, CString(operation, 1)});
}

void ShowRecordBox(HWND owner, const char* text)
{
    MessageBoxOnce(kCodeUserRecordManOk, owner, text, "提示信息", MB_OK | MB_ICONINFORMATION);
}

} // namespace

void CPropPageSearch::RequestRankingOn()
{
    const carddetails::CardFields& selected = m_selected.Card();
    // The member card never goes on the top list.
    if (selected.psId.Find("-0") >= 0)
        return;
    m_session.Link().SendToServer(RecordRequest(selected.psId, '0'), kServerPortQuery);
}

void CPropPageSearch::RequestRankingOff()
{
    m_session.Link().SendToServer(RecordRequest(m_selected.Card().psId, '1'), kServerPortQuery);
}

void CPropPageSearch::DeleteSelectedRecord()
{
    const carddetails::CardFields& selected = m_selected.Card();
    if (selected.classify == "Viz000002" && selected.tradeway == "答疑"
        && Member().memberAttributes[kAttrDeleteSystem] != '2') {
        // The message manager asks for the deletion by datagram: one such box at a time.
        MessageBoxOnce("system record", m_hWnd, "提示：系统记录，无法删除！", "提示信息", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The second step repeats this request, whatever the first answer names.
    m_ownCards.BeginDelete(selected.psId);
    m_session.Link().SendToServer(RecordRequest(m_ownCards.DeletingId(), '2'), kServerPortStore);
}

void CPropPageSearch::OnRecordManageReply(const CString& payload)
{
    if (m_ownCards.TakeFirstDeleteAnswer(payload)) {
        m_session.Link().SendToServer(RecordRequest(m_ownCards.DeletingId(), '2'), kServerPortQuery);
        return;
    }
    OnRecordManageResult(payload);
}

void CPropPageSearch::OnRecordManageResult(const CString& text)
{
    // Whatever the answer, the group action that asked for quiet is over; the flag is
    // cleared before any box, so an answer arriving meanwhile is not quiet by mistake.
    const bool quiet = m_ownCards.TakeQuietDelete();
    std::weak_ptr<void> alive = LifeToken();
    CString code = text.GetLength() > 1 ? text.Left(1) : text;
    CString psId = text.GetLength() > 1 ? text.Mid(1) : CString();

    if (code == "0" || code == "1") {
        ShowRecordBox(m_hWnd, code == "0" ? "恭喜，该信息已增加到排行榜。" : "恭喜，该信息已从排行榜清除。");
    } else if (code == "2" && psId.Left(1) == "a") {
        if (psId == m_selected.Card().psId && m_ownCards.ManagerPort() != 0) {
            UINT port = m_ownCards.TakeManagerPort();
            m_session.Link().Send(kCodeTrellowenDelRecOk, port, Member().ownIp);
        } else if (!quiet) {
            ShowRecordBox(m_hWnd, "提示：删除、撤消成功。");
        }
        if (!alive.expired())
            RepeatQuery();
        return;
    } else if (code == "2") {
        if (psId.Find(Member().id) < 0) {
            ShowRecordBox(m_hWnd, "提示：删除、撤消成功。");
        } else {
            int slot = m_ownCards.SlotOf(psId);
            if (slot < 0) {
                MessageBoxOnce(kCodeUserRecordManOk, m_hWnd, "记录不存在,提交失败！可能是ps_data.ini error", "删除",
                               MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            m_ownCards.EmptySlot(slot);
            WriteCardSlots(slot);
            if (!quiet)
                ShowRecordBox(m_hWnd, "提示：删除、撤消成功。");
        }
    }
    if (!quiet && !alive.expired())
        RepeatQuery();
}

void CPropPageSearch::OnMenuSetRanking()
{
    RequestRankingOn();
}

void CPropPageSearch::OnMenuClearRanking()
{
    RequestRankingOff();
}

void CPropPageSearch::OnMenuDeleteRecord()
{
    DeleteSelectedRecord();
}

void CPropPageSearch::OnMenuWithdrawApplication()
{
    DeleteSelectedRecord();
}
