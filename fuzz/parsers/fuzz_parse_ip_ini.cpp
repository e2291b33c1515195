// The chat window's reading of ip.ini, without its window: the file's text up to its
// first NUL, as the window reads it, cut into the launch record (a sales talk's trade
// fields and the launch number too) and the trade panel's numbers. No field holds the
// "]]" that ends it, and the fields joined again read back the same.
// Input: ip.ini, setup.ini, the transcript (as fuzz_ip_ini's; only the first is read here).
#include <cstdint>
#include <string>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "TalkLaunchRecord.h"
#include "TalkText.h"
#include "parse_support.h"

namespace {

bool SameRecord(const TalkLaunchRecord& a, const TalkLaunchRecord& b)
{
    return a.slot == b.slot && a.hubAddress == b.hubAddress && a.myName == b.myName && a.myId == b.myId
           && a.myServer == b.myServer && a.peerId == b.peerId && a.peerName == b.peerName
           && a.peerServer == b.peerServer && a.mode == b.mode && a.tradeRef == b.tradeRef
           && a.direction == b.direction && a.tradeField3 == b.tradeField3 && a.balance == b.balance
           && a.price == b.price && a.goods == b.goods && a.launch == b.launch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes;
    if (!parsefuzz::FilePart(data, size, 0, bytes))
        return 0;
    const TalkLaunchRecord r = ParseTalkLaunchRecord(CString(bytes.substr(0, bytes.find('\0'))));
    for (const CString* field : {&r.slot, &r.hubAddress, &r.myName, &r.myId, &r.myServer, &r.peerId, &r.peerName,
                                 &r.peerServer, &r.mode, &r.tradeRef, &r.direction, &r.tradeField3, &r.balance,
                                 &r.price, &r.goods, &r.launch})
        parsefuzz::Require(field->Find(kRecordMark) < 0);
    if (!r.IsTrade())
        parsefuzz::Require(r.tradeRef.IsEmpty() && r.direction.IsEmpty() && r.balance.IsEmpty() && r.goods.IsEmpty());
    int n = 0;
    ParseWholeNumber(r.balance, n);
    ParseWholeNumber(r.price, n);
    IsPlainMemberId(r.myId);
    IsPlainMemberId(r.peerId);

    CString joined = parsefuzz::Joined({&r.slot, &r.hubAddress, &r.myName, &r.myId, &r.myServer, &r.peerId,
                                        &r.peerName, &r.peerServer, &r.mode},
                                       kRecordMark);
    if (r.IsTrade()) {
        const CString skipped;
        joined += parsefuzz::Joined({&r.tradeRef, &r.direction, &r.tradeField3, &r.balance, &r.price, &r.goods,
                                     &skipped},
                                    kRecordMark);
    }
    if (!r.launch.IsEmpty())
        joined += r.launch + kRecordMark;
    parsefuzz::Require(SameRecord(ParseTalkLaunchRecord(joined), r));
    return 0;
}
