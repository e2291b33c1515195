// The update shell's receive dispatch: setup.ini written and read once, the window started
// (it reads the file again at its start and sends its version query), then datagrams from
// the update server's address at UDP 85 (no-new-version, file lists, blocks), the own machine and
// strangers, with a tick after each. Files the lists name land in the program folder,
// which is emptied for every input.
#include "Download.h"
#include "SetupRecord.h"
#include "ZUBDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start(true);
    if (programfuzz::Starts<CZUBDlg>()) {
        programfuzz::FreshInput();
        fuzzsupport::WriteFile("setup.ini", "version number=2.000" + std::string(80, '4'));
        CString failure;
        if (!LoadSetupRecord(ProgramFolder() + kSetupFileName, g_setupRecord, failure))
            std::abort();
    }
    programfuzz::Run<CZUBDlg>(
        data, size, kUpdateServerPort, [](CZUBDlg&) {}, [](CZUBDlg& dlg) { programfuzz::Tick(dlg, kZubTickTimer); });
    return 0;
}
