// The check of a datagram's sender against its code's rule.
#include "SenderRules.h"

#include <cstring>

#include "CommandDatagram.h"
#include "Routes.h"

namespace {

// Whether field n (from 1) of a "~@" list is text; field n of a list with fewer fields is
// empty. Read in place: an envelope from the server carries a block of a file behind the
// addressee's ID, and the hub looks at every one.
bool FieldIs(std::string_view payload, int n, const CString& text)
{
    const int markLength = (int)std::strlen(kFieldMark);
    int start = 0;
    for (int i = 1; i < n; i++) {
        int at = FindMark(payload, kFieldMark, start);
        if (at < 0)
            return text.IsEmpty();
        start = at + markLength;
    }
    int end = FindMark(payload, kFieldMark, start);
    if (end < 0)
        return text.IsEmpty();
    return end - start == text.GetLength()
        && std::memcmp(payload.data() + start, static_cast<LPCTSTR>(text), (size_t)(end - start)) == 0;
}

} // namespace

bool SenderAllowed(const CString& code, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts)
{
    const Route* route = FindRoute(code);
    return !route || SenderAllowed(route->rule, payload, address, port, facts);
}

bool SenderAllowed(const SenderRule& rule, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts)
{
    return SenderAllowed(rule, std::string_view(payload, (size_t)payload.GetLength()), address, port, facts);
}

bool SenderAllowed(const SenderRule& rule, std::string_view payload, const CString& address, UINT port,
                   const SenderFacts& facts)
{
    bool fromSender = false;
    switch (rule.sender) {
    case Sender::Server:
        fromSender = facts.isServer(address);
        break;
    case Sender::OwnMachine:
        fromSender = facts.isOwnProgram(address, port);
        break;
    case Sender::OwnMachineOrServer:
        if (!facts.ownAddress.IsEmpty() && address == facts.ownAddress)
            fromSender = facts.isOwnProgram(address, port) || facts.isServer(address);
        else
            fromSender = facts.isServer(address) || facts.isOwnProgram(address, port);
        break;
    }
    if (!fromSender)
        return false;
    // A member without an ID yet is no addressee.
    return rule.ownIdField == 0 || (!facts.ownId.IsEmpty() && FieldIs(payload, rule.ownIdField, facts.ownId));
}
