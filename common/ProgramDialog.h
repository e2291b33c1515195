// The main window of a small program that speaks with the hub: the program's icon and the
// one datagram socket the window owns.
#pragma once

#include "afxdlg.h"
#include "dgramSocket.h"

class CProgramDialog : public CDialog, public CSocketOwner {
public:
    // Releases the socket if closing did not.
    ~CProgramDialog() override;

    // Opens the window's socket on a port the system chooses.
    void CreateSocket();
    // Closes the window's socket; nothing is read or sent through it after that.
    void ReleaseSocket();

    CDgramSocket* m_pSocket = nullptr;

protected:
    // The window of template nIDTemplate, with the program's icon nIDIcon.
    CProgramDialog(UINT nIDTemplate, CWnd* pParent, UINT nIDIcon);

    HICON m_hIcon = nullptr;
};
