// The process-wide state of the main client.
#include "Globals.h"

#include "CardTables.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "afxfile.h"

RECT g_rcPage;

ChatSlot g_chatSlots[kChatSlotCount];
CDgramSocket* g_pSocket = nullptr;
char g_bChatOpening = 0;
char g_bButtonHoverArmed = 0;

int FindChatSlot(const CString& peerId)
{
    if (peerId.IsEmpty())
        return -1;
    for (int i = 0; i < kChatSlotCount; i++)
        if (g_chatSlots[i].inUse == 1 && g_chatSlots[i].peerId == peerId)
            return i;
    return -1;
}

void FixProgramFolder()
{
    // The folder of the running program, whatever the program file is called.
    SetProgramFolder(AfxGetProgramFolder());
}

void ResetClientState()
{
    g_ownUser = OwnUserRecord();
    for (ChatSlot& slot : g_chatSlots)
        slot = ChatSlot{};
    g_rcPage = RECT{};
    SetProgramFolder("");
    g_bChatOpening = 0;
    g_bButtonHoverArmed = 0;
    ResetRemoteBoxes();
}
