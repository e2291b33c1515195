// The card centre: created afresh for each input, as the main client starts it, from the
// card's record in the block "plimb"; each datagram of the input reaches its socket
// through the real receive path, so the hub's answers and Brenk's reports are taken or
// dropped as the window takes them, and after each the window's 70 ms probe timer ticks
// as many times as the input says (the transcript probe waits ten). The window is
// destroyed at the end of the input (for long runs, after the inputs it serves in a row:
// fuzzsupport::WindowInputs).
//
// Each input starts from the same state: the program folder emptied, the block written
// again, the window's globals as a new process has them. Bit 0 of the first datagram's
// choice picks the card: one opened by the member, or one that asks for the automatic
// talk with its owner at once.
//
// Senders: the hub (this machine's port 80, the card's hub address), the server, a
// stranger, and Brenk (another program of this machine).
#include <cstdint>
#include <memory>
#include <string>

#include "HandOverMapping.h"
#include "PlimbDlg.h"
#include "hub_fuzz.h"

namespace {

constexpr const char* kOwnAddress = "127.77.4.1";

// The card's record as the main client hands it over: twenty fields, the hub's address
// and the body with its web address and comments.
std::string CardRecord(bool autoTalk)
{
    const char* fields[] = {autoTalk ? "1" : "0", "000789-2", "王五", "", "送货上门", "新到明前龙井", "30",
                            "促销100002", "面议", "srv7", "杭州", "西湖区", "龙井路1号", "0571-8888", "a@b.c",
                            "龙井茶庄", "", "1", "2026-12-14 10:00", "72"};
    std::string text;
    for (const char* f : fields)
        text += std::string(f) + "]]";
    return text + kOwnAddress + "]]明前特级，每斤三百。（网页：www.tea.example）(@@张三]好茶@@)(@@李四]送货很快@@)";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    hubfuzz::Start(kOwnAddress, "card_centre");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hubfuzz::Start(kOwnAddress, "card_centre");
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    static fuzzsupport::KeptWindow<CPlimbDlg> kept;
    CPlimbDlg* dlg = &hubfuzz::WindowFor(
        kept, kept.get() && kept.get()->Socket() && kept.get()->m_hWnd && !kept.get()->Closed(), data, size,
        [&] {
            static CHandOverWriter block;
            if (block.Write(kCardBlock, CardRecord(!datagrams.empty() && (datagrams[0].choice & 1)).c_str())
                != HandOverResult::Done)
                std::abort();
            SetProgramFolder(hubfuzz::Folder().c_str());
        },
        [](CPlimbDlg& made) { made.KillTimer(kPlimbTimerId); });
    for (const fuzzsupport::Datagram& d : datagrams) {
        // A centre that closed has released its socket: nothing more is heard.
        if (!dlg->Socket() || !dlg->m_hWnd || dlg->Closed())
            break;
        hubfuzz::Feed(dlg->Socket(), d, 80);
        for (int i = hubfuzz::TicksOf(d); i > 0 && dlg->m_hWnd && !dlg->Closed(); i--)
            dlg->SendMessage(WM_TIMER, kPlimbTimerId, 0);
    }
    kept.End();
    hubfuzz::EndInput();
    return 0;
}
