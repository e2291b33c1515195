// The file receiver's reading of its block "rendusko", without its window: a notifier's
// offer is left alone; a record gives the sender's address, port, file name and size, the
// block layout of that size and the transport the addresses choose. The port is a port, the
// size one the receiver takes, and the nine fields read back as they were formatted.
// Input: the block's bytes (as fuzz_handover_rendusko's).
#include <cstdint>
#include <vector>

#include "BlockTransfer.h"
#include "FileOfferNotice.h"
#include "ReceiverRules.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    if (IsFileOfferNotice(text)) {
        FileOfferNotice notice;
        ParseFileOfferNotice(text, notice);
        return 0;
    }
    const IncomingFileRecord r = ParseIncomingFileRecord(text);
    parsefuzz::Require(r.peerPort >= 0 && r.peerPort <= 0xffff);
    parsefuzz::Require(r.fileSize <= kLargestSendableFile);
    const BlockLayout layout = BlockLayoutFor(r.fileSize);
    parsefuzz::Require((unsigned)layout.lastBlock * 1000u + (unsigned)layout.lastBlockSize == r.fileSize);
    for (const std::vector<CString>& servers : {std::vector<CString>{}, std::vector<CString>{r.peerAddress}})
        TransportName(ChooseTransport(r.peerAddress, r.senderLanAddress, r.publicAddress, r.hubAddress, servers));
    SaveDialogDefaultName(r.fileName);

    const FileOfferRecord fields = ParseFileOfferRecord(text);
    const FileOfferRecord again = ParseFileOfferRecord(FormatFileOfferRecord(fields));
    parsefuzz::Require(again.senderAddress == fields.senderAddress && again.senderPortText == fields.senderPortText
                       && again.fileName == fields.fileName && again.sizeText == fields.sizeText
                       && again.senderName == fields.senderName && again.senderLanAddress == fields.senderLanAddress
                       && again.hubAddress == fields.hubAddress && again.publicAddress == fields.publicAddress
                       && again.senderId == fields.senderId);
    return 0;
}
