// The favourites card editor takes no datagrams: its socket lives only while a save is
// sent (it is opened, sent through and closed at once), so nothing outside ever reaches a
// read. What it takes from outside is its request in the block "tarvolta", written by
// whatever program of the machine: the target hands the input's first datagram over as
// that request (any sender), opens the editor on it, feeds the rest to the window's socket
// should it hold one, and presses Save, so the request's host, key and body go through
// the form and into the card the editor would send.
//
// Every input has a window of its own, whatever VORNASIL_FUZZ_WINDOW_INPUTS says.
#include "TarvoltaDlg.h"
#include "program_fuzz.h"
#include "resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    // A window of its own for every input: what its start sets is the window's own, and
    // nothing outside it puts that back.
    programfuzz::Kept<CTarvoltaDlg>().Drop();
    CTarvoltaDlg* dlg =
        programfuzz::StartOnBlock<CTarvoltaDlg>(kSiteCardBlock, datagrams, data, size, [](CTarvoltaDlg&) {});
    if (!dlg)
        return 0;
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), 0);
    programfuzz::FeedAll(*dlg, datagrams, 80, [](CTarvoltaDlg&) {});
    programfuzz::Kept<CTarvoltaDlg>().End();
    return 0;
}
