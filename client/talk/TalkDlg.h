// The chat and transfer window: one process per conversation with one peer. Its sources
// are split by topic: TalkDlg.cpp (start-up, the launch file, the controls, the socket,
// closing), TalkDlg_Send.cpp (input, sending, acknowledgement and resend),
// TalkDlg_Receive.cpp (dispatch, incoming messages, the display lines, the history box,
// the title flashing), TalkDlg_Transfer.cpp (the transfer panel, the trade texts and
// billing), TalkDlg_Transcript.cpp and TalkDlg_Phrases.cpp (the fixed-text buttons).
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "ChatTranscript.h"
#include "ColorStatic.h"
#include "DialogCancel.h"
#include "ProgramFolder.h"
#include "TalkDisplay.h"
#include "TalkFlatButton.h"
#include "afxdlg.h"
#include "afxtime.h"
#include "dgramSocket.h"
#include "resource.h"

struct ChatMessage;
struct ChatAcknowledgement;

// A message waiting for its acknowledgement.
struct PendingSendSlot {
    // 1 from sending until the acknowledgement arrives or the slot is dropped.
    char waiting = 0;
    // 1 while the timer counts the slot.
    char active = 0;
    // The whole "jxx_data_out_transmt" datagram, resent unchanged.
    CString datagram;
    // The message id with its brackets.
    CString messageId;
    // Ticks since sending; -1 at start, 0 when free.
    int ticks = -1;
};
constexpr int kPendingSlotCount = 5;
// The peer's messages remembered against a resend: a sender gives a message up 28 s after
// sending it and sends two a second at most, so far fewer than this many come in between.
constexpr size_t kSeenMessagesKept = 200;

// The hub's port on the member's machine: every datagram of the window goes there, and
// only datagrams from there are taken.
constexpr UINT kHubPort = 80;
// The registration is sent again this many ticks (about a second) after the last one
// until the hub answers: the hub gives a slot up when its window has not registered
// within five seconds, and a registration may be lost or come after that.
constexpr int kRegisterRepeatTicks = 15;
// Once answered, the registration is repeated this many ticks (about five seconds) apart:
// a main client that started again since answers it by ending the window.
constexpr int kRegisterCheckTicks = 72;

// The timer that writes a peer's record after his line is drawn, and its delay: long
// enough that the event loop draws and answers what comes close behind the message (the
// next datagram, a look at the window) before the disk holds it up for milliseconds,
// short against anything a member sees.
constexpr UINT_PTR kKeepTranscriptTimer = 2;
constexpr UINT kKeepTranscriptMs = 20;
// The timer that puts a peer's entry into the history box after his line is drawn (the
// same delay).
constexpr UINT_PTR kShowHistoryTimer = 3;

// Window sizes in pixels (outer): plain, with the transfer panel, with the history box.
constexpr int kWindowWidth = 438;
constexpr int kWindowHeight = 430;
constexpr int kWindowHeightPanel = 458;
constexpr int kWindowHeightHistory = 546;

// Status-line texts.
inline constexpr const char* kStatusNothingToSend = "没有要发送的内容！";
inline constexpr const char* kStatusIllegal = "非法数据";
inline constexpr const char* kStatusWait = "请等待2-5秒后再发送！";

// The texts the window sends when it closes.
inline constexpr const char* kPeerLeftNotice = "》对方已经退出！";

// A record waiting to be written, and for a peer's message, what tells the hub it is
// kept: the message's tag and text as they came, and its key among the messages seen.
struct UnkeptRecord {
    ChatTranscriptRecord record;
    CString keptMessage;
    CString seenKey;
};

class CTalkDlg;

// The chat window of this process, through which the phrase menus send; null while none
// is open.
extern CTalkDlg* g_pTalkDlg;

class CTalkDlg : public CDialog, public CSocketOwner {
public:
    explicit CTalkDlg(CWnd* pParent = nullptr);
    // Releases what closing did not: the notice window, the socket, the transcript.
    ~CTalkDlg() override;

