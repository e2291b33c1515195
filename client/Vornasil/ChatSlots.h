// The chat windows open with the member's peers: five slots, each reserved when a window
// is launched, registered when the window reports its port and released when it ends,
// and the guard that holds chat back while one window is starting.
#pragma once

#include "afxstr.h"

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

class ChatSlots {
public:
    // The slot at index (0 to kChatSlotCount - 1).
    const ChatSlot& At(int index) const { return m_slots[index]; }
    const ChatSlot* begin() const { return m_slots; }
    const ChatSlot* end() const { return m_slots + kChatSlotCount; }

    // The slot in use that holds the chat window with peerId (compared as text), or -1.
    int Find(const CString& peerId) const;
    // Reserves the first free slot for a window about to be launched with peerId; its
    // index, or -1 when all five are taken.
    int Reserve(const CString& peerId, bool brenk);
    // The window of slot index reported from port: the slot is its from now on.
    void Register(int index, int port) { m_slots[index].port = port; }
    // Takes slot index for the window launch describes (port 0: one still starting).
    void Take(int index, const ChatSlot& launch);
    // Frees slot index.
    void Release(int index) { m_slots[index] = ChatSlot{}; }

    // While a chat window is starting, chat launches are refused and incoming chat
    // messages dropped: the window's slot is not settled yet.
    bool IsOpening() const { return m_bOpening; }
    void BeginOpening() { m_bOpening = true; }
    void EndOpening() { m_bOpening = false; }

private:
    ChatSlot m_slots[kChatSlotCount];
    bool m_bOpening = false;
};
