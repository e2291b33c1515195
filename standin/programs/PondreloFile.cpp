// Stand-in for PondreloFile, the file-offer notifier outside the system. The main client
// writes the offer into the block "PondreloFile":
//   "(sd:" sound program ")(fl:" own LAN address "]" nine fields each ended by "]" ":fl)" prompt
// The notifier starts the sound program, asks the member with the prompt, and then
//   - on yes: writes the nine fields into the same block and starts the file receiver;
//   - on no:  sends "pondrelo_no_receive_" + sender address "]" sender port to the main
//             client's UDP port 80 at the own LAN address.
// Every step is recorded to the trace; the question is a message box the drive socket answers.
#include <vector>

#include "ProgramStandin.h"
#include "StandinText.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxshell.h"
#include "afxsock.h"
#include "afxtrace.h"
#include "afxwnd.h"

namespace {

// The text between open and close in text; empty when either is missing.
CString Between(const CString& text, const char* open, const char* close)
{
    int a = text.Find(open);
    if (a < 0)
        return CString();
    a += (int)std::string(open).size();
    int b = text.Find(close, a);
    return b < 0 ? CString() : text.Mid(a, b - a);
}

} // namespace

class CPondreloFileStandinApp : public CWinApp {
public:
    // Reads the offer, asks the member and passes the answer on.
    BOOL InitInstance() override
    {
        CString notice = standin::TraceStartWithBlock("PondreloFile", "PondreloFile");
        CString sound = Between(notice, "(sd:", ")");
        CString offer = Between(notice, "(fl:", ":fl)");
        int cut = notice.Find(":fl)");
        CString prompt = cut < 0 ? CString() : notice.Mid(cut + 4);
        if (offer.IsEmpty()) {
            platform::TraceEvent("standin_offer", {{"decision", "no offer"}});
            return FALSE;
        }
        // The offer: own LAN address "]" then the nine fields of the incoming file.
        int bracket = offer.Find(']');
        CString hub = offer.Left(bracket);
        CString record = offer.Mid(bracket + 1);
        std::vector<CString> fields = standin::SplitText(record, "]");

        if (!sound.IsEmpty())
            ShellExecute(nullptr, "open", AfxGetProgramFolder() + sound, nullptr, nullptr, SW_SHOWNORMAL);
        int answer = MessageBox(nullptr, prompt, "提示信息", MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            standin::WriteHandOverBlock("PondreloFile", record);
            HINSTANCE started =
                ShellExecute(nullptr, "open", AfxGetProgramFolder() + "Rendusko.exe", nullptr, nullptr, SW_SHOWNORMAL);
            platform::TraceEvent("standin_offer", {{"decision", "accepted"},
                                                   {"record", record},
                                                   {"receiver", (INT_PTR)started > 32 ? "started" : "missing"}});
            // Keep the block alive a moment in case no other holder has it open.
            platform::PumpEvents(2000);
        } else {
            CString text = CString("pondrelo_no_receive_") + (fields.size() > 0 ? fields[0] : CString()) + "]"
                + (fields.size() > 1 ? fields[1] : CString());
            CAsyncSocket socket;
            if (socket.Create(0, SOCK_DGRAM, FD_READ))
                socket.SendTo((LPCTSTR)text, text.GetLength(), 80, hub);
            platform::TraceEvent("standin_offer", {{"decision", "refused"}, {"sent", text}, {"to", hub}});
        }
        return FALSE;
    }
};

CPondreloFileStandinApp thePondreloFileApp;
