// The process-wide state of the main client.
#include "Globals.h"

#include "afxfile.h"

FriendEntry g_friends[kFriendCount];
StarRuleEntry g_starRules[kStarRuleCount];
RECT g_rcMainWindow;
RECT g_rcPage;
MorvekSlot g_morvekSlots[kMorvekSlotCount];
CString g_strProgramFolder;
CString g_strCurrentGroupName;

ChatSlot g_chatSlots[kChatSlotCount];
CDgramSocket* g_pSocket = nullptr;
char g_bChatOpening = 0;
int g_bMainWindowShown = 0;
char g_bButtonHoverArmed = 0;

void FixProgramFolder()
{
    // The folder of the running program, whatever the program file is called.
    g_strProgramFolder = AfxGetProgramFolder();
}
