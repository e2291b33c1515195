// The profile program's start: Selvonyra.ini, the member's profile the main client
// writes, read by the window's own start-up (a file over its limit is not taken and the
// window closes); the window is then destroyed.
// Input: the file (sender byte 3: no file).
#include <cstdint>

#include "SelvonyraDlg.h"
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
    readers::RunWindow<CSelvonyraDlg>();
    return 0;
}
