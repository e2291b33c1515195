// The hub's memory of the member's own programs, as it last found them in the kernel's
// socket table.
//
// A chat or a transfer through the hub passes one datagram from a program of the machine
// for every message or block, and reading the socket table for each of them cost the relay
// more than all the rest of its work. A program found there to be the member's own is
// taken as his again without a look while its datagrams keep coming close behind each
// other; after a pause, or a second after the last look, it is looked up afresh, so that a
// port its program has let go is checked again before anything from it is taken.
#pragma once

#include <functional>
#include <vector>

#include "afxstr.h"
#include "afxtypes.h"

class COwnProgramMemo {
public:
    // A pause longer than this between two datagrams, or this long since the last look,
    // and the table is read again.
    static constexpr DWORD kPauseMs = 100;
    static constexpr DWORD kLookAgainMs = 1000;
    // The programs remembered at once (the chat windows, the file programs, the notices):
    // the one heard from least lately gives its place to a new one.
    static constexpr size_t kPrograms = 8;

    using LookUp = std::function<bool(const CString& address, UINT port)>;

    // Whether address:port is one of the member's own programs, at the tick count now:
    // from the memory while it holds, else from lookUp, whose yes is remembered.
    bool IsOwnProgram(const CString& address, UINT port, DWORD now, const LookUp& lookUp);

private:
    struct Program {
        CString address;
        UINT port = 0;
        DWORD lookedAt = 0;
        DWORD lastSeen = 0;
    };
    std::vector<Program> m_programs;
};
