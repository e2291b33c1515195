// The hand-over block "plimb" as the card centre reads it at start: the block filled with
// the input's raw bytes (a full block keeps no terminating zero), then the program's
// window started, so its own start-up copies the block out, reads the card and shows it,
// and destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS) reads each
// further input's block with its own ReadCardDetailMapping and ShowCard, after the card's
// fields and texts are put back as a new window has them (the reading sets every control
// it shows).
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "PlimbDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("plimb");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CPlimbDlg* const fresh = new CPlimbDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CPlimbDlg>(
        kCardBlock, data, size, {}, [](CPlimbDlg& dlg) { return !dlg.m_bClosed; },
        [](CPlimbDlg& dlg) {
            dlg.m_card = fresh->m_card;
            dlg.m_strWebAddress = fresh->m_strWebAddress;
            dlg.m_strBody = fresh->m_strBody;
            dlg.m_strComments = fresh->m_strComments;
            dlg.m_strCardText = fresh->m_strCardText;
            dlg.m_strContactText = fresh->m_strContactText;
            dlg.ReadCardDetailMapping();
            dlg.ShowCard();
        });
    return 0;
}
