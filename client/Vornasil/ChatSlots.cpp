// The table of open chat windows.
#include "ChatSlots.h"

int ChatSlots::Find(const CString& peerId) const
{
    if (peerId.IsEmpty())
        return -1;
    for (int i = 0; i < kChatSlotCount; i++)
        if (m_slots[i].inUse == 1 && m_slots[i].peerId == peerId)
            return i;
    return -1;
}

int ChatSlots::Reserve(const CString& peerId, bool brenk)
{
    for (int i = 0; i < kChatSlotCount; i++) {
        if (m_slots[i].inUse != 0)
            continue;
        m_slots[i] = ChatSlot{1, 0, peerId, (char)(brenk ? 1 : 0)};
        return i;
    }
    return -1;
}

void ChatSlots::Take(int index, const ChatSlot& launch)
{
    m_slots[index] = launch;
    m_slots[index].inUse = 1;
}
