// The peeks the hub and the server read passing traffic with, against the parses the
// programs at either end read it with, on any bytes: a relay envelope's code, member ID
// and inner datagram, and a chat message's and an acknowledgement's two IDs, must come out
// the same both ways, and the peek's views must lie inside the bytes read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ChatMessage.h"
#include "CommandDatagram.h"
#include "RelayEnvelope.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

bool Inside(std::string_view part, std::string_view whole)
{
    return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

bool Same(std::string_view view, const CString& text)
{
    return view == std::string_view(text.str());
}

void CheckEnvelope(std::string_view bytes)
{
    RelayEnvelope parsed;
    RelayEnvelopeView peeked;
    const bool parsedOk = ParseRelayEnvelope(bytes.data(), (int)bytes.size(), parsed);
    Require(PeekRelayEnvelope(bytes, peeked) == parsedOk);
    if (!parsedOk)
        return;
    Require(Same(peeked.code, parsed.code) && Same(peeked.memberId, parsed.memberId)
            && Same(peeked.inner, parsed.inner));
    Require(Inside(peeked.memberId, bytes) && Inside(peeked.inner, bytes));
    Require(parsed.memberId.Find(kFieldMark) < 0);
}

void CheckChatIds(std::string_view payload)
{
    const CString text{std::string(payload)};
    ChatMessage message;
    ChatIdsView ids;
    const int closed = PeekChatIds(payload, ids);
    Require(closed >= 0 && closed <= 5);
    Require(ParseChatMessage(text, message) == (closed == 5));
    Require(Same(ids.receiverId, message.receiverId) && Same(ids.senderId, message.senderId));
    Require(Inside(ids.receiverId, payload) && Inside(ids.senderId, payload));

    ChatAcknowledgement ack;
    const int ackClosed = PeekChatAcknowledgementIds(payload, ids);
    Require(ackClosed >= 0 && ackClosed <= 2);
    Require(ParseChatAcknowledgement(text, ack) == (ackClosed == 2));
    Require(Same(ids.senderId, ack.senderId) && Same(ids.receiverId, ack.receiverId));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), std::min(size, (size_t)kDatagramBufferSize));
    CheckEnvelope(bytes);
    // A chat payload as the receivers have it: the text after the code, zero bytes and all
    // (the cut stops at the first), and the whole input too.
    CheckChatIds(bytes);
    if (bytes.size() >= (size_t)kCommandCodeLength)
        CheckChatIds(bytes.substr((size_t)kCommandCodeLength));
    return 0;
}
