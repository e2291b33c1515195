// The full-screen window.
#include "MaxDlg.h"

#include "MorvekDlg.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 70;
inline constexpr const char* kStartMovie = "001.swf";

} // namespace

BEGIN_MESSAGE_MAP(CMaxDlg, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMaxDlg::CMaxDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMaxDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLASH, m_flash);
}

void CMaxDlg::SetStart(int frame, int entry, const CString& movie)
{
    m_nFrame = frame;
    m_nEntry = entry;
    m_strMovie = movie;
}

BOOL CMaxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The whole screen, shown normally.
    MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Before the list came there is no entry: the start movie is what the player shows.
    CString path = m_strMovie;
    if (path.IsEmpty())
        path = ProgramFolder() + (m_nEntry >= 0 ? g_movieTable[m_nEntry].name : CString(kStartMovie));
    m_flash.LoadMovie(0, path);
    m_flash.GotoFrame(m_nFrame);
    m_flash.Play();
    SetTimer(kTimerId, kTimerMs, nullptr);
    // The keyboard stays with the window, not the movie: Escape and Enter close it.
    SetFocus();
    return FALSE;
}

void CMaxDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The movie always fills the client area.
    if (m_flash.GetSafeHwnd()) {
        m_flash.MoveWindow(0, 0, cx, cy);
        m_flash.Invalidate();
    }
}

void CMaxDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId && g_shrinkRequest == 1) {
        g_shrinkRequest = 2;
        OnCancel();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CMaxDlg::OnCancel()
{
    m_nFrame = (int)m_flash.CurrentFrame();
    m_flash.Stop();
    KillTimer(kTimerId);
    CDialog::OnCancel();
}
