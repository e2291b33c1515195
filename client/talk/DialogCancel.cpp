// The peer-left notice.
#include "DialogCancel.h"

namespace {
// The notice's timer and the ticks it stays open (2.1 s).
constexpr UINT_PTR kTimerId = 1;
constexpr int kOpenTicks = 30;
} // namespace

BEGIN_MESSAGE_MAP(CDialogCancel, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDialogCancel::CDialogCancel(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDialogCancel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nTicks = 0;
    SetTimer(kTimerId, 70);
    return TRUE;
}

void CDialogCancel::OnTimer(UINT_PTR nIDEvent)
{
    m_nTicks++;
    if (m_nTicks > kOpenTicks - 1) {
        KillTimer(kTimerId);
        OnCancel();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDialogCancel::OnCancel()
{
    CDialog::OnCancel();
}
