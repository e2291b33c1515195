// The new-message notifier takes no datagrams: its socket has no owner and lives only
// while the interval report is sent as it closes, so nothing outside ever reaches a read.
// What it takes from outside is its notice in the block "Pondrelo", written by whatever
// program of the machine: the target hands the input's first datagram over as that notice
// (any sender), opens the notifier on it (the sound player it names is started: recorded,
// not run), lets it show itself, feeds the rest to the window's socket should it hold one,
// and closes it, which reports the interval to the hub.
//
// The notifier closes on every input, so a window kept for several inputs
// (VORNASIL_FUZZ_WINDOW_INPUTS) is taken up again for the next input as the notifier's
// start leaves it: the notice's host and text put back as a new window has them (its
// start's first exchange), then its own StartNotice (parked, the default interval, the
// input's notice read, the ticks begun) before it shows itself and closes again.
#include "PondreloDlg.h"
#include "program_fuzz.h"

namespace {

// Two ticks show the notice, then the member closes it.
void ShowAndClose(CPondreloDlg& dlg)
{
    for (int i = 0; i < kPondreloShowTick; i++)
        programfuzz::Tick(dlg, kPondreloTimerId);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    static const CPondreloDlg* const fresh = new CPondreloDlg(); // never made: its fields as at start
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    CPondreloDlg* dlg =
        programfuzz::StartOnBlock<CPondreloDlg>(kPondreloBlock, datagrams, data, size, [](CPondreloDlg& again) {
            again.m_strHost = fresh->m_strHost;
            again.m_strNotice = fresh->m_strNotice;
            again.UpdateData(FALSE);
            again.StartNotice();
        });
    if (!dlg)
        return 0;
    ShowAndClose(*dlg);
    programfuzz::FeedAll(*dlg, datagrams, 80, [](CPondreloDlg&) {});
    programfuzz::Kept<CPondreloDlg>().End();
    return 0;
}
