// The hand-over block "rendusko" as the file receiver reads it at start: the block filled
// with the input's raw bytes (a full block keeps no terminating zero), then the program's
// window started, so its own start-up copies the block out, reads the record and chooses
// the transport from its addresses, and destroyed. A window kept for several inputs
// (VORNASIL_FUZZ_WINDOW_INPUTS) reads each further input's block with its own
// ReadIncomingFileMapping and ApplyTransport, after the record's fields and the transport
// are put back as a new window has them.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "RenduskoDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("rendusko");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    static const CRenduskoDlg* const fresh = new CRenduskoDlg(); // never made: its fields as at start
    readers::RunHandOverWindow<CRenduskoDlg>(
        kIncomingRecordBlock, data, size, {}, [](CRenduskoDlg& dlg) { return !dlg.m_bClosed; },
        [](CRenduskoDlg& dlg) {
            dlg.m_strPeerAddress = fresh->m_strPeerAddress;
            dlg.m_nPeerPort = fresh->m_nPeerPort;
            dlg.m_strFileName = fresh->m_strFileName;
            dlg.m_nFileSize = fresh->m_nFileSize;
            dlg.m_strPeerName = fresh->m_strPeerName;
            dlg.m_strSenderLanAddress = fresh->m_strSenderLanAddress;
            dlg.m_strHubAddress = fresh->m_strHubAddress;
            dlg.m_strPublicAddress = fresh->m_strPublicAddress;
            dlg.m_strPeerId = fresh->m_strPeerId;
            dlg.m_nBlockCount = fresh->m_nBlockCount;
            dlg.m_nLastBlockSize = fresh->m_nLastBlockSize;
            dlg.m_transport = fresh->m_transport;
            dlg.m_bCallBack = fresh->m_bCallBack;
            dlg.m_bRelay = fresh->m_bRelay;
            dlg.ReadIncomingFileMapping();
            dlg.ApplyTransport();
        });
    return 0;
}
