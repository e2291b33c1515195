// The main client's one way to the service's server, and the service's fixed names:
// the server's host, the host of its web pages and the words no datagram may carry.
#pragma once

#include "ServiceHost.h"
#include "afxstr.h"
#include "afxtypes.h"

// The server's two ports: 80 for publishing, storing and announcing; 83 for queries,
// relays, re-announcements and polls.
constexpr int kServerPortStore = 80;
constexpr int kServerPortQuery = 83;

class CDgramSocket;

// The member's datagram socket and what goes through it: the sign-in window's socket,
// then the main window's. The link owns the socket it holds.
class ServerLink {
public:
    ServerLink() = default;
    ~ServerLink();
    ServerLink(ServerLink&& other) noexcept : m_pSocket(other.m_pSocket) { other.m_pSocket = nullptr; }
    ServerLink& operator=(ServerLink&& other) noexcept;
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Takes socket as the link's (a socket it held before is deleted).
    void Attach(CDgramSocket* socket);
    // Deletes the socket; nothing goes out any more until another is attached.
    void Close();
    CDgramSocket* Socket() const { return m_pSocket; }
    bool IsOpen() const { return m_pSocket != nullptr; }

    // Sends a whole command datagram to port at address; false when there is no socket or
    // it would not go.
    bool Send(const CString& text, UINT port, const CString& address) const;
    // Sends a whole command datagram to the server's host on port; true when it went. A
    // text holding a banned word is dropped silently, and so is everything while there is
    // no socket. host is not used: every datagram goes to the server's host.
    bool SendToServer(const CString& text, int port, const CString& host = kServerHost) const;
    // The same for a datagram of length bytes that lies inside another (a chat window's
    // envelope), sent from where it lies rather than from a copy.
    bool SendToServer(const char* datagram, int length, int port) const;
    // Sends an answer to a question the server asked back to serverAddress, the address
    // the question came from, which the hub's sender check has just found to be the
    // server's: the same datagram SendToServer sends there, without looking the server's
    // name up again for every answer. True when it went.
    bool AnswerServer(const CString& text, int port, const CString& serverAddress) const;
    // Passes a datagram the hub relays for a file transfer on to the server as it is: its
    // bytes are file data, not the member's text, so no word is looked for in them.
    bool RelayToServer(const CString& datagram, int port) const;
    bool RelayToServer(const char* datagram, int length, int port) const;
    // Stores the member's own data on the server (his friend and group lists): it is kept
    // for him, not published, so no word is looked for in it, and a name a peer chose can
    // never stop his lists from being saved. True when it went.
    bool StoreOnServer(const CString& datagram, int port) const;
    // What the member is told when datagram, a save or publication of his, did not go to
    // the server: that it holds a banned word, or that the network would not take it.
    // Empty when there is no socket: then nothing goes at all, and he was told when it
    // could not be made.
    CString NotSentText(const CString& datagram) const;

private:
    CDgramSocket* m_pSocket = nullptr;
};

// What the member is told when a publication of his is refused because he is offline:
// the datagram would go nowhere.
inline constexpr const char* kOfflineNotSentText =
    "离线状态,提交失败！\r\n\r\n可能是网络不通，或系统有问题\r\n\r\n请确认系统为在线状态时，重新提交！";

// True when text holds one of the banned words.
BOOL HoldsBannedWord(const CString& text);

// What the member is told when datagram, a save or publication of his, did not go to the
// server: that it holds a banned word, or that the network would not take it. Empty when
// there is no socket: then nothing goes at all, and he was told when it could not be made.
CString NotSentText(const CString& datagram);

// The address the server's host resolves to (looked up again every few seconds); empty
// when it does not resolve.
CString ServerAddress();

// True when address is the one the server's host resolves to.
BOOL IsServerAddress(const CString& address);

// The web address of a page of the service's site ("/zub_help" and the like).
CString ServicePage(const char* path);
