// Who may send each code that the main client's hub, its handlers and the workspace page
// take: one table, checked by the hub before anything reads a datagram. A program that
// adds a code adds its row here.
#pragma once

#include <functional>
#include <vector>

#include "afxstr.h"

// Who may send a code.
enum class Sender {
    Server,             // only the address the server's host resolves to
    OwnMachine,         // only a program of this machine that the member's own user runs
    OwnMachineOrServer, // a chat window's notice, or the server's acknowledgement
};

struct SenderRule {
    const char* code;
    Sender sender;
    // 0, or the "~@" field (counted from 1) that must hold the member's own ID: a server
    // datagram meant for one member.
    int ownIdField;
};

// What the check needs to know of this machine and the member.
struct SenderFacts {
    CString ownId;
    // True when a datagram from the address and port came from a program of this machine
    // that runs as the member's own user: another user's programs on the same machine
    // send from the same addresses.
    std::function<bool(const CString& address, UINT port)> isOwnProgram;
    // True when the address is the server's.
    std::function<bool(const CString&)> isServer;
};

// Every rule, one per code.
const std::vector<SenderRule>& SenderRules();

// The rule of a code (compared whole), or null when no rule names it.
const SenderRule* FindSenderRule(const CString& code);

// Every code the hub and its handlers take; the page takes the codes it routes
// (CPropPageSearch::RoutedCodes). A handler that takes a new code lists it here.
const std::vector<const char*>& HubTakenCodes();

// True when a datagram of code with payload from address:port may be taken. A code without a
// rule passes: nobody takes it, and it is dropped where it ends.
bool SenderAllowed(const CString& code, const CString& payload, const CString& address, UINT port,
                   const SenderFacts& facts);
