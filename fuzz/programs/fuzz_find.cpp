// The find window's receive dispatch: the window opened, then datagrams from the hub,
// the server's address, the own machine and strangers (the window reads and drops what
// comes; the workspace page shows the results).
#include "FindDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CFindDlg>()) {
        programfuzz::FreshInput();
    }
    programfuzz::Run<CFindDlg>(data, size, 80);
    return 0;
}
