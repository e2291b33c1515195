// The chat benchmark's bare window: a layer dialog of an edit, a send button and one line,
// with a datagram socket. The button sends the edit's text to BENCH_BARE_SEND
// ("address:port"); a datagram that comes to BENCH_BARE_LISTEN ("address:port") is shown
// on the line. The edit is of the chat window's input's kind (many lines): the click on the
// button takes the focus from it, and a one-line edit paints its frame twice as it loses
// it, at a dear price, which made the reference's click slower than the chat's. Two of
// them with plain relays between stand for the chat's way, driven by the same clicks and
// looks as the chat windows.
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxres.h"
#include "afxsock.h"
#include "settingsupport.h"

#define IDD_BARE 100
#define IDC_LINE 1000
#define IDC_TEXT 1019
#define IDC_SEND 1031

using platform::Ctl;

AFX_RESOURCE(platform::DialogResource{IDD_BARE, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, "bare", 0, 0, 220, 80,
                                      "宋体", 9,
                                      {
                                          {Ctl::Static, IDC_LINE, "", 10, 10, 200, 12, WS_VISIBLE | SS_LEFT},
                                          {Ctl::Edit, IDC_TEXT, "", 10, 30, 140, 14,
                                           WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL
                                               | ES_WANTRETURN},
                                          {Ctl::Button, IDC_SEND, "send", 160, 30, 50, 16,
                                           WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
                                      }});

class CBareDlg : public CDialog {
public:
    CBareDlg() : CDialog(IDD_BARE) {}
    BOOL OnInitDialog() override;
    void Show(const CString& text) { SetDlgItemText(IDC_LINE, text); }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSend();

private:
    class Socket : public CAsyncSocket {
    public:
        CBareDlg* dialog = nullptr;
        void OnReceive(int) override
        {
            char buf[10000];
            CString from;
            UINT port = 0;
            int n = ReceiveFrom(buf, sizeof buf - 1, from, port);
            if (n > 0) {
                buf[n] = '\0';
                dialog->Show(buf);
            }
        }
    };
    Socket m_socket;
    CString m_toAddress;
    UINT m_toPort = 0;
};

BEGIN_MESSAGE_MAP(CBareDlg, CDialog)
    ON_BN_CLICKED(IDC_SEND, OnSend)
END_MESSAGE_MAP()

BOOL CBareDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_socket.dialog = this;
    CString address;
    UINT port = 0;
    if (bench::AddressSetting("BENCH_BARE_LISTEN", address, port))
        m_socket.Create(port, SOCK_DGRAM, FD_READ, address);
    else
        m_socket.Create(0, SOCK_DGRAM, FD_READ);
    bench::AddressSetting("BENCH_BARE_SEND", m_toAddress, m_toPort);
    return TRUE;
}

void CBareDlg::OnSend()
{
    CString text;
    GetDlgItemText(IDC_TEXT, text);
    if (m_toPort != 0)
        m_socket.SendTo((LPCTSTR)text, text.GetLength(), m_toPort, m_toAddress);
}

class CBareApp : public CWinApp {
public:
    CBareApp() : CWinApp("bare") {}
    BOOL InitInstance() override
    {
        CBareDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CBareApp theApp;
