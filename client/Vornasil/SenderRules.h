// Who may send a code the main client takes, and the check the hub makes before anything
// reads a datagram. Each code's rule is written in its row of the route table (Routes).
#pragma once

#include <functional>
#include <string_view>

#include "afxstr.h"

// Who may send a code.
enum class Sender {
    Server,             // only the address the server's host resolves to
    OwnMachine,         // only a program of this machine that the member's own user runs
    OwnMachineOrServer, // a chat window's notice, or the server's acknowledgement
};

struct SenderRule {
    Sender sender;
    // 0, or the "~@" field (counted from 1) that must hold the member's own ID: a server
    // datagram meant for one member.
    int ownIdField;
};

// What the check needs to know of this machine and the member.
struct SenderFacts {
    CString ownId;
    // This machine's address, where the member's programs send from: a datagram from it
    // that either may send is asked about as a program's first, any other as the server's
    // first, so that the answer seldom needs both questions. Empty: the server's first.
    CString ownAddress;
    // True when a datagram from the address and port came from a program of this machine
    // that runs as the member's own user: another user's programs on the same machine
    // send from the same addresses.
    std::function<bool(const CString& address, UINT port)> isOwnProgram;
    // True when the address is the server's.
    std::function<bool(const CString&)> isServer;
};

// True when a datagram with payload from address:port may be taken under the rule.
bool SenderAllowed(const SenderRule& rule, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts);
// The same for a payload read where it lies.
bool SenderAllowed(const SenderRule& rule, std::string_view payload, const CString& address, UINT port,
                   const SenderFacts& facts);
// The same for a code, under its route's rule. A code without a route passes: nobody takes
// it, and it is dropped where it ends.
bool SenderAllowed(const CString& code, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts);
