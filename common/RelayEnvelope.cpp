// The relay envelope, made and read.
#include "RelayEnvelope.h"

#include <cstring>

#include "CommandDatagram.h"

bool ParseRelayEnvelope(const char* bytes, int length, RelayEnvelope& out)
{
    // Null bytes or fewer bytes than a code give false.
    if (!bytes || length < kCommandCodeLength)
        return false;
    // The payload is kept whole, zero bytes and all; its search for the mark stops where
    // its text does.
    const CString payload(bytes + kCommandCodeLength, length - kCommandCodeLength);
    const int mark = payload.Find(kFieldMark);
    if (mark < 0)
        return false;
    // out is written only after the mark is found, so a false result leaves it as it was.
    out.code = CString(bytes, kCommandCodeLength);
    out.memberId = payload.Left(mark);
    // For a payload "M1~@xy~@z" the ID is "M1" and the inner datagram "xy~@z": later marks stay in
    // it.
    out.inner = payload.Mid(mark + (int)std::strlen(kFieldMark));
    return true;
}

int WriteRelayEnvelope(std::vector<char>& out, const char* code, const CString& memberId, const char* inner,
                       int innerLength)
{
    const size_t codeLength = std::strlen(code), markLength = std::strlen(kFieldMark);
    const size_t idLength = (size_t)memberId.GetLength();
    // A null inner or a length of zero or less writes no inner bytes, so the envelope ends with
    // the mark.
    const size_t innerBytes = inner && innerLength > 0 ? (size_t)innerLength : 0;
    const size_t length = codeLength + idLength + markLength + innerBytes;
    // Only a longer envelope than any before grows the room.
    if (out.size() < length)
        out.resize(length);
    char* p = out.data();
    std::memcpy(p, code, codeLength);
    std::memcpy(p + codeLength, memberId.str().data(), idLength);
    std::memcpy(p + codeLength + idLength, kFieldMark, markLength);
    if (innerBytes > 0)
        std::memcpy(p + codeLength + idLength + markLength, inner, innerBytes);
    // For a 20-byte code, ID "M1" and 100 inner bytes the length is 20+2+2+100 = 124; room left
    // from a longer envelope keeps its old bytes past that.
    return (int)length;
}

bool PeekRelayEnvelope(std::string_view datagram, RelayEnvelopeView& out)
{
    if (datagram.size() < (size_t)kCommandCodeLength)
        return false;
    const std::string_view payload = datagram.substr((size_t)kCommandCodeLength);
    const int mark = FindMark(payload, kFieldMark);
    if (mark < 0)
        return false;
    // Views into datagram, set only on success, as in ParseRelayEnvelope.
    out.code = datagram.substr(0, (size_t)kCommandCodeLength);
    out.memberId = payload.substr(0, (size_t)mark);
    out.inner = payload.substr((size_t)mark + std::strlen(kFieldMark));
    return true;
}
