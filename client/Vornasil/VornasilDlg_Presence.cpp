// Presence: going online after the announcement, being signed in elsewhere, answering
// the server's question whether the member is online, and others shown online.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

BOOL CVornasilDlg::HandlePresenceDatagram(const CString& code, const CString& payload, UINT port,
                                          const CString& address)
{
    (void)address;
    if (code == kCodeIpaddLoginChangOk) {
        if (port == kServerPortStore) {
            // The server's port 80 service acknowledged: announce again to its port 83,
            // except after the second acknowledgement.
            m_nLoginAckCount++;
            if (m_nLoginAckCount != 2)
                SendToServer(kCodeIpaddLoginChange + g_ownUser.id, kServerPortQuery, kServerHost);
        } else {
            g_ownUser.onlineText = "在线";
            g_ownUser.keepAliveOn = '1';
            m_nLoginState = 2;
            m_page.MarkUserOnline(g_ownUser.id, "1", 0);
            SetTrayIcon(IDR_MAINFRAME);
            UpdateData(FALSE);
        }
        return TRUE;
    }

    if (code == kCodeStopMyIpaddChang) {
        if (port != kServerPortStore || payload != g_ownUser.id)
            return TRUE;
        g_ownUser.keepAliveOn = '0';
        g_ownUser.onlineText = "离线";
        SetTrayIcon(IDI_OFFLINE);
        if (m_nLoginState == 2) {
            // Offline before the box opens: the same notice again while it is open finds
            // the state changed and adds nothing, and the exit below signs nothing out.
            m_nLoginState = 0;
            MessageBoxOnce(kCodeStopMyIpaddChang, m_hWnd, "同ID号用户从其它电脑登入，请退出系统！", "提示信息",
                           MB_ICONINFORMATION);
            // The program may have ended meanwhile (the member left through the tray).
            if (::IsWindow(m_hWnd) && g_pSocket)
                OnCancel();
        }
        return TRUE;
    }

    if (code == kCodeAreYouOnlineUID1) {
        CString targetId, rest, askerId, tail;
        SplitAtFirst(payload, kFieldMark, targetId, rest);
        // The tail keeps the "~@" that ends the asker's ID.
        int at = rest.Find(kFieldMark);
        askerId = at < 0 ? rest : rest.Left(at);
        tail = at < 0 ? CString() : rest.Mid(at);
        if (g_ownUser.invisible == '1')
            return TRUE;
        if (m_page.IsBlacklisted(askerId))
            return TRUE;
        m_page.MarkUserOnline(askerId, "1", 0);
        if (targetId == g_ownUser.id) {
            g_ownUser.onlineText = "在线";
            SetTrayIcon(IDR_MAINFRAME);
            SendToServer(kCodeCSIsOnlineTel1 + targetId + tail + kFieldMark + StarDigitOf(g_ownUser) + kFieldMark,
                         (int)port, kServerHost);
        }
        return TRUE;
    }

    if (code == kCodeHeIsOnlineOkID) {
        CString userId, level;
        SplitAtFirst(payload, kFieldMark, userId, level);
        // The level is the field before its mark; one that is no number is 0.
        int star = 0;
        int mark = level.Find(kFieldMark);
        ReadDecimal(mark >= 0 ? level.Left(mark) : level, star);
        if (m_bInitialised == 1)
            m_page.MarkUserOnline(userId, "Online", star);
        return TRUE;
    }
    return FALSE;
}
