// The record the main client hands the file sender: whom the file goes to and what the
// sender needs to offer it, as "]"-ended fields in the sender's own hand-over block.
#pragma once

#include "afxstr.h"

// The sender's own block: a file offer arriving meanwhile is written into another one,
// so it never replaces the record the sender is about to read.
inline constexpr const char* kOutgoingFileBlock = "kavrinot";

struct OutgoingFileRecord {
    CString myName;
    CString myId;
    CString peerId;
    CString peerName;
    CString peerServer;    // read, not used
    CString hubAddress;    // the own LAN address: the hub on this machine
    CString publicAddress; // read, not used
    CString level;         // the size-level digit of relayed files
};

// Reads the record's fields in order; a field without its "]" and every one after it
// stays empty. False, with nothing read, when the text holds no "]".
bool ParseOutgoingFileRecord(const CString& text, OutgoingFileRecord& out);
