// The hand-over block "Pondrelo" as the new-message notifier reads it at start: the block
// filled with the input's raw bytes (a full block keeps no terminating zero), then the
// program's window started, so its own start-up copies the block out and reads the
// notice, and destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS)
// reads each further input's block with its own ReadNoticeMapping, after the notice's
// host and text are put back as a new window has them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "PondreloDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("pondrelolw");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CPondreloDlg* const fresh = new CPondreloDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CPondreloDlg>(
        kPondreloBlock, data, size, {IDC_NOTICE}, [](CPondreloDlg&) { return true; },
        [](CPondreloDlg& dlg) {
            dlg.m_strHost = fresh->m_strHost;
            dlg.m_strNotice = fresh->m_strNotice;
            dlg.ReadNoticeMapping();
        });
    return 0;
}
