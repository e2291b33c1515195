// The chat window: created afresh for each input, as the main client starts it, from its
// launch record (ip.ini), setup.ini and the conversation's transcript; each datagram of
// the input reaches its socket through the real receive path, and after each the
// window's 70 ms timer (resends, the status countdown, the title flashing) ticks as many
// times as the input says. The window is destroyed at the end of the input (with
// VORNASIL_FUZZ_WINDOW_INPUTS above 1 it serves further inputs until it closes; the
// event loop, and with it the window's painting, runs when it is let go).
//
// Each input starts from the same state: the program folder emptied and its files written
// again, the window's globals as a new process has them. Bit 0 of the first datagram's
// choice picks the launch record: a plain chat, or a sales talk with its transfer panel.
//
// Senders: the hub (this machine's port 80, the only sender the window listens to), the
// server, a stranger and another program of this machine.
#include <cstdint>
#include <memory>
#include <string>

#include "ChatTranscript.h"
#include "TalkDlg.h"
#include "hub_fuzz.h"

namespace {

constexpr const char* kOwnAddress = "127.77.3.1";

void WriteProgramFolder(bool sale)
{
    std::string launch = std::string("0]]") + kOwnAddress + "]]甲方]]000123]]home.a]]000456]]乙方]]home.b]]";
    launch += sale ? "1]]ref]]a]]x]]250]]30]]茶叶]]end]]" : "4]]";
    hubfuzz::WriteFile("ip.ini", launch);
    hubfuzz::WriteFile("setup.ini", std::string(40, '0') + "00");
    ChatTranscriptRecord earlier{"乙方", "你好", "26-03-05  10:20:30", "000456", "000123", "home.b"};
    hubfuzz::WriteFile("000123_000456.txt", FormatTranscriptRecord(earlier).str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    hubfuzz::Start(kOwnAddress, "talk");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hubfuzz::Start(kOwnAddress, "talk");
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    static fuzzsupport::KeptWindow<CTalkDlg> kept;
    CTalkDlg* dlg = &hubfuzz::WindowFor(
        kept, kept.get() && kept.get()->Socket() && kept.get()->m_hWnd, data, size,
        [&] {
            WriteProgramFolder(!datagrams.empty() && (datagrams[0].choice & 1));
            SetProgramFolder(hubfuzz::Folder().c_str());
            g_pTalkDlg = nullptr;
        },
        [](CTalkDlg& made) { made.KillTimer(1); });
    for (const fuzzsupport::Datagram& d : datagrams) {
        // A window that closed has released its socket: nothing more is heard.
        if (!dlg->Socket() || !dlg->m_hWnd)
            break;
        hubfuzz::Feed(dlg->Socket(), d, 80);
        for (int i = hubfuzz::TicksOf(d); i > 0 && dlg->m_hWnd && dlg->Socket(); i--)
            dlg->SendMessage(WM_TIMER, 1, 0);
    }
    // A window of its own for each input is let go here, and the event loop runs then; a
    // kept window's runs when it is let go, as the programs' targets do.
    kept.End();
    return 0;
}
