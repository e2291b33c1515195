// Stand-in for Brenk, the second chat program outside the system. It records its start and
// what it was handed (its hand-over file ip.ini from the program folder) to the trace.
//
// A launch record of any mode but "9" is all it is handed: it ends at once. In mode "9" the
// main client started it for the card centre, and it stays as the centre's docked chat
// window. ip.ini (fields each ended by "]]"):
//   slot, hub address, own name, own ID, own server, peer ID, peer name, peer server, "9",
//   then the centre's data: x, y (the centre's client-area bottom-left corner on the
//   screen) and the centre's UDP port.
// It speaks from one socket, whose port is both its slot's (the hub learns it from the
// registration) and the one the centre learns from the first report:
//   to the hub (the hub address, UDP 80):
//     "short_cent_ini_start" slot~@peer ID       at start
//     "jxx_data_out_transmt" "]" chat message      for each line the member sends
//     "short_cent_Cancel___" slot~@peer ID       when it closes, unless the hub ended it
//   from the hub (the hub address, port 80):
//     "short_cent_ini_st_ok"                       registration confirmed
//     "plimb_auto_tal_ready" port                  a new centre for the same peer: it
//                                                  becomes the centre this window follows
//     "jxx_data_out_all____" message               the peer's line, added to the conversation
//     "jxx_data_out_all_ok_" ...                   an acknowledgement, recorded only
//     "short_main_Cancel___" own ID                the main client leaves: the window closes
//   to the centre (the hub address, the centre's port):
//     "auto_talk_good_ok___" "0" or "1"            the report: "0" after its own start (it
//                                                  opens under the centre, which makes room
//                                                  by moving up), "1" when it takes over a
//                                                  new centre ("plimb_auto_tal_ready"): its
//                                                  window stands already, the centre only
//                                                  tells where it is
//     "Brenk_send_data_to__" own name "]" text     the conversation's last ten messages,
//                                                  each "n]" name "  " time CR LF text CR LF
//                                                  CR LF, after the report and each change
//   from the centre (the hub address, the current centre's port):
//     "plimb_LeftDownXY_chg" x]]y]]                the window's top-left goes to (x, y)
//     "plimb_show_brenk____"                       the window is shown and raised
//     "plimb_list_history__" "big" or "small"      the history takes its tall or short size
//     "plimb_cancel_cancel_"                       the window closes
// Every datagram it receives is recorded as {"event":"standin_brenk","dir":"in","code",
// "payload","address","port","accepted":"yes|no"}, every one it sends with "dir":"out";
// anything from another address or port is recorded as not accepted and changes nothing.
#include <functional>
#include <vector>

#include "ChatMessage.h"
#include "CommandDatagram.h"
#include "ProgramStandin.h"
#include "StandinText.h"
#include "WireCodes.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxfile.h"
#include "afxres.h"
#include "afxsock.h"
#include "afxtime.h"
#include "afxtrace.h"
#include "afxwnd.h"

#define IDD_BRENK_STANDIN 100
#define IDC_BRENK_PEER 1001
#define IDC_BRENK_HISTORY 1002
#define IDC_BRENK_INPUT 1003
#define IDC_BRENK_SEND 1004

using platform::Ctl;

