// The file sender's reading of its block "kavrinot", without its window: the record's
// fields and the size limit of a relayed file its level gives. A text without "]" is no
// record; a record's fields never hold "]", so they are read back as they were joined.
// Input: the block's bytes (as fuzz_handover_kavrinot's).
#include <cstdint>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "OutgoingFileRecord.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    OutgoingFileRecord r;
    const bool read = ParseOutgoingFileRecord(text, r);
    parsefuzz::Require(read == (text.Find(kItemMark) >= 0));
    if (!read)
        return 0;
    RelaySizeLimit(r.level, 0);
    OutgoingFileRecord again;
    parsefuzz::Require(ParseOutgoingFileRecord(parsefuzz::Joined({&r.myName, &r.myId, &r.peerId, &r.peerName,
                                                                  &r.peerServer, &r.hubAddress, &r.publicAddress,
                                                                  &r.level},
                                                                 kItemMark),
                                               again));
    parsefuzz::Require(again.myName == r.myName && again.myId == r.myId && again.peerId == r.peerId
                       && again.peerName == r.peerName && again.peerServer == r.peerServer
                       && again.hubAddress == r.hubAddress && again.publicAddress == r.publicAddress
                       && again.level == r.level);
    return 0;
}
