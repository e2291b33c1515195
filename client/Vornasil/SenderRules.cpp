// The check of a datagram's sender against its code's rule.
#include "SenderRules.h"

#include "CommandDatagram.h"
#include "Routes.h"

namespace {

// Field n (from 1) of a "~@" list; empty when the list has fewer fields.
CString FieldOf(const CString& payload, int n)
{
    CString rest = payload, field;
    for (int i = 0; i < n; i++)
        field = TakeField(rest, kFieldMark);
    return field;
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
    bool fromSender = false;
    switch (rule.sender) {
    case Sender::Server:
        fromSender = facts.isServer(address);
        break;
    case Sender::OwnMachine:
        fromSender = facts.isOwnProgram(address, port);
        break;
    case Sender::OwnMachineOrServer:
        fromSender = facts.isServer(address) || facts.isOwnProgram(address, port);
        break;
    }
    if (!fromSender)
        return false;
    // A member without an ID yet is no addressee.
    return rule.ownIdField == 0 || (!facts.ownId.IsEmpty() && FieldOf(payload, rule.ownIdField) == facts.ownId);
}
