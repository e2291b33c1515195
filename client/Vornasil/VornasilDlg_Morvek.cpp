// The flash-player windows: their slots, launch and relay. Not built yet: no flash
// player is started and the hub takes none of their codes.
#include "VornasilDlg.h"

void CVornasilDlg::OpenMorvek(const CString& key, const CString& name, const CString& server, const CString& layout)
{
    (void)key, (void)name, (void)server, (void)layout;
}

BOOL CVornasilDlg::HandleMorvekWindowDatagram(const CString& code, const CString& payload, UINT port,
                                              const CString& address)
{
    (void)code, (void)payload, (void)port, (void)address;
    return FALSE;
}
