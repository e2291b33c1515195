// The process-wide state of the main client.
#include "Globals.h"

#include "CardTables.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "afxfile.h"

RECT g_rcMainWindow;
RECT g_rcPage;
MorvekSlot g_morvekSlots[kMorvekSlotCount];
CString g_strCurrentGroupName;

ChatSlot g_chatSlots[kChatSlotCount];
CDgramSocket* g_pSocket = nullptr;
char g_bChatOpening = 0;
int g_bMainWindowShown = 0;
char g_bButtonHoverArmed = 0;
int g_nStartHiddenCalls = 0;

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
    for (MorvekSlot& slot : g_morvekSlots)
        slot = MorvekSlot();
    for (CardSlot& e : g_results)
        e = CardSlot();
    for (CardSlot& e : g_myCards)
        e = CardSlot();
    g_rcMainWindow = RECT{};
    g_rcPage = RECT{};
    SetProgramFolder("");
    g_strCurrentGroupName.Empty();
    g_bChatOpening = 0;
    g_bMainWindowShown = 0;
    g_bButtonHoverArmed = 0;
    g_nLoginAckCount = 0;
    g_nStartHiddenCalls = 0;
    ResetRemoteBoxes();
}
