// Presence: going online after the announcement, being signed in elsewhere, answering
// the server's question whether the member is online, and others shown online.
#include "VornasilDlg.h"

#include <cstring>

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

void CVornasilDlg::OnLoginAcknowledged(const CString&, const CString&, UINT port, const CString&)
{
    if (port == kServerPortStore) {
        // The server's port 80 service acknowledged: announce again to its port 83,
        // except after the second acknowledgement.
        m_nLoginAckCount++;
        if (m_nLoginAckCount != 2)
            m_session.Link().SendToServer(kCodeIpaddLoginChange + Member().id, kServerPortQuery, kServerHost);
    } else {
        m_session.SetOnlineText("在线");
        m_session.SetKeepAlive('1');
        m_nLoginState = 2;
        m_page.MarkUserOnline(Member().id, "1", 0);
        SetTrayIcon(IDR_MAINFRAME);
        UpdateData(FALSE);
    }
}

void CVornasilDlg::OnSignedInElsewhere(const CString&, const CString& payload, UINT port, const CString&)
{
    if (port != kServerPortStore || payload != Member().id)
        return;
    m_session.SetKeepAlive('0');
    m_session.SetOnlineText("离线");
    SetTrayIcon(IDI_OFFLINE);
    if (m_nLoginState == 2) {
        // Offline before the box opens: the same notice again while it is open finds
        // the state changed and adds nothing, and the exit below signs nothing out.
        m_nLoginState = 0;
        MessageBoxOnce(kCodeStopMyIpaddChang, m_hWnd, "同ID号用户从其它电脑登入，请退出系统！", "提示信息",
                       MB_ICONINFORMATION);
        // The program may have ended meanwhile (the member left through the tray).
        if (::IsWindow(m_hWnd) && m_session.Link().IsOpen())
            OnCancel();
    }
}

void CVornasilDlg::OnAreYouOnline(const CString&, const CString& payload, UINT port, const CString& address)
{
    // The server asks this for every member it looks at, so the fields are found by
    // their places in the payload and the answer is written once. The target's ID ends at
    // the first mark (none: no target, and all of it is the rest); the asker's at the
    // next; the tail from that mark on, its "~@" kept.
    const int targetEnd = payload.Find(kFieldMark);
    const int restStart = targetEnd < 0 ? 0 : targetEnd + (int)std::strlen(kFieldMark);
    const int askerEnd = payload.Find(kFieldMark, restStart);
    const char* bytes = payload;
    const CString askerId(bytes + restStart, (askerEnd < 0 ? payload.GetLength() : askerEnd) - restStart);
    if (Member().invisible == '1')
        return;
    if (m_page.IsBlacklisted(askerId))
        return;
    m_page.MarkUserOnline(askerId, "1", 0);
    const int targetLength = targetEnd < 0 ? 0 : targetEnd;
    if (targetLength == Member().id.GetLength()
        && payload.str().compare(0, targetLength, Member().id.str()) == 0) {
        m_session.SetOnlineText("在线");
        SetTrayIcon(IDR_MAINFRAME);
        const int tailLength = askerEnd < 0 ? 0 : payload.GetLength() - askerEnd;
        CString answer = kCodeCSIsOnlineTel1;
        answer += Member().id;
        answer += CString(bytes + (askerEnd < 0 ? 0 : askerEnd), tailLength);
        answer += kFieldMark;
        answer += StarDigitOf(Member());
        answer += kFieldMark;
        // The question came from the server's address (the hub let it through only
        // from there): the answer goes back to it.
        m_session.Link().AnswerServer(answer, (int)port, address);
    }
}

void CVornasilDlg::OnShownOnline(const CString&, const CString& payload, UINT, const CString&)
{
    CString userId, level;
    SplitAtFirst(payload, kFieldMark, userId, level);
    // The level is the field before its mark; one that is no number is 0.
    int star = 0;
    int mark = level.Find(kFieldMark);
    ReadDecimal(mark >= 0 ? level.Left(mark) : level, star);
    if (m_bInitialised == 1)
        m_page.MarkUserOnline(userId, "Online", star);
}
