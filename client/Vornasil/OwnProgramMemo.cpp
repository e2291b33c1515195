// The hub's memory of the member's own programs.
#include "OwnProgramMemo.h"

#include <algorithm>

bool COwnProgramMemo::IsOwnProgram(const CString& address, UINT port, DWORD now, const LookUp& lookUp)
{
    auto known = std::find_if(m_programs.begin(), m_programs.end(),
                              [&](const Program& p) { return p.port == port && p.address == address; });
    // Tick differences, so that the count's wrap changes nothing.
    if (known != m_programs.end() && now - known->lastSeen <= kPauseMs && now - known->lookedAt <= kLookAgainMs) {
        known->lastSeen = now;
        return true;
    }
    if (known != m_programs.end())
        m_programs.erase(known);
    if (!lookUp(address, port))
        return false;
    if (m_programs.size() >= kPrograms)
        m_programs.erase(std::min_element(m_programs.begin(), m_programs.end(), [&](const Program& a, const Program& b) {
            return now - a.lastSeen > now - b.lastSeen;
        }));
    m_programs.push_back({address, port, now, now});
    return true;
}
