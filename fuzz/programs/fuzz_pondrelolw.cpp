// The new-message notifier takes no datagrams: its socket has no owner and lives only
// while the interval report is sent as it closes, so nothing outside ever reaches a read.
// What it takes from outside is its notice in the block "Pondrelo", written by whatever
// program of the machine: the target hands the input's first datagram over as that notice
// (any sender), opens the notifier on it (the sound player it names is started: recorded,
// not run), lets it show itself, feeds the rest to the window's socket should it hold one,
// and closes it, which reports the interval to the hub.
#include "PondreloDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CPondreloDlg>()) {
        programfuzz::FreshInput();
        std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size, 1);
        programfuzz::HandOver(kPondreloBlock, datagrams.empty() ? std::string() : datagrams[0].bytes);
    }
    programfuzz::Run<CPondreloDlg>(
        data, size, 80,
        [](CPondreloDlg& dlg) {
            for (int i = 0; i < kPondreloShowTick; i++)
                programfuzz::Tick(dlg, kPondreloTimerId);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        [](CPondreloDlg&) {});
    return 0;
}
