// The file sender's hand-over record.
#include "OutgoingFileRecord.h"

#include "CommandDatagram.h"

bool ParseOutgoingFileRecord(const CString& text, OutgoingFileRecord& out)
{
    // Without a single "]" the text is turned down at once and out keeps whatever it held before.
    if (text.Find(kItemMark) < 0)
        return false;
    CString rest = text;
    // The order of this array is the record's field order, so swapping two entries swaps what
    // those two fields receive.
    CString* fields[] = {&out.myName, &out.myId, &out.peerId, &out.peerName,
                         &out.peerServer, &out.hubAddress, &out.publicAddress, &out.level};
    for (CString* field : fields)
        *field = TakeField(rest, kItemMark);
    return true;
}
