// The new-message notifier takes no datagrams: its socket has no owner and lives only
// while the interval report is sent as it closes, so nothing outside ever reaches a read.
// What it takes from outside is its notice in the block "Pondrelo", written by whatever
// program of the machine: the target hands the input's first datagram over as that notice
// (any sender), opens the notifier on it (the sound player it names is started: recorded,
// not run), lets it show itself, feeds the rest to the window's socket should it hold one,
// and closes it, which reports the interval to the hub.
//
// Every input has a window of its own, whatever VORNASIL_FUZZ_WINDOW_INPUTS says.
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
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    // A window of its own for every input: what its start sets is the window's own, and
    // nothing outside it puts that back.
    programfuzz::Kept<CPondreloDlg>().Drop();
    CPondreloDlg* dlg =
        programfuzz::StartOnBlock<CPondreloDlg>(kPondreloBlock, datagrams, data, size, [](CPondreloDlg&) {});
    if (!dlg)
        return 0;
    ShowAndClose(*dlg);
    programfuzz::FeedAll(*dlg, datagrams, 80, [](CPondreloDlg&) {});
    programfuzz::Kept<CPondreloDlg>().End();
    return 0;
}
