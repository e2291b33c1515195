// The message manager's reading of its block "Trellowen", without its window: the
// message's subject, sender and text, and the view the window shows. The request it hands
// the leave-a-message window for a reply is read back with that window's own reader: it
// names the sender and host the message named, under the message's subject.
// Input: the block's bytes (as fuzz_handover_trellowen's).
#include <cstdint>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "LeaveWordRequest.h"
#include "TrellowenDlg.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    if (text.IsEmpty())
        return 0; // the window shows nothing and offers no reply
    const LeaveWordRecord r = ParseLeaveWordRecord(text);
    for (const CString* field : {&r.psId, &r.host, &r.senderName, &r.senderId, &r.senderServer, &r.resetDate})
        parsefuzz::Require(field->Find(kItemMark) < 0);
    parsefuzz::Require(LeftWholeChars(LeaveWordView(r), kTrellowenViewMax).GetLength() <= kTrellowenViewMax);

    LeaveWordRequest reply;
    parsefuzz::Require(ParseLeaveWordRequest(ReplyRequestText(r), reply));
    parsefuzz::Require(reply.subject == r.subject);
    parsefuzz::Require(reply.recipientId == r.senderId);
    parsefuzz::Require(reply.host == r.host);
    parsefuzz::Require(reply.recipientName == r.senderName);
    return 0;
}
