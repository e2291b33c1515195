// The hand-over block "glemwik" as the leave-a-message window reads it at start: the block
// filled with the input's raw bytes (a full block keeps no terminating zero), then the
// program's window started, so its own start-up copies the block out and reads the
// request, and destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS)
// reads each further input's block with its own ReadLeaveWordRequestMapping, after the
// request's fields and the recipient line are put back as a new window has them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "GlemwikDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("glemwik");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CGlemwikDlg* const fresh = new CGlemwikDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CGlemwikDlg>(
        kRequestBlock, data, size, {IDC_RECIPIENT}, [](CGlemwikDlg& dlg) { return !dlg.m_bClosed; },
        [](CGlemwikDlg& dlg) {
            dlg.m_strSubject = fresh->m_strSubject;
            dlg.m_strRecipientId = fresh->m_strRecipientId;
            dlg.m_strHost = fresh->m_strHost;
            dlg.m_strRecipientName = fresh->m_strRecipientName;
            dlg.ReadLeaveWordRequestMapping();
        });
    return 0;
}
