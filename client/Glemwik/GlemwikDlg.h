// The leave-a-message window: the member writes one message to one member (on a card, in
// reply to a message or to a friend). Whoever starts the program first writes the request
// into the hand-over block "glemwik"; the window shows the recipient, checks the text and
// sends it in one datagram to the main client's hub, which publishes it. The window closes
// once the hub answers that the message went out; otherwise the member is told why and
// keeps his text.
#pragma once

#include "LeaveWordRequest.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kGlemwikHubPort = 80;
// What the edit takes: 750 two-byte characters. The check after the trim is the binding
// limit on what is sent.
constexpr int kMessageEditMax = 1500;
constexpr int kMessageMaxBytes = 800;
// The client area at start, in pixels.
constexpr int kGlemwikClientWidth = 390;
constexpr int kGlemwikClientHeight = 255;
// How long the window waits for the hub's answer: the hub is on this machine and answers
// before anything else, so only a hub that is gone or stuck takes longer.
constexpr UINT kHubAnswerMs = 15000;
constexpr UINT_PTR kHubAnswerTimer = 1;

// The hand-over block the window is started with.
inline constexpr const char* kRequestBlock = "glemwik";

class CGlemwikDlg : public CProgramDialog {
public:
    explicit CGlemwikDlg(CWnd* pParent = nullptr);
    ~CGlemwikDlg() override;

    enum { IDD = IDD_GLEMWIK_DIALOG };

    // Button "完 成": trims and checks the text and sends it, or says why not.
    afx_msg void OnButtonFinish();
    // The text changed: Ctrl and Enter held together send.
    afx_msg void OnChangeMessage();
    // The hub's answer to the message sent: gone out, and the window closes; not, and the
    // member is told why when the hub says. Anything else is read and dropped.
    void OnSocketReceive() override;
    // The hub did not answer in time: the member is told, and keeps his text.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Escape, the close box and Enter outside the edit close the window unsent.
    void OnOK() override;
    void OnCancel() override;
    // Copies the request out of its block and shows whom the message goes to. A second
    // read lets the first one's block handle go.
    void ReadLeaveWordRequestMapping();

    // The window's state as it stands, read-only.

    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    CString m_strHost;
    CString m_strRecipientId;
    CString m_strRecipientName;
    // As the request carried it; made safe only in the datagram.
    CString m_strSubject;
    CString m_strMessage;
    int m_bClosed = 0;
    // Sent, and waiting for the hub's answer: another press sends nothing.
    int m_bAwaitingHub = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // The text that says why nothing can be sent now, or null when the window can send:
    // a recipient and this machine's hub from the request, and an open socket.
    const char* CannotSendText() const;
    // A refusal: the box, and the window stays.
    void Refuse(const CString& text);
    // The wait for the hub's answer is over (the timer gone).
    void StopAwaitingHub();
    void CloseWindow();

    // The block's handle, kept while the program runs.
    HANDLE m_hRequestBlock = nullptr;
};
