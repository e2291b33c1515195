// The main client's sign-in window before the member is signed in: the window is created
// afresh for each input, as the program creates it at start, and each datagram of the
// input reaches its socket (UDP 83) through the real receive path. After each datagram
// the window's 10 ms timer ticks as many times as the step the input says stands for
// (kTicks: from none to the whole 500-tick time-out, with the progress texts' ticks 99 and
// 100 among them), so the progress texts and the time-out are reached while most
// datagrams follow each other within a few ticks, as answers on a network do. The window
// is destroyed at the end of the input (with VORNASIL_FUZZ_WINDOW_INPUTS above 1 it serves
// further inputs while it waits; the event loop runs when it is let go).
//
// Each input starts from the program's start: a new member session, the program folder
// emptied and hoskandel.ini written again, and the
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
// The timer ticks after a datagram for each of the input's sixteen steps.
constexpr int kTicks[16] = {0, 0, 0, 1, 1, 2, 3, 5, 10, 20, 40, 99, 100, 200, 400, 500};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    hubfuzz::Start(kOwnAddress, "login");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hubfuzz::Start(kOwnAddress, "login");
    // The session the kept window signs in: a new one with each new window.
    static MemberSession session;
    static fuzzsupport::KeptWindow<CLoginDlg> kept;
    CLoginDlg* dlg = &hubfuzz::WindowFor(
        kept, kept.get() && session.Link().IsOpen() && kept.get()->m_hWnd, data, size,
        [] {
            hubfuzz::WriteFile("hoskandel.ini", "11000000000000000000");
            session = MemberSession();
            SetProgramFolder(hubfuzz::Folder().c_str());
            session.ReadLocalSettings(ProgramFolder());
            return std::make_unique<CLoginDlg>(session);
        },
        [](CLoginDlg& made) { made.KillTimer(1); });
    for (const fuzzsupport::Datagram& d : fuzzsupport::Split(data, size)) {
        // The window has decided and released its socket: nothing more is heard.
        if (!session.Link().IsOpen() || !dlg->m_hWnd)
            break;
        hubfuzz::Feed(session.Link().Socket(), d, 80, CLoginDlg::kSignOnServicePort);
        for (int i = kTicks[hubfuzz::TicksOf(d)]; i > 0 && dlg->m_hWnd && session.Link().IsOpen(); i--)
            dlg->SendMessage(WM_TIMER, 1, 0);
    }
    // A window of its own for each input is let go here, and the event loop runs then; a
    // kept window's runs when it is let go, as the programs' targets do.
    kept.End();
    return 0;
}
