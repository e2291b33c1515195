// The process-wide state of the main client that more than one window uses. The card
// tables of the workspace (the page's result table, the own card slots) live with the workspace page.
#pragma once

#include "ProgramFolder.h"
#include "afxstr.h"
#include "afxtypes.h"

class CDgramSocket;

// One entry of the friend table. An empty id marks a free entry; state is presence only
// (0 offline, 1 online) and blink 1 an unread chat message, so that neither loses the
// other (the list's row image comes from both, FriendTable's FriendImage); kind "fri" a
// friend, "man" a stranger; marks beginning "/22/" blacklisted.
struct FriendEntry {
    CString id;
    CString name;
    CString homeServer;
    CString kind;
    int state = 0;
    int blink = 0;
    CString marks;
};
constexpr int kFriendCount = 66;

// One entry of the ring of per-card message rules.
struct StarRuleEntry {
    CString psId;
    int ownerStar = 0;
    int minStar = 0;
};
constexpr int kStarRuleCount = 10;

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

extern FriendEntry g_friends[kFriendCount];
extern StarRuleEntry g_starRules[kStarRuleCount];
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
// own user record, the friend, star-rule, chat and flash-player tables, the card tables,
// the rectangles, the flags and counters and the open remote boxes. The socket is left
// to the window that owns it. For tests, which start many windows in one process.
void ResetClientState();
