// Chat windows: the table of open chat windows, their launch and their registration.
// Not built yet: no chat window is started and the hub takes none of their codes, so
// the slots stay free.
#include "VornasilDlg.h"

bool CVornasilDlg::OpenTalk(const CString& peerId, const CString& peerName, const CString& peerServer,
                            const CString& mode)
{
    (void)peerId, (void)peerName, (void)peerServer, (void)mode;
    return false;
}

bool CVornasilDlg::OpenBrenk(const CString& peerId, const CString& peerName, const CString& peerServer,
                             const CString& mode)
{
    (void)peerId, (void)peerName, (void)peerServer, (void)mode;
    return false;
}

BOOL CVornasilDlg::HandleChatWindowDatagram(const CString& code, const CString& payload, UINT port,
                                            const CString& address)
{
    (void)code, (void)payload, (void)port, (void)address;
    return FALSE;
}
