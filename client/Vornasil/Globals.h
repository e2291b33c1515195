// The process-wide state of the main client: only what more than one window uses. Here,
// the chat slots, the socket, the chat-opening guard, the page's rectangle and the
// buttons' hover switch; elsewhere, the member's own record (g_ownUser, OwnUser.h), the
// program folder (ProgramFolder.h) and the open remote boxes (RemoteBox.h). Everything
// else has one owner: the main window keeps its own rectangle, start-up counters and
// flash-player slots; the workspace page's state lives with the page's owners
// (FriendPanel, GroupPanel, OwnCardSlots, SelectedCard, PageTicker, ResultTable).
#pragma once

#include "ProgramFolder.h"
#include "afxstr.h"
#include "afxtypes.h"

class CDgramSocket;

// One open chat window: in use, its registered port (0 until it registers), the peer's
// ID, and whether it is the second chat program. IDs are compared as text: "000123" and
// "123" are two members.
struct ChatSlot {
    char inUse = 0;
    int port = 0;
    CString peerId;
    char brenkFlag = 0;
};
constexpr int kChatSlotCount = 5;

// The main window's client rectangle, where the workspace page places itself.
extern RECT g_rcPage;

extern ChatSlot g_chatSlots[kChatSlotCount];
// The process's one datagram socket: the sign-in window's, then the main window's.
extern CDgramSocket* g_pSocket;
// 1 while a chat window is starting; chat launches are refused and incoming chat
// messages dropped meanwhile. The main window releases it when the window does not
// register in time.
extern char g_bChatOpening;
// Bitmap buttons track hovering only while this is not 0.
extern char g_bButtonHoverArmed;

// The slot in use that holds the chat window with peerId (compared as text), or -1.
int FindChatSlot(const CString& peerId);

// Fixes the program folder: the running program's folder with its trailing separator.
void FixProgramFolder();

// Puts every process-wide state of the main client back as at the program's start: the
// own user record, the chat slots, the page's rectangle, the program folder, the flags
// and the open remote boxes. The socket is left to the window that owns it. For tests,
// which start many windows in one process.
void ResetClientState();
