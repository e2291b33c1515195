// The relay envelope: a file program's datagram wrapped for the way through both hubs and
// the directory server. code, member ID, "~@", the inner datagram:
//   "file_command_data___" / "receive_file_comm___" from a file program to its hub, which
//   sends it on whole to the server, and the "_ok" forms from the server to the hub of the
//   member it names, which takes the inner datagram out and hands it to its file program.
// The member ID is text and ends at the first "~@" (looked for where a character starts and
// before any zero byte, as a string's search looks); the inner datagram is binary, zero
// bytes and marks included, and runs to the end.
//
// ParseRelayEnvelope makes the envelope's fields; the hub and the server, which pass a
// file's every block, read them where they lie through PeekRelayEnvelope. Both cut the same
// way, and a table test and a fuzz target hold them to it.
#pragma once

#include <string_view>
#include <vector>

#include "afxstr.h"

struct RelayEnvelope {
    CString code;
    CString memberId;
    CString inner;
};

// Reads an envelope of length bytes: false when shorter than a code or without "~@" in its
// member ID's place.
bool ParseRelayEnvelope(const char* bytes, int length, RelayEnvelope& out);

// Writes an envelope at the start of out, code, member ID, "~@" and the inner datagram,
// byte for byte, and gives its length. The buffer keeps its room from one envelope to the
// next (a relayed transfer wraps every block and every request), and what lies past the
// length is not the envelope's.
int WriteRelayEnvelope(std::vector<char>& out, const char* code, const CString& memberId, const char* inner,
                       int innerLength);

// An envelope's fields where they lie in the datagram read: valid while it is.
struct RelayEnvelopeView {
    std::string_view code;
    std::string_view memberId;
    std::string_view inner;
};
// Reads an envelope as ParseRelayEnvelope does, without copying a byte.
bool PeekRelayEnvelope(std::string_view datagram, RelayEnvelopeView& out);
