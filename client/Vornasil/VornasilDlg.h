// The resident main window: the local hub of the child programs, the member's presence
// with the server, the tray icon and the workspace page. Its sources are split by topic:
// VornasilDlg.cpp (life cycle, tick machine, tray commands), VornasilDlg_Hub.cpp (the
// receive dispatch), VornasilDlg_Presence.cpp, VornasilDlg_Exit.cpp, and the relays
// VornasilDlg_ChatSlots.cpp, VornasilDlg_ChatTraffic.cpp, VornasilDlg_Profile.cpp and
// VornasilDlg_Morvek.cpp; VornasilDlg_Launchers.cpp starts the profile and settings programs.
#pragma once

#include <deque>

#include "ChatMessage.h"
#include "Globals.h"
#include "MemberSession.h"
#include "PropPageSearch.h"
#include "SenderRules.h"
#include "TrayIcon.h"
#include "afxdlg.h"
#include "afxtime.h"
#include "dgramSocket.h"
#include "resource.h"

struct DeliveredFileOffer;

// The tray icon's callback message.
#define WM_TRAY_NOTIFY (WM_USER + 100)

struct Route;

// One open flash-player window.
struct MorvekSlot {
    char inUse = 0;
    int port = 0;
    CString key;
};
constexpr int kMorvekSlotCount = 10;

class CVornasilDlg : public CDialog, public CSocketOwner, public CPageHost {
public:
    // The window on its template, with its page, tray icon object and program icon; it
    // owns the member's session from now on.
    explicit CVornasilDlg(MemberSession session = MemberSession(), CWnd* pParent = nullptr);
    // Releases the hub socket when the window ended without its exit.
    ~CVornasilDlg() override;

    enum { IDD = IDD_VORNASIL_DIALOG };

    // Life cycle (VornasilDlg.cpp).

    // Opens the hub socket on UDP port 80 with this window as its owner.
    void CreateSocket();
    // Marks the member offline and announces him to the server.
    void AnnounceLogin() override;
    // Creates the workspace page as a child of this window.
    void CreatePage();
    // Hides the page once the window has been shown; with show 1 shows it and has it
    // refill its card list.
    void ShowPage(int show);
    // Lets the page place itself, and hides the window at start when the member asked so.
    void PlacePageAndStartHidden();
    // Sets the caption from the first group's name and the member's name.
    void UpdateTitle();
    // Reads my_data.ini into the own user record.
    void LoadMyData();
    // Marks an incoming message as announced, with the sound when the member wants one.
    void PlayIncomingSound();
    // Starts the notification sound program.
    void PlayNotifySound();
    // Exits without the questions about private files.
    void ExitWithoutPrompt() override;
    // No incoming message waits any more: the tray icon stops blinking.
    void StopTrayBlink() override { m_bTrayBlink = 0; }
    // The sender of the last incoming chat message, as the page asks for him.
    CString MessageSenderName() const override { return m_strMsgSenderName; }
    CString MessageSenderAddress() const override { return m_strMsgSenderAddr; }
    CString MessageSenderId() const override { return m_strMsgSenderId; }
    // Moves the window to (x, y) on the screen with the compact form's width (flag 1) or
    // the full form's, and the window's height.
    void SetCompactWidth(int flag, int x, int y) override;
    // Shows one of the icon resources in the tray.
    void SetTrayIcon(UINT nIconId);

    // Receive dispatch (VornasilDlg_Hub.cpp).

    // Reads one datagram of the hub socket and routes it.
    void OnSocketReceive() override;
    // Routes one received datagram under the route of its code (Routes), null for a code
    // no route names: the sender checked against the route's rule, then the route's handler
    // run.
    void DispatchDatagram(const Route* route, const CString& code, const CString& payload, UINT port,
                          const CString& address);
    // Runs the handler of a datagram its sender may send: the route's, on this window or
    // on the page; nothing for a code no route names (route null).
    virtual void RunRoute(const Route* route, const CString& code, const CString& payload, UINT port,
                          const CString& address);
    // Runs the handler of a route that takes the datagram's bytes (length of them, code
    // and payload), its sender checked.
    virtual void RunBytesRoute(const Route* route, const char* datagram, int length, UINT port,
                               const CString& address);
    // True while a socket of the member's own user holds the UDP port at his address: a
    // child that registered from it still lives, and no other user took the port after it.
    bool LocalPortHeld(int port) const;
    // Whether address:port is a program of the member's own on this machine, as the
    // kernel's sockets at that port tell now.
    bool IsOwnProgramSender(const CString& address, UINT port);
    // What the sender rules need to know of this machine and the member now.
    const SenderFacts& HubSenderFacts();

