// The hand-over block "Trellowen" as the message manager reads it at start: the block
// filled with the input's raw bytes (a full block keeps no terminating zero), then the
// program's window started, so its own start-up copies the block out and shows the
// message, and destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS)
// reads each further input's block with its own ReadLeaveWordMapping, after the message's
// fields, its view and the delete and add-friend buttons are put back as a new window has
// them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "TrellowenDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("trellowen");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CTrellowenDlg* const fresh = new CTrellowenDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CTrellowenDlg>(
        "Trellowen", data, size, {IDC_VIEW, IDC_DELETE, IDC_ADD_FRIEND}, [](CTrellowenDlg&) { return true; },
        [](CTrellowenDlg& dlg) {
            dlg.m_strSubject = fresh->m_strSubject;
            dlg.m_strPsId = fresh->m_strPsId;
            dlg.m_strHost = fresh->m_strHost;
            dlg.m_strSenderName = fresh->m_strSenderName;
            dlg.m_strSenderId = fresh->m_strSenderId;
            dlg.m_strSenderServer = fresh->m_strSenderServer;
            dlg.m_strResetDate = fresh->m_strResetDate;
            dlg.m_strMessage = fresh->m_strMessage;
            dlg.m_strView = fresh->m_strView;
            dlg.ReadLeaveWordMapping();
        });
    return 0;
}
