// The card centre: one card in a window of its own, with its comments, the owner's
// contact, and buttons to talk with the owner, send him a file, leave him a message, add
// him as a friend or open the card's web page. The main client hands the card over in
// the block "plimb"; every request goes to its hub (UDP 80 at the address the card
// carries, when that address is this machine's), and a conversation runs in the second chat program Brenk, which docks under
// the centre and feeds the conversation panel.
#pragma once

#include "CardCentreText.h"
#include "ColorStatic.h"
#include "CommandDatagram.h"
#include "FlatButton.h"
#include "HandOverMapping.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "WireCodes.h"
#include "resource.h"

// The hub's port at the card's hub address.
constexpr UINT kPlimbHubPort = 80;
// What each edit shows at most.
constexpr int kPlimbEditMax = 10000;
// The client area: always 448 wide; 273 high with the card only, 429 with the contact.
constexpr int kPlimbClientWidth = 448;
constexpr int kPlimbShortHeight = 273;
constexpr int kPlimbTallHeight = 429;
// The probe timer's period, and the ticks between two tries of the transcript.
constexpr UINT kPlimbTimerId = 1;
constexpr UINT kPlimbTimerMs = 70;
constexpr int kProbeTicks = 10;

// The hand-over blocks the centre reads and writes.
inline constexpr const char* kCardBlock = "plimb";
inline constexpr const char* kLeaveWordBlock = "glemwik";

class CPlimbDlg : public CProgramDialog {
public:
    explicit CPlimbDlg(CWnd* pParent = nullptr);
    ~CPlimbDlg() override;

    enum { IDD = IDD_PLIMB_DIALOG };

    // Takes the hub's answers and Brenk's reports; anything else is dropped.
    void OnSocketReceive() override;
    // Start-up: the card from its block, then its texts and buttons (a card that asks for
    // the automatic talk asks the hub for it).
    void ReadCardDetailMapping();
    void ShowCard();
    // Enter does nothing.
    void OnOK() override {}
    // Tells Brenk, closes the socket and the window.
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // The web address the card's body names ("" when none).
    const CString& WebAddress() const { return m_strWebAddress; }
    // True while the short form shows (the contact text hidden).
    bool Compact() const { return m_bCompact != 0; }
    // True while the conversation panel is in chat mode.
    bool ChatMode() const { return m_bChatMode != 0; }
    // True while the centre probes for Brenk, and the probes sent so far.
    bool Probing() const { return m_bProbing != 0; }
    int ProbeTries() const { return m_nProbeTries; }
    // Brenk's port, learnt from its first report; 0 until then.
    int BrenkPort() const { return m_nBrenkPort; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    // The card's fields as handed over, with the address its body names.
    CardDetail m_card;
    CString m_strWebAddress;
    // The content as shown (the body's content and the comment block), and that block.
    CString m_strBody;
    CString m_strComments;
    CString m_strCardText;
    CString m_strContactText;

    int m_bCompact = 1;
    int m_nLeftDownX = 0;
    int m_nLeftDownY = 0;
    CString m_strPanelText;
    CString m_strPanelName;
    char m_bChatMode = 0;
    char m_bProbing = 0;
    int m_nProbeTicks = 0;
    int m_nProbeTries = 0;
    // The member's own ID as the hub last named it.
    CString m_strOwnId;
    int m_bClosed = 0;
    // Set while the centre moves up to make room after Brenk's report of "0"; that move
    // is not sent to Brenk.
    int m_bLifting = 0;
    // Set while the automatic talk waits for the window to show.
    int m_bAutoTalkPending = 0;
    int m_nBrenkPort = 0;

    CFlatButton m_btnDetails, m_btnTalkNow, m_btnSendFile, m_btnLeaveMessage, m_btnOpenWebPage, m_btnAddFriend,
        m_btnShowChat, m_btnChatMode;
    CColorStatic m_panel[kPanelLines];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnButtonDetails();
    afx_msg void OnButtonTalkNow();
    afx_msg void OnButtonSendFile();
    afx_msg void OnButtonAddFriend();
    afx_msg void OnButtonLeaveMessage();
    afx_msg void OnButtonOpenWebPage();
    afx_msg void OnButtonShowChat();
    afx_msg void OnButtonChatMode();
    DECLARE_MESSAGE_MAP()

private:
    // Start-up: the socket, its buttons.
    void CreateSocket();
    void SubclassButtons();

    // Requests and the hub's answers.
    void SendToHub(const CString& text);
    bool FromHub(const ReceivedDatagram& got) const;
    void OnHubAnswer(const ReceivedDatagram& got);
    void SendAutoTalk();
    void StartAutoTalk(const CString& port);
    void ArmProbe(const CString& ownId);
    void RunProbe();
    void StartLeaveWordWindow();
    void StartFileSender();
    void OpenWebPage();
    // A box about a hub's answer, one of a kind at a time.
    void AnswerBox(const char* kind, const char* text, const char* caption, UINT type);

    // Brenk: its reports, the position and the panel.
    bool FromBrenk(const ReceivedDatagram& got) const;
    void OnBrenkReport(const ReceivedDatagram& got);
    void OnBrenkData(const CString& payload);
    void SendToChatPeer(const CString& text);
    void SendPosition();
    void UpdateLeftDown();
    void SetUpConversationLines();
    void PlaceConversationLines(int x, int y);
    void PlaceCardText(int x, int y);
    void ShowConversation();
    // Moves the window up by lift pixels, keeping its size and left edge.
    void MoveUp(int lift);
    void CloseWindow();

    CHandOverWriter m_handOver;
};
