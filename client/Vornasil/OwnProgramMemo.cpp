// The hub's memory of the member's own programs.
#include "OwnProgramMemo.h"

#include <algorithm>

bool COwnProgramMemo::IsOwnProgram(const CString& address, UINT port, DWORD now, const LookUp& lookUp)
{
    // An entry matches on port and address together, and there is at most one per pair: Remember
    // is reached only after any matching entry was erased.
    auto known = std::find_if(m_programs.begin(), m_programs.end(),
                              [&](const Program& p) { return p.port == port && p.address == address; });
    // Tick differences, so that the count's wrap changes nothing.
    if (known != m_programs.end() && now - known->lookedAt <= kLookAgainMs) {
        // For example, a datagram at tick 1080 after one at 1000 is 80 ms behind it, within
        // kPauseMs, so it is taken without asking the kernel.
        bool held = now - known->lastSeen <= kPauseMs || now - known->heldAt <= kPauseMs;
        if (!held && known->socket != 0 && lookUp.sameSocket(address, port, known->socket)) {
            known->heldAt = now;
            held = true;
        }
        if (held) {
            known->lastSeen = now;
            return true;
        }
    }
    // An entry that is stale or no longer held is dropped before the whole look, so a failed look
    // leaves nothing remembered for this pair.
    if (known != m_programs.end())
        m_programs.erase(known);
    const Finding found = lookUp.whole(address, port);
    if (!found.own)
        return false;
    Remember(address, port, found.socket, now);
    return true;
}

void COwnProgramMemo::Renew(DWORD now, const LookUp& lookUp)
{
    for (auto p = m_programs.begin(); p != m_programs.end();) {
        // Entries with no named socket, or silent for over 30 s, are left alone until their next
        // datagram.
        if (p->socket == 0 || now - p->lastSeen > kRenewWhileHeardMs) {
            ++p;
            continue;
        }
        bool still = true;
        // The whole look comes first and renews both lookedAt and heldAt.
        if (now - p->lookedAt >= kRenewMs) {
            const Finding found = lookUp.whole(p->address, p->port);
            still = found.own && found.socket == p->socket;
            if (still)
                p->lookedAt = p->heldAt = now;
        } else if (now - p->heldAt >= kHeldLookMs) {
            still = lookUp.sameSocket(p->address, p->port, p->socket);
            if (still)
                p->heldAt = now;
        }
        if (still) {
            ++p;
        } else {
            // Its next datagram is looked up whole.
            p = m_programs.erase(p);
        }
    }
}

void COwnProgramMemo::Remember(const CString& address, UINT port, ULONGLONG socket, DWORD now)
{
    // The reversed comparison makes min_element return the entry with the largest age since
    // lastSeen; unsigned differences keep that right across the tick count's wrap.
    if (m_programs.size() >= kPrograms)
        m_programs.erase(std::min_element(m_programs.begin(), m_programs.end(), [&](const Program& a, const Program& b) {
            return now - a.lastSeen > now - b.lastSeen;
        }));
    m_programs.push_back({address, port, socket, now, now, now});
}
