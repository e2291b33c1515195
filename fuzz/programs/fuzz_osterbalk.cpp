// The statement's receive dispatch: the window opened on osterbalk.ini, the member's
// income (or, by the input's first byte, expense) asked for, then answer pages and
// anything else from the hub (any port of the own machine), the server's address and
// strangers, on UDP 98. A full page asks for the next.
#include "OsterbalkDlg.h"
#include "StatementRules.h"
#include "program_fuzz.h"
#include "resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    const int button = programfuzz::Variant(data, size) & 1 ? IDC_EXPENSE : IDC_INCOME;
    if (programfuzz::Starts<COsterbalkDlg>()) {
        programfuzz::FreshInput();
        fuzzsupport::WriteFile(kLaunchFileName, "/100001/");
    }
    programfuzz::Run<COsterbalkDlg>(
        data, size, 80,
        [button](COsterbalkDlg& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); },
        [](COsterbalkDlg&) {});
    return 0;
}
