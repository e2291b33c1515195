// The datagram socket that every networked program carries, and the routine by which
// an owner window opens it.
#pragma once

#include <functional>

#include "afxsock.h"
#include "afxtypes.h"

// A window that handles the datagrams of a CDgramSocket.
class CSocketOwner {
public:
    virtual ~CSocketOwner() = default;
    // Reads the waiting datagram from the program's socket and handles it.
    virtual void OnSocketReceive() = 0;
};

// Owner kinds: which of the two owner pointers receives the read notifications.
enum : int {
    kSocketOwnerMain = 0,  // the program's main window
    kSocketOwnerLogin = 1, // the main client's sign-in window
};

// A datagram socket that hands each read notification to its owner window; it reads
// nothing itself.
class CDgramSocket : public CAsyncSocket {
public:
    CDgramSocket() = default;
    // Closes the socket.
    ~CDgramSocket() override;

    // Makes pDlg the owner, as the main window (kind 0).
    void SetMainDlg(CSocketOwner* pDlg);
    // Makes pDlg the owner, as the sign-in window (kind 1).
    void SetLoginDlg(CSocketOwner* pDlg);

    // Calls the owner of the current kind (the kind decides, not which pointers are
    // set), then the base class's handler with the same error code.
    void OnReceive(int nErrorCode) override;

    CSocketOwner* m_pMainDlg = nullptr;
    CSocketOwner* m_pLoginDlg = nullptr;
    // No owner until one is attached: a kind that calls nobody.
    int m_nOwnerKind = -1;
};

// Opens an owner window's socket: initialises socket support, puts a new CDgramSocket
// into rpSocket, attaches pHandler as the owner of nOwnerKind and binds the datagram
// socket to nPort on every local address. On failure shows the error box owned by
// hOwner, with the icon nFailureIcon, and leaves no socket (rpSocket null after a failed
// bind). A failed bind runs onBindFailed, when given, before its box opens, so that
// what must not wait for the member's answer is done first. Returns rpSocket.
CDgramSocket* CreateDgramSocket(HWND hOwner, CSocketOwner* pHandler, UINT nPort, int nOwnerKind,
                                CDgramSocket*& rpSocket, UINT nFailureIcon = MB_ICONERROR,
                                const std::function<void()>& onBindFailed = nullptr);
