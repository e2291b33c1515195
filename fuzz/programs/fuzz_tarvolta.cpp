// The favourites card editor takes no datagrams: its socket lives only while a save is
// sent (it is opened, sent through and closed at once), so nothing outside ever reaches a
// read. What it takes from outside is its request in the block "tarvolta", written by
// whatever program of the machine: the target hands the input's first datagram over as
// that request (any sender), opens the editor on it, feeds the rest to the window's socket
// should it hold one, and presses Save, so the request's host, key and body go through
// the form and into the card the editor would send.
//
// A save that went out closes the editor, so a window kept for several inputs
// (VORNASIL_FUZZ_WINDOW_INPUTS) is taken up again for the next input as the editor's
// start leaves it: the request, the form and the closed mark put back as a new window has
// them (its start's first exchange), then its own ReadCardEditMapping reads the input's
// request and Save is pressed.
#include "TarvoltaDlg.h"
#include "program_fuzz.h"
#include "resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    static const CTarvoltaDlg* const fresh = new CTarvoltaDlg(); // never made: its fields as at start
    std::vector<fuzzsupport::Datagram> datagrams = fuzzsupport::Split(data, size);
    CTarvoltaDlg* dlg =
        programfuzz::StartOnBlock<CTarvoltaDlg>(kSiteCardBlock, datagrams, data, size, [](CTarvoltaDlg& again) {
            again.m_bClosed = fresh->m_bClosed;
            again.m_request = fresh->m_request;
            again.m_strDescription = fresh->m_strDescription;
            again.m_strWebAddress = fresh->m_strWebAddress;
            again.UpdateData(FALSE);
            again.ReadCardEditMapping();
        });
    if (!dlg)
        return 0;
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), 0);
    programfuzz::FeedAll(*dlg, datagrams, 80, [](CTarvoltaDlg&) {});
    programfuzz::Kept<CTarvoltaDlg>().End();
    return 0;
}
