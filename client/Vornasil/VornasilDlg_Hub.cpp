// The hub's receive dispatch: every datagram that reaches UDP port 80 is read here, its
// route found by its code, its sender checked against the route's rule, and the route's
// handler run, on this window or on the workspace page. The hub's own codes are here too:
// the file-transfer tunnel, the card publisher's hand-over and the card notes' answer.
#include "VornasilDlg.h"

#include <cstring>

#include "CommandDatagram.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnProgramMemo.h"
#include "OwnUser.h"
#include "Routes.h"
#include "SenderRules.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxsock.h"
#include "afxtime.h"

namespace {

// The hub's looks at the kernel's socket table for its memory of the member's programs.
const COwnProgramMemo::LookUp& OwnProgramLookUp()
{
    static const COwnProgramMemo::LookUp lookUp{
        [](const CString& address, UINT port) {
            COwnProgramMemo::Finding found;
            found.own = IsOwnUserProgram(address, port, &found.socket) != FALSE;
            return found;
        },
        [](const CString& address, UINT port, ULONGLONG socket) {
            return IsSameProgramSocket(address, port, socket) != FALSE;
        }};
    return lookUp;
}

} // namespace

const SenderFacts& CVornasilDlg::HubSenderFacts()
{
    // Made once; only the member's ID and address change, at sign-in.
    if (!m_senderFacts.isServer) {
        m_senderFacts.isOwnProgram = [this](const CString& address, UINT port) {
            return IsOwnProgramSender(address, port);
        };
        m_senderFacts.isServer = [](const CString& address) { return IsServerAddress(address) != FALSE; };
    }
    if (m_senderFacts.ownId != Member().id)
        m_senderFacts.ownId = Member().id;
    if (m_senderFacts.ownAddress != Member().ownIp)
        m_senderFacts.ownAddress = Member().ownIp;
    return m_senderFacts;
}

bool CVornasilDlg::IsOwnProgramSender(const CString& address, UINT port)
{
    return m_ownPrograms.IsOwnProgram(address, port, GetTickCount(), OwnProgramLookUp());
}

void CVornasilDlg::RenewOwnPrograms()
{
    m_ownPrograms.Renew(GetTickCount(), OwnProgramLookUp());
}

bool CVornasilDlg::LocalPortHeld(int port) const
{
    if (port <= 0)
        return false;
    // Where the hub sends the program's datagrams.
    return IsLocalPortHeld(Member().ownIp, (UINT)port) != FALSE;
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
    const Route* route = FindRoute(code);
    // A datagram from a sender that may not send its code is dropped like an unknown one,
    // before any handler reads it.
    if (route && !SenderAllowed(route->rule, payload, address, port, HubSenderFacts()))
        return;
    RunRoute(route, code, payload, port, address);
}

void CVornasilDlg::RunRoute(const Route* route, const CString& code, const CString& payload, UINT port,
                            const CString& address)
{
    if (!route)
        return;
    if (route->onWindow)
        route->onWindow(*this, code, payload, port, address);
    else
        m_page.DispatchDatagram(code, payload, port, address);
}

void CVornasilDlg::RelayFileEnvelope(const CString& code, const CString& payload, UINT, const CString&)
{
    // A file program's envelope goes on to the server for the peer.
    m_session.Link().RelayToServer(code + payload, kServerPortQuery);
}

void CVornasilDlg::PassFileAnswer(const CString& code, const CString& payload, UINT, const CString&)
{
    // The sender rules made sure the first field is this member's ID. What follows it
    // goes on as it stands, a block for every datagram of a transfer: sent from the
    // payload itself rather than from a copy.
    int mark = payload.Find(kFieldMark);
    if (mark < 0)
        return;
    const int inner = mark + (int)std::strlen(kFieldMark);
    if (CDgramSocket* socket = m_session.Link().Socket())
        socket->SendTo((const char*)payload + inner, payload.GetLength() - inner,
                       code == kCodeFileCommandDataOk ? 91 : 90, Member().ownIp);
}

void CVornasilDlg::OnPublisherHandOver(const CString&, const CString& payload, UINT port, const CString& address)
{
    if (!payload.IsEmpty() && payload == Member().id) {
        m_page.ArmButtonHover();
        m_session.Link().Send(kCodeWpsGetDataInitOk + Member().handOver, port, address);
    }
}

void CVornasilDlg::OnNotesCardRecoded(const CString&, const CString& payload, UINT, const CString&)
{
    m_session.Link().SendToServer(kCodeVrmEditPsIDNeiC + payload, kServerPortQuery, kServerHost);
}
