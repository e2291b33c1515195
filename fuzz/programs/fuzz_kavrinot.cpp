// The file sender's receive dispatch: the window started as the main client starts it
// (its record in the block "kavrinot", the member's file chosen on the first tick and
// offered), then the receiver's and the hub's datagrams on UDP 90: block requests,
// call-back requests, refusals, completions and breaks, from the peer, the hub (relay
// mode, and call backs) and strangers. The input's first byte chooses the file's size and
// the member's level (the relay's size limit).
#include "KavrinotDlg.h"
#include "OutgoingFileRecord.h"
#include "program_fuzz.h"

namespace {

constexpr UINT kReceiverPort = 91;
// Sizes about the block and window bounds (a block is 1000 bytes).
constexpr unsigned kSizes[] = {1, 1000, 2501, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start(true);
    const unsigned variant = programfuzz::Variant(data, size);
    if (programfuzz::Starts<CKavrinotDlg>()) {
        programfuzz::FreshInput();
        const std::string level = variant & 4 ? "0" : "9";
        // The record as the main client writes it; the hub is the fuzzed machine's.
        programfuzz::HandOver(kOutgoingFileBlock, std::string("张三]10001]20002]李四]server]") + fuzzsupport::kOwnAddress
                                                      + "]203.0.113.9]" + level + "]");
        fuzzsupport::WriteFile("offer.bin", std::string(kSizes[variant & 3], 'k'));
        platform::TestDesktop::Active()->QueueFilePath(fuzzsupport::Folder() + "offer.bin");
    }
    programfuzz::Run<CKavrinotDlg>(
        data, size, kReceiverPort, [](CKavrinotDlg& dlg) { programfuzz::Tick(dlg, 1); }, [](CKavrinotDlg&) {});
    return 0;
}
