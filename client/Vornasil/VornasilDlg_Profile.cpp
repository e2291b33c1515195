// The profile, settings and account statement relays. Not built yet: the hub takes none
// of these codes.
#include "VornasilDlg.h"

BOOL CVornasilDlg::HandleProfileDatagram(const CString& code, const CString& payload, UINT port,
                                         const CString& address)
{
    (void)code, (void)payload, (void)port, (void)address;
    return FALSE;
}

BOOL CVornasilDlg::HandleAccountQueryDatagram(const CString& code, const CString& payload, UINT port,
                                              const CString& address)
{
    (void)code, (void)payload, (void)port, (void)address;
    return FALSE;
}
