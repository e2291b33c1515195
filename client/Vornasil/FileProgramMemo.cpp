// The hub's memory of the member's own file programs.
#include "FileProgramMemo.h"

bool CFileProgramMemo::IsOwnProgram(const CString& address, UINT port, DWORD now, const LookUp& lookUp)
{
    // Tick differences, so that the count's wrap changes nothing.
    if (m_known && port == m_port && address == m_address && now - m_lastSeen <= kPauseMs
        && now - m_lookedAt <= kLookAgainMs) {
        m_lastSeen = now;
        return true;
    }
    m_known = lookUp(address, port);
    if (m_known) {
        m_address = address;
        m_port = port;
        m_lookedAt = m_lastSeen = now;
    }
    return m_known;
}
