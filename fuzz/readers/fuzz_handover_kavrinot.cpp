// The hand-over block "kavrinot" as the file sender reads it at start: the block filled
// with the input's raw bytes (a full block keeps no terminating zero), then the program's
// window started, so its own start-up copies the block out and reads the record, and
// destroyed. A window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS) reads each
// further input's block with its own ReadOutgoingFileMapping, after the record's fields
// and the relay limit are put back as a new window has them; a window that could not
// hold its port (another sender has it) closed at start and reads nothing, as the program.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "KavrinotDlg.h"
#include "OutgoingFileRecord.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("kavrinot");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CKavrinotDlg* const fresh = new CKavrinotDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CKavrinotDlg>(
        kOutgoingFileBlock, data, size, {}, [](CKavrinotDlg& dlg) { return !dlg.m_bClosed; },
        [](CKavrinotDlg& dlg) {
            dlg.m_strMyName = fresh->m_strMyName;
            dlg.m_strMyId = fresh->m_strMyId;
            dlg.m_strPeerId = fresh->m_strPeerId;
            dlg.m_strPeerName = fresh->m_strPeerName;
            dlg.m_strPeerServer = fresh->m_strPeerServer;
            dlg.m_strHubAddress = fresh->m_strHubAddress;
            dlg.m_strPublicAddress = fresh->m_strPublicAddress;
            dlg.m_nSizeLimit = fresh->m_nSizeLimit;
            dlg.ReadOutgoingFileMapping();
        });
    return 0;
}
