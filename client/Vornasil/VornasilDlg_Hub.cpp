// The hub's receive dispatch: every datagram that reaches UDP port 80 is read here, its
// route found by its code, its sender checked against the route's rule, and the route's
// handler run, on this window or on the workspace page. The hub's own codes are here too:
// the file-transfer tunnel, the card publisher's hand-over and the card notes' answer.
#include "VornasilDlg.h"

#include <string_view>

#include "CommandDatagram.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnUser.h"
#include "RelayEnvelope.h"
#include "Routes.h"
#include "SenderRules.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxsock.h"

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
    // Asked afresh for every datagram, after it was read: a port a program let go a moment
    // ago may be another user's now, and another user's socket at the port on any address
    // may have sent it.
    return IsOwnUserProgram(address, port) != FALSE;
}

bool CVornasilDlg::LocalPortHeld(int port) const
{
    if (port <= 0)
        return false;
    // Where the hub sends the program's datagrams: they must reach the member's program,
    // not whoever bound the port after it.
    return IsOwnPortHeld(Member().ownIp, (UINT)port) != FALSE;
}

void CVornasilDlg::OnSocketReceive()
{
    CDgramSocket* socket = m_session.Link().Socket();
    if (!socket)
        return;
    char datagram[kDatagramBufferSize];
    CString address;
    UINT port = 0;
    const int length = socket->ReceiveFrom(datagram, kDatagramBufferSize, address, port);
    if (length == SOCKET_ERROR || length < kCommandCodeLength)
        return;
    const Route* route = FindRoute(std::string_view(datagram, kCommandCodeLength));
    if (route && route->onBytes) {
        // A tunnel's datagram, taken whole: checked and relayed from where it was read, a
        // block of a file with every one, never copied into strings.
        const std::string_view payload(datagram + kCommandCodeLength, (size_t)(length - kCommandCodeLength));
        if (SenderAllowed(route->rule, payload, address, port, HubSenderFacts()))
            RunBytesRoute(route, datagram, length, port, address);
        return;
    }
    CommandDatagram got;
    if (!CommandDatagram::Parse(datagram, length, got))
        return;
    DispatchDatagram(route, got.code, got.payload, port, address);
}

void CVornasilDlg::DispatchDatagram(const Route* route, const CString& code, const CString& payload, UINT port,
                                    const CString& address)
{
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
    else if (route->onPage)
        route->onPage(m_page, code, payload, port, address);
}

void CVornasilDlg::RunBytesRoute(const Route* route, const char* datagram, int length, UINT port,
                                 const CString& address)
{
    route->onBytes(*this, datagram, length, port, address);
}

void CVornasilDlg::RelayFileEnvelope(const char* datagram, int length, UINT, const CString&)
{
    // A file program's envelope goes on to the server for the peer, as it came.
    m_session.Link().RelayToServer(datagram, length, kServerPortQuery);
}

void CVornasilDlg::PassFileAnswer(const char* datagram, int length, UINT, const CString&)
{
    // The sender rules made sure the first field is this member's ID. What follows it
    // goes on as it stands, a block for every datagram of a transfer.
    RelayEnvelopeView envelope;
    if (!PeekRelayEnvelope(std::string_view(datagram, (size_t)length), envelope))
        return;
    const bool toReceiver = envelope.code == kCodeFileCommandDataOk;
    if (CDgramSocket* socket = m_session.Link().Socket())
        socket->SendTo(envelope.inner.data(), (int)envelope.inner.size(), toReceiver ? 91 : 90, Member().ownIp);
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
