// The process-wide state of the main client that more than one window uses. The card
// tables of the workspace (the page's result table, the own card slots) live with the workspace page.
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
// own user record, the chat and flash-player tables, the card tables,
// the rectangles, the flags and counters and the open remote boxes. The socket is left
// to the window that owns it. For tests, which start many windows in one process.
void ResetClientState();
