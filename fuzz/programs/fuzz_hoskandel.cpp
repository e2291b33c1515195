// The settings window's receive dispatch: the window opened on its settings file, then
// datagrams from the hub, the server's address, the own machine and strangers (the
// window reads and drops what comes).
#include "HoskandelDlg.h"
#include "SettingsFiles.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CHoskandelDlg>()) {
        programfuzz::FreshInput();
        fuzzsupport::WriteFile(kSettingsFileName, "05www.a" + std::string(45, '0') + "1010101010");
    }
    programfuzz::Run<CHoskandelDlg>(data, size, 80);
    return 0;
}
