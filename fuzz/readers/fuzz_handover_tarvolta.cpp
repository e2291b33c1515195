// The hand-over block "tarvolta" as the favourites card editor reads it at start: the
// block filled with the input's raw bytes (a full block keeps no terminating zero), then
// the program's window started, so its own start-up copies the block out and shows the
// request's card in the edits, and destroyed. A window kept for several inputs
// (VORNASIL_FUZZ_WINDOW_INPUTS) reads each further input's block with its own
// ReadCardEditMapping, after the request and the edits are put back as a new window has
// them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "TarvoltaDlg.h"
#include "readers_support.h"
#include "resource.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("tarvolta");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CTarvoltaDlg* const fresh = new CTarvoltaDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CTarvoltaDlg>(
        kSiteCardBlock, data, size, {IDC_DESCRIPTION, IDC_WEB_ADDRESS},
        [](CTarvoltaDlg& dlg) { return !dlg.m_bClosed; },
        [](CTarvoltaDlg& dlg) {
            dlg.m_request = fresh->m_request;
            dlg.m_strDescription = fresh->m_strDescription;
            dlg.m_strWebAddress = fresh->m_strWebAddress;
            dlg.ReadCardEditMapping();
        });
    return 0;
}
