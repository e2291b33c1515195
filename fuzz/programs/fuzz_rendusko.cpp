// The file receiver's receive dispatch: the window started as the file-offer notifier
// starts it (its record in the block "rendusko", the save path chosen on the first tick,
// block 0 asked for), then the sender's datagrams on UDP 91: blocks, call backs and
// breaks, from the peer (the server's address at UDP 90; the hub's UDP 80 in relay mode)
// and strangers, with a tick after each. The input's first byte chooses the transport
// (direct, relay through the hub, call back) and the offered size.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BlockTransfer.h"
#include "RenduskoDlg.h"
#include "program_fuzz.h"

namespace {

constexpr unsigned kSizes[] = {1, 1000, 2501, 0};

// Where the member saves: beside the program folder, never in it, emptied for each input
// as the program folder is; removed when the process ends.
const std::string& SaveFolder()
{
    static const std::string folder = [] {
        const std::string& programs = fuzzsupport::Folder();
        const std::string path = programs.substr(0, programs.size() - 1) + "-received";
        static const std::string* removed = new std::string(path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*removed, ec);
        });
        return path + "/";
    }();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    programfuzz::Start(true);
    const unsigned variant = programfuzz::Variant(data, size);
    if (programfuzz::Starts<CRenduskoDlg>()) {
        programfuzz::FreshInput();
        const std::string own = fuzzsupport::kOwnAddress, sender = fuzzsupport::kServerAddress;
        // peer]port]name]size]peer name]sender's LAN address]hub]public address]peer ID]
        std::string senderLan = sender, hub = own, publicAddress = own;
        switch ((variant >> 2) & 3) {
        case 1: // relay: the sender behind its own network, the receiver seen otherwise
            senderLan = "10.0.0.5";
            publicAddress = "203.0.113.9";
            break;
        case 2: // call back: the sender behind its network, the receiver seen as it is
            senderLan = "10.0.0.5";
            break;
        default: // direct
            break;
        }
        programfuzz::HandOver(kIncomingRecordBlock, sender + "]90]offer.bin]" + std::to_string(kSizes[variant & 3])
                                                        + "]张三]" + senderLan + "]" + hub + "]" + publicAddress
                                                        + "]000123]");
        platform::TestDesktop::Active()->QueueFilePath(SaveFolder() + "saved.bin");
    }
    programfuzz::Run<CRenduskoDlg>(
        data, size, kFileSenderPort, [](CRenduskoDlg& dlg) { programfuzz::Tick(dlg, kTickTimer); },
        [](CRenduskoDlg& dlg) { programfuzz::Tick(dlg, kTickTimer); });
    return 0;
}
