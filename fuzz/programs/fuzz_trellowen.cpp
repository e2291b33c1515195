// The message manager's receive dispatch: the window opened on a leave word in the block
// "Trellowen" (the hub this machine's), then the hub's answers (reply allowed or not,
// friend added, already a friend, no right, deleted) and anything else from the hub, the
// server's address, the own machine's other ports and strangers. A reply allowed writes
// the block "glemwik" and starts the leave-a-message window (recorded, not started).
#include "TrellowenDlg.h"
#include "program_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start();
    if (programfuzz::Starts<CTrellowenDlg>()) {
        programfuzz::FreshInput();
        programfuzz::HandOver("Trellowen", std::string("回复：周末聚会\r\n\r\n]100002-17-3]") + fuzzsupport::kOwnAddress
                                               + "]李四]100002]服务器1]2026-12-14 09:30]周六下午三点，老地方见。");
    }
    programfuzz::Run<CTrellowenDlg>(data, size, 80);
    return 0;
}
