// The main window of a small program that speaks with the hub: the program's icon (shown
// while the window is dragged minimised), its about box on the system menu, and the one
// datagram socket the window owns.
#pragma once

#include "afxdlg.h"
#include "dgramSocket.h"

class CProgramDialog : public CDialog, public CSocketOwner {
public:
    // Releases the socket if closing did not.
    ~CProgramDialog() override;

    // Opens the window's socket on a port the system chooses; a failure's box carries
    // nFailureIcon (the message tools and the card publishers inform, the others stop).
    void CreateSocket(UINT nFailureIcon = MB_ICONERROR);
    // Closes the window's socket; nothing is read or sent through it after that.
    void ReleaseSocket();
    // The window's socket; null before it opened and once it is released.
    CDgramSocket* Socket() const { return m_pSocket; }

protected:
    CDgramSocket* m_pSocket = nullptr;

    // The window of template nIDTemplate, with the program's icon nIDIcon and the about
    // box of template nIDAboutBox (0: a window without an about item).
    CProgramDialog(UINT nIDTemplate, CWnd* pParent, UINT nIDIcon, UINT nIDAboutBox = 0);

    // The about item opens the about box; every other command is the framework's.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon = nullptr;
    UINT m_nIDAboutBox = 0;
};
