// The leave-a-message window's receive dispatch: the window opened on its request in
// the block "glemwik" (the hub this machine's), then datagrams from the hub, the
// server's address, the own machine and strangers (the window reads and drops what
// comes).
#include "GlemwikDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CGlemwikDlg>()) {
        programfuzz::FreshInput();
        programfuzz::HandOver(kRequestBlock, std::string("周末聚会]100002]") + fuzzsupport::kOwnAddress + "]李四]");
    }
    programfuzz::Run<CGlemwikDlg>(data, size, 80);
    return 0;
}
