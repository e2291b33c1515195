// The bare toolkit programs the benchmarks measure the programs against: a layer dialog
// program with one datagram socket (the layer's CAsyncSocket, its datagrams handed over by
// the layer's event loop in the window's thread, as the programs take theirs) and nothing
// of the system's: no hub, no route table, no window's logic. Each program derives its
// application from ToolkitApp and says in Setup what its socket does with a datagram.
// Settings come from the environment: BENCH_LISTEN is the port the socket binds on the
// machine's address (VORNASIL_ADDRESS), the others are each program's own.
#pragma once

#include "afxctrl.h"
#include "afxdlg.h"
#include "afxres.h"
#include "afxsock.h"
#include "settingsupport.h"

#include <cstdlib>
#include <functional>

#define IDD_TOOLKIT 100
#define IDC_TOOLKIT_LINE 1000

AFX_RESOURCE(platform::DialogResource{IDD_TOOLKIT, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, "toolkit", 0, 0,
                                      160, 40, "宋体", 9,
                                      {
                                          {platform::Ctl::Static, IDC_TOOLKIT_LINE, "", 10, 10, 140, 12,
                                           WS_VISIBLE | SS_LEFT},
                                      }});

namespace bench {

// A datagram socket that hands each datagram it reads, with its sender, to onDatagram
// (the buffer holds a 0 after the datagram's bytes).
class ToolkitSocket : public CAsyncSocket {
public:
    std::function<void(char* buf, int n, const CString& from, UINT port)> onDatagram;

    void OnReceive(int) override
    {
        int n = ReceiveFrom(m_buf, sizeof m_buf - 1, m_from, m_port);
        if (n < 0)
            return;
        m_buf[n] = '\0';
        onDatagram(m_buf, n, m_from, m_port);
    }

private:
    char m_buf[10101];
    CString m_from;
    UINT m_port = 0;
};

// The program's one window; its timer's ticks go to onTimer.
class ToolkitDlg : public CDialog {
public:
    ToolkitDlg() : CDialog(IDD_TOOLKIT) {}
    std::function<void()> onInit, onTimer;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (onInit)
            onInit();
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        if (onTimer)
            onTimer();
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ToolkitDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The application: its window, shown, and its socket bound to BENCH_LISTEN's port; Setup
// says what the socket and the timer do, before the window is made.
class ToolkitApp : public CWinApp {
public:
    explicit ToolkitApp(const char* name) : CWinApp(name) {}

    BOOL InitInstance() override
    {
        ToolkitDlg dlg;
        dlg.onInit = [&] { socket.Create((UINT)std::atoi(Setting("BENCH_LISTEN")), SOCK_DGRAM, FD_READ); };
        window = &dlg;
        Setup();
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        window = nullptr;
        return FALSE;
    }

protected:
    virtual void Setup() = 0;

    ToolkitSocket socket;
    ToolkitDlg* window = nullptr;
};

} // namespace bench
