// The hub's receive dispatch: every datagram that reaches UDP port 80 is read here,
// checked against its sender, and routed to the hub's own codes, the hub handlers in
// their fixed order, or the workspace page.
#include "VornasilDlg.h"

#include <cstring>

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

// The sockets of the machine's programs that the socket table last found to be the
// member's own.
COwnProgramMemo g_ownPrograms;

// What the sender rules need to know of this machine and the member now.
SenderFacts HubSenderFacts()
{
    SenderFacts facts;
    facts.ownId = g_ownUser.id;
    facts.isOwnProgram = [](const CString& address, UINT port) {
        return g_ownPrograms.IsOwnProgram(address, port, GetTickCount(), [](const CString& a, UINT p) {
            return IsOwnUserProgram(a, p) != FALSE;
        });
    };
    facts.isServer = [](const CString& address) { return IsServerAddress(address) != FALSE; };
    return facts;
}

} // namespace

bool CVornasilDlg::LocalPortHeld(int port)
{
    if (port <= 0)
        return false;
    // The port cannot be bound while a program holds it; one that ended, however it
    // ended, has let it go.
    CAsyncSocket probe;
    if (!probe.Create((UINT)port, SOCK_DGRAM, 0, g_ownUser.ownIp.IsEmpty() ? nullptr : (LPCTSTR)g_ownUser.ownIp))
        return true;
    probe.Close();
    return false;
}

void CVornasilDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(g_pSocket, got))
        return;
    DispatchDatagram(got.code, got.payload, got.port, got.address);
}

void CVornasilDlg::DispatchDatagram(const CString& code, const CString& payload, UINT port, const CString& address)
{
    // A datagram from a sender that may not send its code is dropped like an unknown one,
    // before any handler reads it.
    if (!SenderAllowed(code, payload, address, port, HubSenderFacts()))
        return;

    // A file program's envelope goes on to the server for the peer.
    if (code == kCodeFileCommandData || code == kCodeReceiveFileComm) {
        RelayToServer(code + payload, kServerPortQuery);
        return;
    }
    if (code == kCodeFileCommandDataOk || code == kCodeReceiveFileCommOk) {
        // The sender rules made sure the first field is this member's ID. What follows it
        // goes on as it stands, a block for every datagram of a transfer: sent from the
        // payload itself rather than from a copy.
        int mark = payload.Find(kFieldMark);
        if (mark < 0)
            return;
        const int inner = mark + (int)std::strlen(kFieldMark);
        if (g_pSocket)
            g_pSocket->SendTo((const char*)payload + inner, payload.GetLength() - inner,
                              code == kCodeFileCommandDataOk ? 91 : 90, g_ownUser.ownIp);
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
        if (!payload.IsEmpty() && payload == g_ownUser.id) {
            g_bButtonHoverArmed = 1;
            if (g_pSocket)
                SendText(*g_pSocket, kCodeWpsGetDataInitOk + g_ownUser.handOver, port, address);
        }
        return;
    }
    if (code == kCodeVrmEditPsIDNeiok1) {
        SendToServer(kCodeVrmEditPsIDNeiC + payload, kServerPortQuery, kServerHost);
        return;
    }

    PassToPage(code, payload, port, address);
}

void CVornasilDlg::PassToPage(const CString& code, const CString& payload, UINT port, const CString& address)
{
    m_page.DispatchDatagram(code, payload, port, address);
}
