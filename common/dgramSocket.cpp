// The datagram socket of the programs.
#include "dgramSocket.h"

#include "afxmsgbox.h"

CDgramSocket::~CDgramSocket() = default;

void CDgramSocket::SetMainDlg(CSocketOwner* pDlg)
{
    m_pMainDlg = pDlg;
    // Each setter overwrites the kind, so the last call decides; the other pointer keeps its old
    // value but is no longer called.
    m_nOwnerKind = kSocketOwnerMain;
}

void CDgramSocket::SetLoginDlg(CSocketOwner* pDlg)
{
    m_pLoginDlg = pDlg;
    m_nOwnerKind = kSocketOwnerLogin;
}

void CDgramSocket::OnReceive(int nErrorCode)
{
    // The token is taken before the owner is called, because the owner's handler may destroy this
    // socket, after which no member may be touched.
    std::weak_ptr<void> alive = LifeToken();
    if (m_nOwnerKind == kSocketOwnerMain) {
        if (m_pMainDlg)
            m_pMainDlg->OnSocketReceive();
    } else if (m_nOwnerKind == kSocketOwnerLogin) {
        if (m_pLoginDlg)
            m_pLoginDlg->OnSocketReceive();
    }
    // The sign-in window destroys its socket from inside its handler when it closes.
    if (alive.expired())
        return;
    // This line is reached only while the socket still lives.
    CAsyncSocket::OnReceive(nErrorCode);
}

CDgramSocket* CreateDgramSocket(HWND hOwner, CSocketOwner* pHandler, UINT nPort, int nOwnerKind,
                                CDgramSocket*& rpSocket, UINT nFailureIcon,
                                const std::function<void()>& onBindFailed)
{
    if (!AfxSocketInit()) {
        MessageBox(hOwner, "Port Socket initial failed!1", "Receive", nFailureIcon);
        return nullptr;
    }
    // The caller owns the new socket through rpSocket, which is set before the bind so that it
    // points at the socket even while the bind is being tried.
    rpSocket = new CDgramSocket;
    if (nOwnerKind == kSocketOwnerLogin)
        rpSocket->SetLoginDlg(pHandler);
    else
        rpSocket->SetMainDlg(pHandler);
    if (!rpSocket->Create(nPort, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        // The socket is deleted and rpSocket cleared before onBindFailed runs, so the callback
        // never sees a dangling pointer.
        delete rpSocket;
        rpSocket = nullptr;
        if (onBindFailed)
            onBindFailed();
        MessageBox(hOwner, "套接字创建失败", "socket", nFailureIcon);
        return nullptr;
    }
    return rpSocket;
}