AFX_RESOURCE(platform::DialogResource{
    IDD_BRENK_STANDIN, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, "Brenk", 0, 0, 298, 150, "宋体", 9,
    {
        {Ctl::Static, IDC_BRENK_PEER, "", 4, 4, 290, 10, WS_VISIBLE | SS_LEFT},
        {Ctl::Edit, IDC_BRENK_HISTORY, "", 4, 16, 290, 110,
         WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {Ctl::Edit, IDC_BRENK_INPUT, "", 4, 131, 236, 14, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {Ctl::Button, IDC_BRENK_SEND, "发送", 246, 131, 48, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    }});

namespace {

// Messages the conversation sends to the centre: the centre shows the first ten it reads.
const size_t kShownMessages = 10;

// What ip.ini hands over.
struct LaunchRecord {
    CString slot, hub, ownName, ownId, ownServer, peerId, peerName, peerServer, mode;
    int x = 0, y = 0;
    UINT centrePort = 0;
};

// A screen coordinate: digits, perhaps after a minus sign (a centre partly off the left or
// top edge).
bool ParseCoordinate(const CString& s, int& out)
{
    bool negative = s.Left(1) == "-";
    if (!standin::IsDecimal(negative ? s.Mid(1) : s))
        return false;
    out = AfxAtoi(s);
    return true;
}

bool ParseLaunchRecord(const CString& text, LaunchRecord& r)
{
    std::vector<CString> f = standin::EndedFields(text, "]]");
    if (f.size() < 9)
        return false;
    r.slot = f[0];
    r.hub = f[1];
    r.ownName = f[2];
    r.ownId = f[3];
    r.ownServer = f[4];
    r.peerId = f[5];
    r.peerName = f[6];
    r.peerServer = f[7];
    r.mode = f[8];
    if (f.size() >= 12 && ParseCoordinate(f[9], r.x) && ParseCoordinate(f[10], r.y) && standin::IsDecimal(f[11])
        && AfxAtoi(f[11]) < 65536)
        r.centrePort = (UINT)AfxAtoi(f[11]);
    return true;
}

CString Decimal(long long n)
{
    return CString(std::to_string(n));
}

// The socket hands every datagram to its window.
class CBrenkSocket : public CAsyncSocket {
public:
    std::function<void(const CString& text, const CString& address, UINT port)> onDatagram;

    void OnReceive(int) override
    {
        std::vector<char> buf(10000);
        CString address;
        UINT port = 0;
        int n = ReceiveFrom(buf.data(), (int)buf.size(), address, port);
        if (n == SOCKET_ERROR || !onDatagram)
            return;
        CString text(buf.data(), n);
        int nul = text.Find('\0');
        onDatagram(nul < 0 ? text : text.Left(nul), address, port);
    }
};

} // namespace

class CBrenkStandinDlg : public CDialog {
public:
    explicit CBrenkStandinDlg(const LaunchRecord& r)
        : CDialog(IDD_BRENK_STANDIN), m_record(r), m_centrePort(r.centrePort)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetWindowText("Brenk - " + m_record.peerName);
        SetDlgItemText(IDC_BRENK_PEER, m_record.ownName + " 与 " + m_record.peerName + "（" + m_record.peerId + "）对话");
        // The tall history is the template's; the short one keeps a third of it.
        CRect history, window;
        GetDlgItem(IDC_BRENK_HISTORY)->GetWindowRect(&history);
        GetWindowRect(&window);
        CRect input;
        GetDlgItem(IDC_BRENK_INPUT)->GetWindowRect(&input);
        m_nHistoryTall = history.Height();
        m_nWindowTall = window.Height();
        m_nInputGap = input.top - history.bottom;
        SetWindowPos(nullptr, m_record.x, m_record.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

        m_socket.onDatagram = [this](const CString& text, const CString& address, UINT port) {
            OnDatagram(text, address, port);
        };
        if (!m_socket.Create(0, SOCK_DGRAM, FD_READ)) {
            platform::TraceEvent("standin_brenk", {{"dir", "none"}, {"error", "no socket"}});
            EndDialog(IDCANCEL);
            return TRUE;
        }
        SendTo(kCodeShortCentIniStart + JoinFields({m_record.slot, m_record.peerId}), 80);
        if (m_centrePort != 0)
            Report("0");
        return TRUE;
    }

    // Enter sends the line typed.
    void OnOK() override { OnSend(); }

    // The close box: the slot is given back to the hub.
    void OnCancel() override { Close(true); }

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnSend()
    {
        CString text;
        GetDlgItemText(IDC_BRENK_INPUT, text);
        if (text.IsEmpty())
            return;
        SetDlgItemText(IDC_BRENK_INPUT, "");
        CString tag = "[" + NextTag() + "]";
        // A message as a chat window sends it, passed on by the hub to the server.
        SendTo(kCodeJxxDataOutTransmt + m_record.hub + "]" + kCodeJxxDataOutToSer
                   + FormatChatMessage(ChatMessage{"4", m_record.peerId, m_record.ownId, m_record.ownName,
                                                   m_record.ownServer, tag, text}),
               80);
        AddMessage(m_record.ownName, text);
    }

private:
    void OnDatagram(const CString& text, const CString& address, UINT port)
    {
        CString code, payload;
        if (!standin::SplitDatagram(text, code, payload)) {
            Record("in", text, CString(), address, port, false);
            return;
        }
        const bool fromHub = address == m_record.hub && port == 80;
        const bool fromCentre = address == m_record.hub && m_centrePort != 0 && port == m_centrePort;
        bool accepted = true;
        if (fromHub && code == kCodeShortCentIniStOk) {
        } else if (fromHub && code == kCodePlimbAutoTalReady && standin::IsDecimal(payload)
                   && AfxAtoi(payload) < 65536) {
            m_centrePort = (UINT)AfxAtoi(payload);
            Record("in", code, payload, address, port, true);
            Report("1");
            return;
        } else if (fromHub && code == kCodeJxxDataOutAll) {
            ChatMessage message;
            accepted = ParseChatMessage(payload, message) && AfxAtoi(message.senderId) == AfxAtoi(m_record.peerId);
            if (accepted) {
                Record("in", code, payload, address, port, true);
                AddMessage(message.senderName, message.text);
                return;
            }
        } else if (fromHub && code == kCodeJxxDataOutAllOk) {
        } else if (fromHub && code == kCodeShortMainCancel) {
            Record("in", code, payload, address, port, true);
            Close(false);
            return;
        } else if (fromCentre && code == kCodePlimbLeftDownXYChg) {
            std::vector<CString> f = standin::EndedFields(payload, "]]");
            int x = 0, y = 0;
            accepted = f.size() == 2 && ParseCoordinate(f[0], x) && ParseCoordinate(f[1], y);
            if (accepted)
                SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (fromCentre && code == kCodePlimbShowBrenk) {
            ShowWindow(SW_SHOW);
            BringWindowToTop();
        } else if (fromCentre && code == kCodePlimbListHistory && (payload == "big" || payload == "small")) {
            SetHistorySize(payload == "big");
        } else if (fromCentre && code == kCodePlimbCancelCancel) {
            Record("in", code, payload, address, port, true);
            Close(true);
            return;
        } else {
            accepted = false;
        }
        Record("in", code, payload, address, port, accepted);
    }

    // The report to the centre, then the conversation so far.
    void Report(const char* value)
    {
        SendTo(CString(kCodeAutoTalkGoodOk) + value, m_centrePort);
        SendConversation();
    }

    void SendConversation()
    {
        if (m_centrePort == 0)
            return;
        CString text;
        size_t from = m_messages.size() > kShownMessages ? m_messages.size() - kShownMessages : 0;
        for (size_t i = from; i < m_messages.size(); ++i)
            text += m_messages[i];
        SendTo(kCodeBrenkSendDataTo + m_record.ownName + "]" + text, m_centrePort);
    }

    void AddMessage(const CString& name, const CString& text)
    {
        CString message = Decimal((long long)m_messages.size() + 1) + "]" + name + "  "
            + CTime::GetCurrentTime().Format("%H:%M:%S") + "\r\n" + text + "\r\n\r\n";
        m_messages.push_back(message);
        CString all;
        for (const CString& m : m_messages)
            all += m.Mid(m.Find(']') + 1);
        SetDlgItemText(IDC_BRENK_HISTORY, all);
        SendConversation();
    }

    // A tag the hub has not seen from this window: the time, or one more than the last.
    CString NextTag()
    {
        long long now = std::stoll(CTime::GetCurrentTime().Format("%y%m%d%H%M%S").str());
        m_lastTag = now > m_lastTag ? now : m_lastTag + 1;
        return Decimal(m_lastTag);
    }

    // The history keeps its template height when tall and a third of it when short; the
    // input line below it and the window follow.
    void SetHistorySize(bool tall)
    {
        const int history = tall ? m_nHistoryTall : m_nHistoryTall / 3;
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), m_nWindowTall - (m_nHistoryTall - history),
                     SWP_NOMOVE | SWP_NOZORDER);
        CRect rc;
        GetDlgItem(IDC_BRENK_HISTORY)->GetWindowRect(&rc);
        ScreenToClient(&rc);
        GetDlgItem(IDC_BRENK_HISTORY)->MoveWindow(rc.left, rc.top, rc.Width(), history);
        for (int id : {IDC_BRENK_INPUT, IDC_BRENK_SEND}) {
            CRect item;
            GetDlgItem(id)->GetWindowRect(&item);
            ScreenToClient(&item);
            GetDlgItem(id)->MoveWindow(item.left, rc.top + history + m_nInputGap, item.Width(), item.Height());
        }
    }

    void SendTo(const CString& text, UINT port)
    {
        if (port == 0)
            return;
        m_socket.SendTo((LPCTSTR)text, text.GetLength(), port, m_record.hub);
        Record("out", text.Left(standin::kCodeLength), text.Mid(standin::kCodeLength), m_record.hub, port, true);
    }

    static void Record(const char* dir, const CString& code, const CString& payload, const CString& address,
                       UINT port, bool accepted)
    {
        platform::TraceEvent("standin_brenk", {{"dir", dir},
                                               {"code", code},
                                               {"payload", payload},
                                               {"address", address},
                                               {"port", Decimal(port)},
                                               {"accepted", accepted ? "yes" : "no"}});
    }

    // Ends the window; the slot goes back to the hub unless the hub itself ended it.
    void Close(bool tellHub)
    {
        if (m_closing)
            return;
        m_closing = true;
        if (tellHub)
            SendTo(kCodeShortCentCancel + JoinFields({m_record.slot, m_record.peerId}), 80);
        m_socket.onDatagram = nullptr;
        EndDialog(IDCANCEL);
    }

    LaunchRecord m_record;
    UINT m_centrePort = 0;
    CBrenkSocket m_socket;
    std::vector<CString> m_messages;
    long long m_lastTag = 0;
    int m_nHistoryTall = 0;
    int m_nWindowTall = 0;
    int m_nInputGap = 0;
    bool m_closing = false;
};

BEGIN_MESSAGE_MAP(CBrenkStandinDlg, CDialog)
    ON_BN_CLICKED(IDC_BRENK_SEND, OnSend)
END_MESSAGE_MAP()

class CBrenkStandinApp : public CWinApp {
public:
    // Records the start; for the card centre, runs the docked chat window.
    BOOL InitInstance() override
    {
        CString handed = standin::TraceStartWithFile("Brenk", "ip.ini");
        LaunchRecord record;
        if (!ParseLaunchRecord(handed, record) || record.mode != "9")
            return FALSE;
        AfxSocketInit();
        CBrenkStandinDlg dlg(record);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CBrenkStandinApp theApp;
