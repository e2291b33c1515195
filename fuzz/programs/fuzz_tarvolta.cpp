// The favourites card editor takes no datagrams: its socket lives only while a save is
// sent (it is opened, sent through and closed at once), so nothing outside ever reaches a
// read. What it takes from outside is its request in the block "tarvolta", written by
// whatever program of the machine: the target hands the input's first datagram over as
// that request (any sender), opens the editor on it, feeds the rest to the window's socket
// should it hold one, and presses Save, so the request's host, key and body go through
// the form and into the card the editor would send.
#include "TarvoltaDlg.h"
#include "program_fuzz.h"
#include "resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CTarvoltaDlg>()) {
        programfuzz::FreshInput();
        std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size, 1);
        programfuzz::HandOver(kSiteCardBlock, datagrams.empty() ? std::string() : datagrams[0].bytes);
    }
    programfuzz::Run<CTarvoltaDlg>(
        data, size, 80,
        [](CTarvoltaDlg& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), 0); },
        [](CTarvoltaDlg&) {});
    return 0;
}
