// Presence: going online after the announcement, being signed in elsewhere, answering
// the server's question whether the member is online, and others shown online.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "Presence.h"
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
    // The server asks this for every member it looks at: the check is read where it lies
    // and the answer written once.
    const OnlineCheckView check = PeekOnlineCheck(payload.str());
    const CString askerId(check.askerId.data(), (int)check.askerId.size());
    if (Member().invisible == '1')
        return;
    if (m_page.IsBlacklisted(askerId))
        return;
    m_page.MarkUserOnline(askerId, "1", 0);
    if (check.targetId == std::string_view(Member().id.str())) {
        m_session.SetOnlineText("在线");
        SetTrayIcon(IDR_MAINFRAME);
        // The question came from the server's address (the hub let it through only
        // from there): the answer goes back to it.
        const CString answer = kCodeCSIsOnlineTel1 + FormatOnlineAnswer(Member().id, check, StarDigitOf(Member()));
        m_session.Link().AnswerServer(answer, (int)port, address);
    }
}

void CVornasilDlg::OnShownOnline(const CString&, const CString& payload, UINT, const CString&)
{
    const OnlineNotice notice = ParseOnlineNotice(payload);
    if (m_bInitialised == 1)
        m_page.MarkUserOnline(notice.memberId, "Online", notice.star);
}
