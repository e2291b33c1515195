// The statement's start: osterbalk.ini, "/" + member ID + "/" as the workspace writes it,
// read by the window's own start-up (a file of 50 bytes or more, one without its closing
// "/" or with an ID that is not letters and digits is refused with a box); the window is
// then destroyed.
// Input: the file (sender byte 3: no file).
#include <cstdint>

#include "OsterbalkDlg.h"
#include "StatementRules.h"
#include "readers_support.h"

extern CString g_strProgramFolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    g_strProgramFolder = fuzzsupport::Folder().c_str();
    std::vector<std::string> parts = readers::Parts(data, size, 1);
    if (!readers::Absent(data, size, 1)[0])
        fuzzsupport::WriteFile(kLaunchFileName, parts[0]);
    readers::RunWindow<COsterbalkDlg>();
    return 0;
}
