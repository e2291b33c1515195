// The hub's receive dispatch: every datagram that reaches UDP port 80 is read here,
// checked against its sender, and routed to the hub's own codes, the hub handlers in
// their fixed order, or the workspace page.
#include "VornasilDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnProgramMemo.h"
#include "OwnUser.h"
#include "SenderRules.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxsock.h"
#include "afxtime.h"

namespace {

// What the sender rules need to know of this machine and the member now.
SenderFacts HubSenderFacts(const CString& ownId, COwnProgramMemo& ownPrograms)
{
    SenderFacts facts;
    facts.ownId = ownId;
    facts.isOwnProgram = [&ownPrograms](const CString& address, UINT port) {
        return ownPrograms.IsOwnProgram(address, port, GetTickCount(), [](const CString& a, UINT p) {
            return IsOwnUserProgram(a, p) != FALSE;
        });
    };
    facts.isServer = [](const CString& address) { return IsServerAddress(address) != FALSE; };
    return facts;
}

} // namespace

bool CVornasilDlg::LocalPortHeld(int port) const
{
    if (port <= 0)
        return false;
    // The port cannot be bound while a program holds it; one that ended, however it
    // ended, has let it go.
    CAsyncSocket probe;
    if (!probe.Create((UINT)port, SOCK_DGRAM, 0, Member().ownIp.IsEmpty() ? nullptr : (LPCTSTR)Member().ownIp))
        return true;
    probe.Close();
    return false;
}

void CVornasilDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_session.Link().Socket(), got))
        return;
    DispatchDatagram(got.code, got.payload, got.port, got.address);
}

void CVornasilDlg::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    // A datagram from a sender that may not send its code is dropped like an unknown one,
    // before any handler reads it.
    if (!SenderAllowed(code, payload, address, port, HubSenderFacts(Member().id, m_ownPrograms)))
        return;

    // A file program's envelope goes on to the server for the peer.
    if (code == kCodeFileCommandData || code == kCodeReceiveFileComm) {
        m_session.Link().RelayToServer(code + payload, kServerPortQuery);
        return;
    }
    if (code == kCodeFileCommandDataOk || code == kCodeReceiveFileCommOk) {
        // The sender rules made sure the first field is this member's ID.
        CString memberId, inner;
        if (!SplitAtFirst(payload, kFieldMark, memberId, inner))
            return;
        m_session.Link().Send(inner, code == kCodeFileCommandDataOk ? 91 : 90, Member().ownIp);
        return;
    }

    if (HandleMorvekWindowDatagram(code, payload, port, address))
        return;
    if (HandleAccountQueryDatagram(code, payload, port, address))
        return;
    if (HandleChatWindowDatagram(code, payload, port, address))
        return;
    if (HandlePresenceDatagram(code, payload, port, address))
        return;
    if (HandleChatDatagram(code, payload, port, address))
        return;
    if (HandleProfileDatagram(code, payload, port, address))
        return;

    if (code == kCodeWpsGetDataInit) {
        if (!payload.IsEmpty() && payload == Member().id) {
            m_page.ArmButtonHover();
            m_session.Link().Send(kCodeWpsGetDataInitOk + Member().handOver, port, address);
        }
        return;
    }
    if (code == kCodeVrmEditPsIDNeiok1) {
        m_session.Link().SendToServer(kCodeVrmEditPsIDNeiC + payload, kServerPortQuery, kServerHost);
        return;
    }

    PassToPage(code, payload, port, address);
}

void CVornasilDlg::PassToPage(const CString& code, const CString& payload, UINT port, const CString& address)
{
    m_page.DispatchDatagram(code, payload, port, address);
}
