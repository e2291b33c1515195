// The process-wide state of the main client that more than one window uses. The card
// tables of the workspace (g_results, g_myCards) live with the workspace page.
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

// One open flash-player window.
struct MorvekSlot {
    char inUse = 0;
    int port = 0;
    CString key;
};
constexpr int kMorvekSlotCount = 10;

extern RECT g_rcMainWindow;
extern RECT g_rcPage;
extern MorvekSlot g_morvekSlots[kMorvekSlotCount];
extern CString g_strCurrentGroupName;

extern ChatSlot g_chatSlots[kChatSlotCount];
// The process's one datagram socket: the sign-in window's, then the main window's.
extern CDgramSocket* g_pSocket;
// 1 while a chat window is starting; chat launches are refused and incoming chat
// messages dropped meanwhile. The main window releases it when the window does not
// register in time.
extern char g_bChatOpening;
// 1 once the main window has initialised.
extern int g_bMainWindowShown;
// Bitmap buttons track hovering only while this is not 0.
extern char g_bButtonHoverArmed;

// Acknowledgements of the announcement that came from the server's port 80.
extern int g_nLoginAckCount;
// Placements of the page that may still hide the main window at start.
extern int g_nStartHiddenCalls;

// The slot in use that holds the chat window with peerId (compared as text), or -1.
int FindChatSlot(const CString& peerId);

// Fixes the program folder: the running program's folder with its trailing separator.
void FixProgramFolder();

// Puts every process-wide state of the main client back as at the program's start: the
// own user record, the chat and flash-player tables, the card tables,
// the rectangles, the flags and counters and the open remote boxes. The socket is left
// to the window that owns it. For tests, which start many windows in one process.
void ResetClientState();