    enum { IDD = IDD_TALK_DIALOG };

    // Start-up, launch file, controls, socket, closing (TalkDlg.cpp).

    // Reads ip.ini into the launch parameters and sets up the transfer panel or the
    // add-friend button; false, changing nothing, when ip.ini cannot be read. The caller
    // tells the member.
    bool ReadTalkLaunchFile();
    // Reads the send key (ReadSendKey) and attaches the bitmap buttons and the lines;
    // false when setup.ini could not be opened.
    bool InitControls();
    // Reads the send key from setup.ini into m_bCtrlEnter and its two buttons (Enter when
    // the file cannot be opened, and then false; the caller tells the member).
    bool ReadSendKey();
    // Opens the window's socket on a port the system chooses.
    void CreateSocket();
    // Sends a whole datagram to the hub; nothing when the window has no socket.
    void SendToHub(const CString& text);
    // Sends two datagrams to the hub, in this order, in one call: a hub woken by the first
    // on another processor finds the second waiting, and reads both in one turn.
    void SendBothToHub(const CString& first, const CString& second);
    // Tells the hub the window of the launch record's slot, peer and launch is open.
    void RegisterWithHub();
    // Tells the hub a peer's message (its tag and text as they came) is in the transcript.
    void TellHubKept(const CString& tagAndText);
    // One tick of the registration: it is sent again every kRegisterRepeatTicks until
    // the hub has answered it, then every kRegisterCheckTicks.
    void TickRegistration();
    // Closes the window: the leave notices and the cancel to the hub (unless leaving
    // silently), then the notice window and the socket go and the modal run ends.
    void OnCancel() override;
    // Enter never closes the window.
    void OnOK() override {}
    // A message box of the window, with the program's name as caption unless one is given.
    int Box(const char* text, UINT type = MB_OK, const char* caption = nullptr);
    // The same for a box a datagram raises: one of a kind at a time.
    int RemoteBox(const char* kind, const char* text, UINT type = MB_OK, const char* caption = nullptr);

    // Sending (TalkDlg_Send.cpp).

    // Sends one message: its id, the activity notice and the envelope, a waiting slot,
    // the display entry, the transcript record and the history entry.
    void SendChatText(CString text);
    // Sends the input after Enter or Ctrl+Enter.
    void SendTypedText();
    // Sends the input's text without its end of blanks and line breaks, with a blank after
    // byte 65 when asked, or shows in the status line why it cannot go.
    void SendInputText(const CString& input, bool insertBlank);
    // The acknowledgement of one of the window's messages: only now is it kept in the
    // transcript.
    void HandleAcknowledgement(const ChatAcknowledgement& ack);
    // The hub ended the window. With none of the member's messages waiting for their
    // acknowledgement it closes without a word; otherwise it stays, silent and deaf, lets
    // its transcript go, marks those messages undelivered, names them in a box and puts
    // them back into the input for the member to send again in a new window.
    void EndedByHub();
    // Shows a status text and empties the input.
    void ShowStatus(const char* text);

    // Receiving and display (TalkDlg_Receive.cpp).

    // Routes one datagram of the hub by its code.
    void DispatchDatagram(const CString& code, const CString& payload);
    // An incoming message of the peer.
    void HandleIncomingMessage(const ChatMessage& message);
    // Draws the newest display entries into the fourteen lines.
    void ShowChatLines();
    // Moves the history box into view (hide 0) or out of it (hide 1).
    void PlaceHistoryBox(int hide);
    // Ends the title flashing and puts the program icon back.
    void StopTitleFlashing();
    // Puts a history entry in front of the history text, cut to 600 bytes, and the members
    // into the controls; the entry goes into the history box on the next turn of the event
    // loop, once what is due is drawn.
    void AddHistoryEntry(const CString& name, const CString& date, const CString& text);
    // The entries waiting for the history box put in as they came, then the box's exchange.
    void PutWaitingHistoryInBox();