    // The route handlers, each named in its code's row of the route table (Routes.cpp).
    // The file programs' envelopes on to the server, and the server's relay back to the
    // file program (VornasilDlg_Hub.cpp).
    void RelayFileEnvelope(const char* datagram, int length, UINT port, const CString& address);
    void PassFileAnswer(const char* datagram, int length, UINT port, const CString& address);
    // The card publisher asks for the member's hand-over record.
    void OnPublisherHandOver(const CString& code, const CString& payload, UINT port, const CString& address);
    // The server's answer for the card notes, passed on recoded.
    void OnNotesCardRecoded(const CString& code, const CString& payload, UINT port, const CString& address);
    // A flash player registers or closes its slot; one passes on a member's message
    // (VornasilDlg_Morvek.cpp).
    void OnMorvekRegistration(const CString& payload, UINT port, const CString& address);
    void OnMorvekCancel(const CString& payload, UINT port, const CString& address);
    void OnMorvekMessage(const CString& code, const CString& payload, UINT port, const CString& address);
    // The statement program's query, and the server's answer for it (VornasilDlg_Profile.cpp).
    void OnStatementQuery(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnStatementAnswer(const CString& code, const CString& payload, UINT port, const CString& address);
    // A chat window registers, closes, has kept a message it was handed, or passes on a
    // message of the member (VornasilDlg_ChatSlots.cpp). The sender rules took them from
    // this machine only.
    void OnChatWindowOpened(const CString& payload, UINT port, const CString& address);
    void OnChatWindowClosed(const CString& payload, UINT port);
    void OnChatWindowMessageKept(const CString& payload, UINT port);
    void OnChatWindowOwnMessage(const CString& payload);
    // Presence (VornasilDlg_Presence.cpp): the server acknowledged the announcement, the
    // member signed in elsewhere, the server asks whether he is online, another member is.
    void OnLoginAcknowledged(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnSignedInElsewhere(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnAreYouOnline(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnShownOnline(const CString& code, const CString& payload, UINT port, const CString& address);
    // Chat traffic and file offers (VornasilDlg_ChatTraffic.cpp).
    // The server's ones came from the server, with the member's own ID first where they
    // are addressed to him; the refusal from this machine. A peer's message, the
    // acknowledgement of one (or a chat window's activity notice), a file offered, a
    // notifier's refusal of an offer, the street-setting notice.
    void OnPeerMessageDatagram(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnChatAcknowledgementDatagram(const CString& code, const CString& payload, UINT port,
                                       const CString& address);
    void OnFileOfferDatagram(const CString& payload);
    void OnOfferRefused(const CString& payload);
    void OnSetStreet(const CString& code, const CString& payload, UINT port, const CString& address);
    // Drops the oldest file-offer notifier from those counted as open.
    void ForgetOldestOfferNotifier();
    // Whether the member with that ID is in the friend list as a friend (not a stranger).
    bool IsFriend(const CString& id) const;
    // A chat window with the peer has registered: the member has opened that chat, and
    // what the hub wrote into its transcript is no longer unseen.
    void NoteChatOpened(const CString& peerId);
    // The profile program's save: kept in my_data.ini, then confirmed to the program
    // (VornasilDlg_Profile.cpp).
    void SaveProfile(const CString& code, const CString& payload, UINT port, const CString& address);
    // The profile program is done: the profile goes to the server; the server's answer.
    void OnProfileProgramDone(const CString& code, const CString& payload, UINT port, const CString& address);
    void OnProfileUpdated(const CString& code, const CString& payload, UINT port, const CString& address);
    // The settings program's six characters.
    void OnSettingsChanged(const CString& code, const CString& payload, UINT port, const CString& address);
    // Reads my_data.ini again, the signed-in member's ID kept.
    void ReloadOwnProfile();

    // Chat windows (VornasilDlg_ChatSlots.cpp).

    // Starts a chat window with a peer; false when the request was refused.
    bool OpenTalk(const CString& peerId, const CString& peerName, const CString& peerServer,
                  const CString& mode) override;
    // Starts the second chat program with a peer; false when the request was refused.
    bool OpenBrenk(const CString& peerId, const CString& peerName, const CString& peerServer,
                   const CString& mode) override;
    // Frees the slot of a registered chat window that no longer holds its port (it ended
    // without closing its slot); true when it was freed.
    bool ReleaseGoneChatWindow(int slot);
    // The chat windows, for the page to read; it frees a slot through ReleaseChatSlot.
    const ChatSlots* ChatWindows() const override { return &m_session.Chats(); }
    // Frees a chat slot the page had its window give up; a slot whose window had not
    // registered also ends the hold its launch put on chat.
    void ReleaseChatSlot(int slot) override;
    // Sends the message of a window's envelope ("peer address]" + inner datagram) to the
    // server when it is the member's own chat message; false, sending nothing, otherwise.
    bool RelayOwnMessage(const CString& envelope);
    // Frees the flash-player slots whose player never registered.
    void TickMorvekSlots();

    // Profile and settings programs (VornasilDlg_Launchers.cpp).

    // Writes Selvonyra.ini with the member's profile and starts the profile program.
    void OpenSelvonyra() override;
    // Starts the settings program, which reads its own file.
    void OpenHoskandel() override;

    // Flash player (VornasilDlg_Morvek.cpp).

    // Starts a flash-player window with its launch record.
    void OpenMorvek(const CString& key, const CString& name, const CString& server, const CString& layout) override;

    // Exit (VornasilDlg_Exit.cpp).

    // Leaves: the questions about private files, the chat windows and the server told,
    // the socket released, the window closed.
    void OnCancel() override;
    // Deletes the member's private files, once the chat windows told to close have let
    // their transcripts go; names in a box what could not be deleted. FALSE when
    // ps_databak.ini or setup.ini could not be written (reported here), or the window went
    // meanwhile, which abandons the exit.
    BOOL DeletePrivateFiles();
    // Tells each registered chat window that the member leaves, once: it closes itself.
    void TellChatWindowsToClose();
private:
    char m_bChatWindowsTold = 0;
    // The member confirmed that his private files go: no message is written meanwhile.
    char m_bDeletingPrivateFiles = 0;

    HICON m_hIcon = nullptr;
    // Before the page, which keeps a reference to it.
    MemberSession m_session;
    CPropPageSearch m_page;
    int m_nKeepAliveTicks = 0;
    int m_nBlinkTicks = 0;
    // An incoming message waits to be seen.
    char m_bTrayBlink = 0;
    char m_bMoved = 0;
    char m_bHidden = 0;
    CString m_strMsgSenderName;
    CString m_strMsgSenderId;
    CString m_strMsgSenderAddr;
    char m_bExitNoPrompt = 0;
    // 0 offline, 1 announced, 2 online.
    int m_nLoginState = 0;
    int m_nPollTicks = 0;
    CTime m_lastPoll;
    CTrayIcon m_trayIcon;
    // Keys of the chat messages seen last (ChatMessageKey), oldest first, each compared
    // whole.
    std::deque<CString> m_recentMsgKeys;
    // Messages passed to a chat window that has not yet said it kept them, oldest first:
    // the key, the message and the datagram. A repeat of one is passed on again.
    struct ForwardedMessage {
        CString key;
        ChatMessage message;
        CString datagram;
    };
    std::deque<ForwardedMessage> m_forwardedMessages;
    // When each file-offer notifier still counted as open was started, oldest first.
    static constexpr int kOfferNotifiersMax = 4;
    CTime m_offerNotifierStarted[kOfferNotifiersMax];
    int m_nOfferNotifiers = 0;
    int m_nMorvekWaitTicks[kMorvekSlotCount] = {};
    // The flash-player slot a player of this machine (address) names in payload, with the
    // key it was started with; null for any other.
    MorvekSlot* MorvekSlotOf(const CString& payload, const CString& address);

public:
    // What tests read of the window's own state: whether it has initialised, the
    // announcement's acknowledgements from port 80 and a flash-player slot.
    bool HasInitialised() const { return m_bInitialised == 1; }
    int LoginAcknowledgements() const { return m_nLoginAckCount; }
    const MorvekSlot& MorvekSlotAt(int index) const { return m_morvekSlots[index]; }
    // 0 offline, 1 announced, 2 online.
    int LoginState() const { return m_nLoginState; }
    // True while an incoming message waits to be seen.
    bool TrayBlinking() const { return m_bTrayBlink == 1; }
    // True while the member has hidden the window.
    bool Hidden() const { return m_bHidden == 1; }
    // The workspace page, the window's one child window.
    CPropPageSearch& Page() { return m_page; }
    // The member's session: his record, his chat windows and the socket.
    MemberSession& Session() { return m_session; }
    const MemberSession& Session() const { return m_session; }

protected:
    // Exchanges nothing: the window has no controls of its own.
    void DoDataExchange(CDataExchange* pDX) override;
    // Starts the hub: socket, profile, announcement, page, timer and placement.
    BOOL OnInitDialog() override;
    // Records the client rectangle for the page after every move and size.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()
    // Adds the tray icon; -1 (no window) when it cannot be added.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Opens the about box for its system-menu item.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    // Draws the program icon while minimised.
    afx_msg void OnPaint();
    // The icon shown while the minimised window is dragged.
    afx_msg HCURSOR OnQueryDragIcon();
    // The 70 ms tick machine: placement, tray blink, keep-alive, leave-word poll.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Minimising hides the window in the tray.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Opens the chat with the sender of a waiting message, or shows the hidden window.
    afx_msg void OnMenuShowWindow();
    // Do-not-disturb for four hours.
    afx_msg void OnMenuDoNotDisturb();
    // Do-not-disturb for five minutes.
    afx_msg void OnMenuBackInFiveMinutes();
    // Ends do-not-disturb.
    afx_msg void OnMenuResumeTalk();
    // Hides the window in the tray.
    afx_msg void OnMenuHideWindow();
    // Passes the tray icon's mouse events to the tray icon.
    afx_msg LRESULT OnTrayCallback(WPARAM wParam, LPARAM lParam);
    // The session ends: the exit runs without the questions about private files.
    afx_msg void OnEndSession(BOOL bEnding);

private:
    // Opens talk (or Brenk): the slot, ip.ini and the start.
    bool LaunchChat(const CString& peerId, const CString& peerName, const CString& peerServer, const CString& mode,
                    bool brenk);
    // The member's record, to read.
    const OwnUserRecord& Member() const { return m_session.User(); }

    // The chat traffic, each message read once (VornasilDlg_ChatTraffic.cpp); datagram is
    // the whole datagram, passed on to a chat window as it came.
    void OnPeerMessage(const ChatMessage& message, const CString& datagram);
    // Puts a message no window shows in front of its sender's transcript, every record the
    // member has not seen kept, and bounds the strangers' transcripts; false, writing
    // nothing, when it cannot be kept (the transcript held or unwritable, too much unseen
    // text, too many strangers waiting, the private files going).
    bool KeepUnseenMessage(const ChatMessage& message, const CTime& now);
    // Passes a peer's message (its key as OnPeerMessage makes it) to the registered window
    // of slot, which acknowledges it once it has kept it; false when the window turned out
    // to be gone, and the slot was freed.
    bool PassToChatWindow(int slot, const ChatMessage& message, const CString& datagram, const CString& key);
    // The window of the peer says it has kept his message (tag and text): the message is
    // acknowledged to the server now, once.
    void OnMessageKept(const CString& peerId, const CString& tagAndText);
    // Acknowledges a kept message, or answers it with the absent member's reply; true
    // when the member is to be told of it (not absent, and not the peer's leaving).
    bool AcknowledgePeerMessage(const ChatMessage& message, const CString& datagram, const CTime& now);
    void OnChatAcknowledgement(const ChatAcknowledgement& ack, const CString& datagram, const CString& address);
    void OnFileOffer(const DeliveredFileOffer& offer);

    // The client rectangle recorded at the last move or size, and the window's rectangle
    // then; the page is placed in the client rectangle.
    RECT m_rcLastClient{};
    RECT m_rcPage{};
    RECT m_rcWindow{};
    // 1 once the window has initialised: presence answers reach the page only then.
    int m_bInitialised = 0;
    // Acknowledgements of the announcement that came from the server's port 80.
    int m_nLoginAckCount = 0;
    // Placements of the page that may still hide the window at start.
    int m_nStartHiddenCalls = 0;
    // The open flash-player windows.
    MorvekSlot m_morvekSlots[kMorvekSlotCount];
    // The sender rules' questions to this window (HubSenderFacts).
    SenderFacts m_senderFacts;
};
