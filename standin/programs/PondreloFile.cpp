// Stand-in for PondreloFile, the file-offer notifier outside the system. The main client
// writes the offer into the block "PondreloFile":
//   "(sd:" sound program ")(fl:" own LAN address "]" nine fields each ended by "]" ":fl)" prompt
// The notifier starts the sound program, asks the member with the prompt, and then
//   - on yes: writes the nine fields into the same block "PondreloFile" (the main client
//             writes no further offer over them until the receiver has taken them),
//             starts Rendusko.exe from its program folder and stays a few seconds, so that
//             a block it created lives until the receiver has read it;
//   - on no:  sends "pondrelo_no_receive_" + sender address "]" sender port to the main
//             client's UDP port 80 at the own LAN address.
// The question is a message box the drive socket answers, unless the environment variable
// VORNASIL_STANDIN_OFFER answers it for a test: "accept" or "refuse" (no box is shown).
// Every step is recorded to the trace:
//   {"event":"standin_offer","decision":"accepted"|"refused"|"no offer","asked":"box"|"setting",...}
#include <cstdlib>
#include <cstring>

#include "FileOfferNotice.h"
#include "ProgramStandin.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxshell.h"
#include "afxsock.h"
#include "afxtrace.h"
#include "afxwnd.h"

namespace {

// How long the notifier keeps the receiver's block after starting it.
const int kKeepBlockMs = 10000;

// The answer a test set, IDYES or IDNO; 0 when the member is to be asked.
int PresetAnswer()
{
    const char* preset = std::getenv("VORNASIL_STANDIN_OFFER");
    if (preset && std::strcmp(preset, "accept") == 0)
        return IDYES;
    if (preset && std::strcmp(preset, "refuse") == 0)
        return IDNO;
    return 0;
}

} // namespace

class CPondreloFileStandinApp : public CWinApp {
public:
    // Reads the offer, asks the member and passes the answer on.
    BOOL InitInstance() override
    {
        CString notice = standin::TraceStartWithBlock("PondreloFile", "PondreloFile");
        FileOfferNotice offer;
        if (!ParseFileOfferNotice(notice, offer)) {
            platform::TraceEvent("standin_offer", {{"decision", "no offer"}});
            return FALSE;
        }
        CString record = FormatFileOfferRecord(offer.record);

        if (!offer.sound.IsEmpty())
            ShellExecute(nullptr, "open", AfxGetProgramFolder() + offer.sound, nullptr, nullptr, SW_SHOWNORMAL);
        int answer = PresetAnswer();
        const char* asked = answer ? "setting" : "box";
        if (!answer)
            answer = MessageBox(nullptr, offer.prompt, "提示信息", MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            bool written = standin::WriteHandOverBlock("PondreloFile", record);
            HINSTANCE started =
                ShellExecute(nullptr, "open", AfxGetProgramFolder() + "Rendusko.exe", nullptr, nullptr, SW_SHOWNORMAL);
            platform::TraceEvent("standin_offer", {{"decision", "accepted"},
                                                   {"asked", asked},
                                                   {"record", record},
                                                   {"block", written ? "written" : "failed"},
                                                   {"receiver", (INT_PTR)started > 32 ? "started" : "missing"}});
            // The block goes with the program that created it: keep it until the receiver
            // has surely read it.
            platform::PumpEvents(kKeepBlockMs);
        } else {
            CString text =
                CString(kCodePondreloNoReceive) + offer.record.senderAddress + "]" + offer.record.senderPortText;
            CAsyncSocket socket;
            if (socket.Create(0, SOCK_DGRAM, FD_READ))
                socket.SendTo((LPCTSTR)text, text.GetLength(), 80, offer.hubAddress);
            platform::TraceEvent("standin_offer", {{"decision", "refused"},
                                                   {"asked", asked},
                                                   {"sent", text},
                                                   {"to", offer.hubAddress}});
        }
        return FALSE;
    }
};

CPondreloFileStandinApp thePondreloFileApp;