    // Transfer (TalkDlg_Transfer.cpp).

    // Sets up the panel from the trade fields of ip.ini.
    void SetUpTradePanel(const CString& direction, const CString& balance, const CString& price, const CString& goods);
    // Moves the panel's controls into view (hide 0) or out of it (hide 1).
    void PlaceTradeControls(int hide);
    // Acts on a trade text in an incoming message; the members it sets go into the
    // controls with the message's history entry.
    void HandleTradeText(const CString& text);
    // The hub's answer to a payment or a new billing period.
    void HandleTransferDone(const CString& payload);
    // The hub's word that coins arrived.
    void HandleCoinsReceived(const CString& payload);
    // The member has no transfer right.
    void HandleNoTransferRight();
    // The three answers to the friend request.
    void HandleFriendAnswer(const CString& code);
    // Counts an acknowledged message of a sales talk and renews or ends its billing.
    void CountForBilling();
    // Shows the window normally and raises it.
    void RestoreWindow();
    // Makes the window cx x cy pixels (outer) where it stands.
    void ResizeWindow(int cx, int cy);
    // Makes the window's client area cx x cy pixels where it stands.
    void ResizeClient(int cx, int cy);
    // Opens the service's help page.
    void OpenHelpPage();

    // Transcript (TalkDlg_Transcript.cpp).

    // Opens the transcript of this pair and shows its newest records; false when it
    // cannot be opened (the caller tells the member).
    bool LoadTranscript();
    // Puts a record in front of the transcript file, after the records still waiting,
    // once the event loop has drawn the window and read its sockets (a short timer), so
    // neither a peer's line nor the member's own waits for the disk. A transcript that
    // could not be opened is tried again first; while it cannot be, nothing is kept.
    void KeepTranscriptAfterDrawing(const UnkeptRecord& record);
    // Writes the records still waiting, oldest first, and disarms their timer; each peer's
    // message written is told to the hub as kept. A failed write shows its box (after the
    // state is settled) and is told nothing.
    void KeepWaitingRecords();
    // True while a record waits to be written.
    bool TranscriptWaiting() const { return !m_unkeptRecords.empty(); }
    bool HistoryWaiting() const { return !m_unshownHistory.empty(); }

    // The window's state as it stands, read-only.

    // True when Ctrl+Enter sends and Enter makes a new line.
    bool SendsOnCtrlEnter() const { return m_bCtrlEnter != 0; }
    // One of the kPendingSlotCount slots of messages waiting for their acknowledgement.
    const PendingSendSlot& Pending(int slot) const { return m_pending[slot]; }
    // The display entries, newest first.
    const std::deque<ChatEntry>& Display() const { return m_display; }
    // How many of the peer's messages are remembered against a resend.
    size_t SeenMessageCount() const { return m_seenMessages.size(); }
    // The history text the window holds (the box may take it on the next turn).
    const CString& History() const { return m_strHistory; }
    // The member's balance as the window knows it, and the acknowledged messages counted
    // towards the billing of a sales talk.
    int Balance() const { return m_nBalance; }
    int AckCount() const { return m_nAckCount; }
    // True while the title flashes for an unread message.
    bool Flashing() const { return m_bFlashing != 0; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }
    // The window's socket; null before it opened and once it is released.
    CDgramSocket* Socket() const { return m_pSocket; }
    // True while the transcript of the pair is open.
    bool TranscriptOpen() const { return m_transcriptFile.IsOpen(); }

    // The handlers, public for the tests that drive the window by ticks and commands.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSendKeyEnter();
    afx_msg void OnSendKeyCtrlEnter();
    afx_msg void OnChangeInput();
    afx_msg void OnSend();
    afx_msg void OnHistory();
    afx_msg void OnTransferButton();
    afx_msg void OnConfirmTransfer();
    afx_msg void OnWhatsUp();
    afx_msg void OnBye();
    afx_msg void OnOkText();

