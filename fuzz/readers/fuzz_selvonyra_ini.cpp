// The profile program's start: Selvonyra.ini, the member's profile the main client
// writes, read by the window's own start-up (a file over its limit is not taken and the
// window closes). Each input with a window of its own (the default) starts the window
// whole and destroys it; a window kept for several inputs (VORNASIL_FUZZ_WINDOW_INPUTS)
// reads each further input's file with its own reader, ReadSelvonyraLaunchFile, the form's
// fields emptied first as a new window has them (a window the reader closed is replaced).
// Input: the file (sender byte 3: no file).
#include <cstdint>

#include "SelvonyraDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 1);
    readers::PutFile(kLaunchFileName, parts[0], readers::Absent(data, size, 1)[0]);
    readers::RunKeptWindow<CSelvonyraDlg>(
        data, size, [](CSelvonyraDlg& dlg) { return !dlg.m_bClosed; },
        [](CSelvonyraDlg& dlg) {
            for (CString* field : {&dlg.m_strMemberId, &dlg.m_strLoadedMemberId, &dlg.m_strName, &dlg.m_strCompany,
                                   &dlg.m_strPhone, &dlg.m_strAddress, &dlg.m_strMail, &dlg.m_strWeb,
                                   &dlg.m_strRemark, &dlg.m_strCity, &dlg.m_strHubAddress})
                field->Empty();
            dlg.ReadSelvonyraLaunchFile();
        });
    return 0;
}
