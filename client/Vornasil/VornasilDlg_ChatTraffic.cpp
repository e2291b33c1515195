// Incoming chat traffic, automatic replies, transcripts and file offers. Not built yet:
// the hub takes none of these codes.
#include "VornasilDlg.h"

BOOL CVornasilDlg::HandleChatDatagram(const CString& code, const CString& payload, UINT port,
                                      const CString& address)
{
    (void)code, (void)payload, (void)port, (void)address;
    return FALSE;
}