    // Reads the waiting datagram and routes it.
    void OnSocketReceive() override;

private:
    CDgramSocket* m_pSocket = nullptr;
    CString m_strHubAddress;
    CString m_strMyId;
    CString m_strMyName;
    CString m_strMyServer;
    CString m_strSlot;
    CString m_strPeerId;
    CString m_strPeerName;
    CString m_strPeerServer;
    CString m_strMode;
    CString m_strTradeRef;
    // The number of the main client's launch of this window, repeated in the registration.
    CString m_strLaunch;
    CColorStatic m_lines[kDisplayLineCount];
    // The display entries, newest first; each knows whether it is the member's own.
    std::deque<ChatEntry> m_display;
    char m_bCtrlEnter = 0;
    PendingSendSlot m_pending[kPendingSlotCount];
    CString m_strLastStamp;
    int m_nSameSecond = 0;
    char m_bStatusShown = 0;
    int m_nStatusTicks = 0;
    CString m_strTyped;
    CString m_strPrevTyped;
    char m_bInsertBlank = 0;
    CString m_strTradeField3;
    int m_nBalance = 0;
    // The window knows the member's balance: a sales talk's launch record gave it, or the
    // hub's answer to a transfer did. A plain chat starts without it.
    char m_bBalanceKnown = 0;
    int m_nPrice = 0;
    int m_nAckCount = 0;
    CString m_strLeaveNotice;
    CString m_strGoods;
    char m_bLeaving = 0;
    CTalkFlatButton m_buttons[11];
    CDialogCancel* m_pPeerLeftDlg = nullptr;
    // The window's rectangle at start, taken at the template's place (0, 0): the movable
    // controls are anchored on it, so they stay in the window wherever the desktop put it.
    CRect m_rcStart;
    char m_bHistoryHidden = 1;
    CString m_strTranscriptPath;
    CTranscriptFile m_transcriptFile;
    CString m_strTranscript;
    // Records not yet written, oldest first, and whether their timer is armed.
    std::deque<UnkeptRecord> m_unkeptRecords;
    char m_bKeepArmed = 0;
    // History entries not yet in the box, oldest first: each with the length the history
    // was cut to after it (-1: not cut); and whether their timer is armed.
    std::vector<std::pair<CString, int>> m_unshownHistory;
    char m_bHistoryArmed = 0;
    char m_bFlashArmed = 0;
    char m_bFlashing = 0;
    int m_nFlashTicks = 0;
    CTime m_timeLastIncoming;
    CTime m_timeNow;
    CTimeSpan m_spanSinceIncoming;
    CString m_strInput;
    int m_bCloseAfterSend = 0;
    int m_nAmount = 0;
    CString m_strHistory;
    HICON m_hIcon = nullptr;
    // Messages of the peer already shown (their ChatMessageKey), so a message sent
    // again after a lost acknowledgement is taken once, each with 1 once it is kept in the
    // transcript (its repeat then tells the hub so again); the newest kSeenMessagesKept
    // of them, oldest first in m_seenOrder, so that a long chat does not make the window
    // grow.
    std::map<CString, char> m_seenMessages;
    std::deque<CString> m_seenOrder;
    // Set once the window has closed; nothing is sent or shown after it.
    char m_bClosed = 0;
    // 1 once the hub has answered the registration ("short_cent_ini_st_ok").
    char m_bRegistered = 0;
    // Ticks since the registration was last sent.
    int m_nRegisterTicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The start-up sequence: state, controls, launch file, socket, transcript,
    // registration with the hub, the window's size.
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnInputFocus();
    // The phrase buttons 1035 and 1036 and command 32777 reach the window too; the
    // buttons' own menus do the work.
    afx_msg void OnNothing() {}
};
