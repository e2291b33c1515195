// The hand-over block "belmuthe" as the group description viewer reads it at start: the
// block filled with the input's raw bytes (a full block keeps no terminating zero), then
// the program's window started, so its own start-up copies the block out and reads the
// record, and destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS)
// reads each further input's block with its own ShowGroupInfoText, after its text and the
// text's box are put back as a new window has them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "BelmutheDlg.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("belmuthe");
    static const CBelmutheDlg* const fresh = new CBelmutheDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CBelmutheDlg>(
        kGroupNameBlock, data, size, {IDC_GROUP_TEXT}, [](CBelmutheDlg&) { return true; },
        [](CBelmutheDlg& dlg) {
            dlg.m_strText = fresh->m_strText;
            dlg.ShowGroupInfoText();
        });
    return 0;
}
