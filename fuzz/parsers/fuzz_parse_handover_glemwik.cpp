// The leave-a-message window's reading of its block "glemwik", without its window: the
// request's subject, recipient, host and name, and the datagram a message to that
// recipient becomes. A text without "]" is no request; the recipient, host and name never
// hold the mark that ends them, and the datagram names the recipient the request named.
// Input: the block's bytes (as fuzz_handover_glemwik's).
#include <cstdint>

#include "CommandDatagram.h"
#include "LeaveWordRequest.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    LeaveWordRequest request;
    const bool read = ParseLeaveWordRequest(text, request);
    parsefuzz::Require(read == (text.Find(kItemMark) >= 0));
    if (!read) {
        parsefuzz::Require(request.subject.IsEmpty() && request.recipientId.IsEmpty() && request.host.IsEmpty()
                           && request.recipientName.IsEmpty());
        return 0;
    }
    for (const CString* field : {&request.recipientId, &request.host, &request.recipientName})
        parsefuzz::Require(field->Find(kItemMark) < 0);
    // The hub cuts the subject at the datagram's first "]": the recipient follows it.
    const CString datagram = LeaveWordDatagram(request.subject, request.recipientId, "x");
    CString rest = datagram.Mid((int)strlen(kCodeLeaveWordsPub1));
    TakeField(rest, kItemMark);
    parsefuzz::Require(TakeField(rest, kItemMark) == request.recipientId);
    return 0;
}
