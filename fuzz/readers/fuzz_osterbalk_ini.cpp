// The statement's start: osterbalk.ini, "/" + member ID + "/" as the workspace writes it,
// read by the window's own start-up (a file of 50 bytes or more, one without its closing
// "/" or with an ID that is not letters and digits is refused with a box). Each input
// with a window of its own (the default) starts the window whole and destroys it; a
// window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS) reads each further input's
// file with its own reader, ReadOsterbalkFile, the member ID emptied first as a new
// window has it.
// Input: the file (sender byte 3: no file).
#include <cstdint>

#include "OsterbalkDlg.h"
#include "StatementRules.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 1);
    readers::PutFile(kLaunchFileName, parts[0], readers::Absent(data, size, 1)[0]);
    readers::RunKeptWindow<COsterbalkDlg>(
        data, size, [](COsterbalkDlg& dlg) { return !dlg.m_bClosed; },
        [](COsterbalkDlg& dlg) {
            dlg.m_strMemberId.Empty();
            dlg.ReadOsterbalkFile();
        });
    return 0;
}
