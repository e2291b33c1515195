// The main client's sign-in window before the member is signed in: the window is created
// afresh for each input, as the program creates it at start, and each datagram of the
// input reaches its socket (UDP 83) through the real receive path. After each datagram
// the window's 10 ms timer ticks forty times for each step the input says, so the progress
// text and the time-out (500 ticks) are reached too. The window is destroyed at the end
// of the input.
//
// Each input starts from the program's start: every process-wide value put back by
// ResetClientState, the program folder emptied and hoskandel.ini written again, and the
// local settings read as the program reads them before it opens the window.
//
// Senders: the server (from its port 80, where the attribute request went), the hub's
// port of this machine, a stranger, and the sign-in service of this machine on port 81.
#include <cstdint>
#include <memory>

#include "Globals.h"
#include "LoginDlg.h"
#include "OwnUser.h"
#include "hub_fuzz.h"

namespace {
constexpr const char* kOwnAddress = "127.77.2.1";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    hubfuzz::Start(kOwnAddress, "login");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hubfuzz::Start(kOwnAddress, "login");
    static fuzzsupport::KeptWindow<CLoginDlg> kept;
    if (kept.Next(kept.get() && g_pSocket && kept.get()->m_hWnd)) {
        hubfuzz::BeginInput();
        hubfuzz::WriteFile("hoskandel.ini", "11000000000000000000");
        ResetClientState();
        g_strProgramFolder = hubfuzz::Folder().c_str();
        ReadLocalSettings(g_ownUser, g_strProgramFolder);
        auto made = std::make_unique<CLoginDlg>();
        if (!made->Create(CLoginDlg::IDD, nullptr))
            std::abort();
        kept.Made(made.release());
        kept.get()->KillTimer(1);
    } else {
        fuzzsupport::ClearDesktopRecords();
    }
    kept.Serve(data, size);
    CLoginDlg* dlg = kept.get();
    for (const fuzzsupport::Datagram& d : fuzzsupport::Split(data, size)) {
        // The window has decided and released its socket: nothing more is heard.
        if (!g_pSocket || !dlg->m_hWnd)
            break;
        hubfuzz::Feed(g_pSocket, d, 80, CLoginDlg::kSignOnServicePort);
        for (int i = hubfuzz::TicksOf(d) * 40; i > 0 && dlg->m_hWnd && g_pSocket; i--)
            dlg->SendMessage(WM_TIMER, 1, 0);
    }
    kept.End();
    hubfuzz::EndInput();
    return 0;
}
