// The chat window's launch record.
#include "TalkLaunchRecord.h"

#include "CommandDatagram.h"

TalkLaunchRecord ParseTalkLaunchRecord(const CString& text)
{
    TalkLaunchRecord r;
    CString rest = text;
    // The nine fixed fields are taken in order, each TakeField consuming one field from rest.
    for (CString* field : {&r.slot, &r.hubAddress, &r.myName, &r.myId, &r.myServer, &r.peerId, &r.peerName,
                           &r.peerServer, &r.mode})
        *field = TakeField(rest, kRecordMark);
    if (r.IsTrade()) {
        for (CString* field : {&r.tradeRef, &r.direction, &r.tradeField3, &r.balance, &r.price, &r.goods})
            *field = TakeField(rest, kRecordMark);
        // The seventh trade field is read and dropped.
        TakeField(rest, kRecordMark);
    }
    // Each remaining "]]"-ended field overwrites launch, so the last one wins: rest "x]]7]]"
    // leaves "7".
    while (rest.Find(kRecordMark) >= 0)
        r.launch = TakeField(rest, kRecordMark);
    return r;
}
