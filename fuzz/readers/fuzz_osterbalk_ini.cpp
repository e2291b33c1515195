// The statement's start: osterbalk.ini, "/" + member ID + "/" as the workspace writes it, read by
// the window's own start-up (a file of 50 bytes or more, one without its closing "/" or with an ID
// that is not letters and digits is refused with a box). Every input has a window of its own,
// whatever VORNASIL_FUZZ_WINDOW_INPUTS says: what the reader sets is the window's own, and nothing
// outside it puts that back.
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
    readers::RunWindowEach<COsterbalkDlg>(data, size);
    return 0;
}
