// Sockets: the asynchronous datagram socket of the programs, its read notification on
// the event loop, and the few Windows-sockets helpers the programs call by name.
//
// A source that also includes the system's socket headers must include them first:
// the system defines SOCK_DGRAM and the message flags itself, with the same values.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "afxstr.h"
#include "afxtypes.h"

typedef UINT_PTR SOCKET;

#define INVALID_SOCKET ((SOCKET)(~(SOCKET)0))
#define SOCKET_ERROR (-1)

#ifndef SOCK_STREAM
#define SOCK_STREAM 1
#endif
#ifndef SOCK_DGRAM
#define SOCK_DGRAM 2
#endif
#ifndef MSG_OOB
#define MSG_OOB 0x1
#endif
#ifndef MSG_PEEK
#define MSG_PEEK 0x2
#endif

// Notification events asked for at Create.
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

// Error codes, as GetLastError/WSAGetLastError report them.
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAESOCKTNOSUPPORT 10044
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENOBUFS 10055
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001

#define MAKEWORD(a, b) ((WORD)(((BYTE)((UINT_PTR)(a) & 0xff)) | ((WORD)((BYTE)((UINT_PTR)(b) & 0xff))) << 8))
#define LOBYTE(w) ((BYTE)(((UINT_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((UINT_PTR)(w)) >> 8) & 0xff))

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[257] = {};
    char szSystemStatus[129] = {};
    unsigned short iMaxSockets = 0;
    unsigned short iMaxUdpDg = 0;
};
typedef WSADATA* LPWSADATA;

// Starts the sockets library: grants the version asked for up to 2.2 (2.2 above it);
// 0 on success.
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
// Releases one start of the sockets library; SOCKET_ERROR when none is left.
int WSACleanup();
// The error of the last failed socket call of this thread (the thread's last-error code).
int WSAGetLastError();
// Sets the error that WSAGetLastError reports.
void WSASetLastError(int nError);

// Initialises the framework's socket support; FALSE only when a test made it fail.
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);

class CAsyncSocket;
namespace platform {
bool InjectDatagram(CAsyncSocket* socket, const void* data, int length, const char* fromAddress, UINT fromPort);

// What a socket's request and answer exchange with its peer did (see CAsyncSocket).
struct SocketExchangeCounts {
    bool inExchange = false; // its peer's next datagram is waited for after an answer
    int waits = 0;           // waits for the peer's next datagram
    int timedOut = 0;        // ... of them that timed out
};
SocketExchangeCounts ExchangeCounts(const CAsyncSocket* socket);
} // namespace platform

// A nonblocking socket whose events arrive as calls of its virtual handlers on the
// user-interface thread's event loop. Only datagram sockets are supported.
//
// Read notifications follow the Windows rule: after OnReceive is called, no further
// OnReceive comes until the program calls ReceiveFrom or Receive; if data is still
// waiting after that call, OnReceive comes again. When the call was made inside OnReceive,
// the next OnReceive follows at once, in the same turn of the event loop (a few datagrams a
// turn, so timers and windows keep theirs); otherwise it comes from the event loop.
// A socket whose program answers each datagram in its OnReceive, to a peer in another
// process that answers back at once, waits briefly after the handler for that peer's next
// datagram and hands it on in the same turn too, within the same limits.
class CAsyncSocket {
public:
    CAsyncSocket();
    // Closes the socket.
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Makes the socket and binds it to nSocketPort (0: any) on the address named by
    // VORNASIL_ADDRESS when set, else lpszSocketAddress, else every local address.
    // FALSE on failure (a taken port fails: the address is not shared).
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM,
                long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCTSTR lpszSocketAddress = nullptr);
    // Closes the socket; events stop at once.
    virtual void Close();

    // Sends one datagram to a dotted address or a host name; bytes sent or SOCKET_ERROR.
    int SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCTSTR lpszHostAddress = nullptr, int nFlags = 0);
    // Sends count datagrams, in their order, to one address in one system call: a program
    // there that the first one wakes finds the others already waiting, where with one call
    // each it may run before they are sent and sleep again. Each goes or fails as SendTo's
    // would; how many went, or SOCKET_ERROR when none did.
    int SendEachTo(const void* const* lpBufs, const int* nBufLens, int count, UINT nHostPort, LPCTSTR lpszHostAddress);
    // Reads one datagram with its sender's dotted address and port; bytes read or
    // SOCKET_ERROR (WSAEWOULDBLOCK: nothing waiting; WSAEMSGSIZE: the datagram was longer
    // than nBufLen and has been dropped).
    int ReceiveFrom(void* lpBuf, int nBufLen, CString& rSocketAddress, UINT& rSocketPort, int nFlags = 0);
    // Reads one datagram without its sender, under the same rules as ReceiveFrom.
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    // The local dotted address and port the socket is bound to.
    BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);

    // The error of the last failed call on any socket of this thread.
    static int GetLastError() { return WSAGetLastError(); }

    // Called when a datagram is waiting (see the class comment); does nothing itself.
    virtual void OnReceive(int nErrorCode);
    // Called once when the socket becomes writable and again after a send that would block.
    virtual void OnSend(int nErrorCode);

    operator SOCKET() const { return m_hSocket; }

    // The system's handle of the socket; INVALID_SOCKET when there is none.
    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    // A token that expires when this object is destroyed: a handler that may destroy
    // its own socket checks it before touching the object again.
    std::weak_ptr<void> LifeToken() const { return m_life; }

