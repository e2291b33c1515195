// The hub's memory of the member's own programs, as it last found them in the kernel's
// socket table.
//
// A chat or a transfer through the hub passes one datagram from a program of the machine
// for every message or block, and reading the socket table for each of them cost the relay
// more than all the rest of its work. A program found there to be the member's own is
// taken as his again without a look while its datagrams keep coming close behind each
// other; after a pause, or a second after the last look, it is looked up afresh, so that a
// port its program has let go is checked again before anything from it is taken.
//
// A whole look lists every socket at the program's port and walks the kernel's whole table
// to do so. Where it found one socket alone, the kernel's name for that socket is kept, and
// after a pause it is enough to ask the kernel whether that same socket still holds the
// address and port, a look-up of the one socket. That is as sound as the whole look: a UDP
// port is shared only by sockets that all set SO_REUSEADDR, or that all set SO_REUSEPORT and
// belong to one user (who is then the member). A socket of the member's that set
// SO_REUSEADDR could be joined by another user's socket, which the look-up of the one socket
// may not show; so the whole look is still taken within a second of a program's datagrams,
// as before, but on the hub's timer while the program is heard from (Renew), not in the way
// of its next datagram.
//
// The look at the one socket moves out of the way of the datagrams too: while a program is
// heard from, each of the timer's ticks asks whether its socket still holds the address and
// port, and a datagram within a pause of the last such answer is taken as one close behind
// the last datagram is. A chat window's notice after a pause (every message the member
// sends brings one) then costs the hub no question to the kernel on its way; the kernel's
// answer is as good a sign that the program still holds the port as its last datagram was.
#pragma once

#include <functional>
#include <vector>

#include "afxstr.h"
#include "afxtypes.h"

class COwnProgramMemo {
public:
    // A pause longer than this between two datagrams, or this long since the last whole
    // look, and the program is looked up again.
    static constexpr DWORD kPauseMs = 100;
    static constexpr DWORD kLookAgainMs = 1000;
    // Renew takes the whole look again this long after the last, for a program heard from
    // within kRenewWhileHeardMs: before kLookAgainMs runs out, with room for the timer's
    // late ticks. Between whole looks it asks for the named socket once this long after the
    // kernel last showed it: on every tick of the hub's 70 ms timer, within kPauseMs.
    static constexpr DWORD kRenewMs = 700;
    static constexpr DWORD kRenewWhileHeardMs = 30000;
    static constexpr DWORD kHeldLookMs = 50;
    // The programs remembered at once (the chat windows, the file programs, the notices):
    // the one heard from least lately gives its place to a new one.
    static constexpr size_t kPrograms = 8;

    // What a whole look found of a program: whether it is the member's own, and the
    // kernel's name of the one socket at its port (0 where several, or where it gave none).
    struct Finding {
        bool own = false;
        ULONGLONG socket = 0;
    };
    struct LookUp {
        // The whole look at the socket table.
        std::function<Finding(const CString& address, UINT port)> whole;
        // Whether the socket named still holds address:port.
        std::function<bool(const CString& address, UINT port, ULONGLONG socket)> sameSocket;
    };

    // Whether address:port is one of the member's own programs, at the tick count now:
    // from the memory while it holds, else from lookUp, whose yes is remembered.
    bool IsOwnProgram(const CString& address, UINT port, DWORD now, const LookUp& lookUp);

    // Takes the whole look again for the programs with a named socket heard from lately,
    // kRenewMs after their last, and between whole looks the look at their socket; forgets
    // those no longer found as they were.
    void Renew(DWORD now, const LookUp& lookUp);

private:
    struct Program {
        CString address;
        UINT port = 0;
        ULONGLONG socket = 0;
        DWORD lookedAt = 0; // the last whole look
        DWORD heldAt = 0;   // the kernel last showed the socket at the port (either look)
        DWORD lastSeen = 0;
    };
    void Remember(const CString& address, UINT port, ULONGLONG socket, DWORD now);
    std::vector<Program> m_programs;
};