private:
    struct Impl;
    friend struct Impl;
    friend bool platform::InjectDatagram(CAsyncSocket*, const void*, int, const char*, UINT);
    friend platform::SocketExchangeCounts platform::ExchangeCounts(const CAsyncSocket*);
    std::unique_ptr<Impl> m_impl;
    std::shared_ptr<void> m_life;
};

namespace platform {

// Makes AfxSocketInit fail (tests of the programs' failure paths).
void SetSocketInitFails(bool fails);

// Calls observer from every run of the base CAsyncSocket::OnReceive, with the socket
// and the error code (tests of classes that must pass the notification on); an empty
// function removes it.
void SetBaseReceiveObserver(std::function<void(CAsyncSocket*, int)> observer);

// Hands a datagram to an open socket as if it had arrived from fromAddress:fromPort and
// calls its OnReceive at once: the next receive call on it returns these bytes (a buffer
// too small for them fails as a truncated datagram does). For fuzzing a program's receive
// path without the network; false when the socket is not open.
bool InjectDatagram(CAsyncSocket* socket, const void* data, int length, const char* fromAddress, UINT fromPort);

// While on, every send of every socket reports success and sends nothing (fuzzing, where
// a program answers what it is fed).
void SetSendsSwallowed(bool swallowed);

// While on, a name that only the system's resolver could answer does not resolve, and the
// resolver is never asked (fuzzing, where host names come from the input and no lookup may
// leave the machine or wait on the network). Dotted text, VORNASIL_HOSTS and the own host
// name under VORNASIL_ADDRESS resolve as always.
void SetSystemResolverClosed(bool closed);

// Resolves a host to dotted IPv4 text: names listed in VORNASIL_HOSTS
// ("name=address,name=address", names without regard to case) first, then the local
// host name when VORNASIL_ADDRESS is set (to that address), then dotted text, then the
// system's resolver. false when the host does not resolve.
bool ResolveHost(const char* name, CString& dotted);

// The machine's host name; empty when it cannot be read.
CString LocalHostName();

// The first IPv4 address of a host as dotted text, under the rules of ResolveHost:
// 0 when resolved, -1 when not (out is then left as it was).
int LookUpHostAddress(const char* name, CString& out);

// Resolves a host like ResolveHost, but waits on the system's resolver at most waitMs,
// and only for a name it has never answered: its answers are kept and looked up again
// every few seconds on a thread of their own, so a caller on the user-interface thread
// gets the last answer at once. Names of VORNASIL_HOSTS and dotted text are answered
// as ResolveHost answers them, without the resolver. false when the host does not
// resolve (or its first answer is still awaited).
bool ResolveHostCached(const char* name, CString& dotted, int waitMs = 0);

// This machine's own address as dotted text: the one its programs and its peers see.
// VORNASIL_ADDRESS when set. Otherwise the address the system sends from towards host
// (resolved through ResolveHostCached, waiting at most waitMs; no datagram is sent);
// when host does not resolve, the first address of an interface that is up, other than
// loopback, else 127.0.0.1. Never the host name's entry in the hosts file, which on
// many systems is an address no datagram leaves from.
CString OwnAddressTowards(const char* host, int waitMs);

// True when a datagram from dotted came from a program of this machine. With
// VORNASIL_ADDRESS set, only that address is (tests simulate several machines on the
// loopback addresses of one host); otherwise every 127.x.y.z and every address of the
// machine's interfaces that are up.
bool IsOwnMachineAddress(const char* dotted);

// Test support: moves the calling thread, and the processes it starts from then on, to a
// machine of its own as far as addresses go: a network with only its loopback interface
// (up, holding all of 127.0.0.0/8), the host name hostName, and hostsText in place of
// the hosts file. Needs root. false, with the system's reason in why, when refused.
bool EnterPrivateMachine(const char* hostName, const std::string& hostsText, std::string& why);

} // namespace platform
