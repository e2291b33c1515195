// The new-message notifier's window: the notice, its sound, its placement and the report.
#include "PondreloDlg.h"

#include <algorithm>

#include "CommandDatagram.h"
#include "HandOverMapping.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxdesktop.h"
#include "afxmsgbox.h"
#include "afxprocscan.h"
#include "afxres.h"
#include "afxshell.h"
#include "afxsock.h"

BEGIN_MESSAGE_MAP(CPondreloDlg, CProgramDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_RADIO_INSTANT, OnRadioInstant)
    ON_BN_CLICKED(IDC_RADIO_30, OnRadio30)
    ON_BN_CLICKED(IDC_RADIO_60, OnRadio60)
    ON_BN_CLICKED(IDC_RADIO_720, OnRadio720)
END_MESSAGE_MAP()

namespace {

inline constexpr const char* kNewMessageSound = "playjvx.exe";
inline constexpr const char* kBusinessTalkSound = "playzub.exe";
inline constexpr const char* kMainClient = "Vornasil.exe";

} // namespace

bool ParseNoticeRecord(const CString& block, NoticeRecord& out)
{
    out = NoticeRecord();
    CString skipped, rest;
    if (!SplitAtFirst(block, "(sd:", skipped, rest))
        return false;
    out.program = TakeField(rest, ")");
    out.host = TakeField(rest, kItemMark);
    out.text = rest;
    return true;
}

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT At(const RECT& r, LONG x, LONG y)
{
    return RECT{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
}

} // namespace

POINT NoticePlaceClearOf(const RECT& notice, const std::vector<RECT>& boxes, int screenWidth, int screenHeight)
{
    auto coversABox = [&](const RECT& r) {
        for (const RECT& b : boxes)
            if (Overlap(r, b))
                return true;
        return false;
    };
    const POINT here{notice.left, notice.top};
    if (!coversABox(notice))
        return here;
    // The boxes it covers, and those they then touch, as one rectangle to keep clear of.
    RECT covered = notice;
    bool first = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (const RECT& b : boxes) {
            if (!Overlap(first ? notice : covered, b))
                continue;
            RECT u = first ? b
                           : RECT{std::min(covered.left, b.left), std::min(covered.top, b.top),
                                  std::max(covered.right, b.right), std::max(covered.bottom, b.bottom)};
            if (first || u.left != covered.left || u.top != covered.top || u.right != covered.right
                || u.bottom != covered.bottom) {
                covered = u;
                first = false;
                grew = true;
            }
        }
    }
    constexpr int kGap = 8;
    const int w = notice.right - notice.left, h = notice.bottom - notice.top;
    const POINT places[] = {
        {notice.left, covered.bottom + kGap},
        {notice.left, covered.top - kGap - h},
        {covered.right + kGap, notice.top},
        {covered.left - kGap - w, notice.top},
    };
    for (POINT p : places) {
        p.x = std::clamp<LONG>(p.x, 0, std::max(0, screenWidth - w));
        p.y = std::clamp<LONG>(p.y, 0, std::max(0, screenHeight - h));
        RECT r = At(notice, p.x, p.y);
        if (!coversABox(r))
            return p;
    }
    return here;
}

CString NoticeSoundProgram(const CString& named)
{
    if (named.CompareNoCase(kBusinessTalkSound) == 0)
        return kBusinessTalkSound;
    return kNewMessageSound;
}

CPondreloDlg::CPondreloDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME) {}

CPondreloDlg::~CPondreloDlg()
{
    if (m_hNoticeBlock)
        CloseHandle(m_hNoticeBlock);
}

void CPondreloDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NOTICE, m_strNotice);
}

BOOL CPondreloDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    StartNotice();
    return TRUE;
}

void CPondreloDlg::StartNotice()
{
    // A notice started anew is not closing, whatever an earlier one did.
    m_bClosing = false;
    m_nTicks = 0;
    // The window is laid out at the screen's top-left corner, so its size is all the
    // centring needs.
    CRect rect;
    GetWindowRect(&rect);
    m_nCentreX = GetSystemMetrics(SM_CXSCREEN) / 2 - rect.Width() / 2;
    m_nCentreY = GetSystemMetrics(SM_CYSCREEN) / 2 - rect.Height() / 2;
    // Out of sight until the first ticks have passed, so the member never sees it jump.
    SetWindowPos(nullptr, kPondreloParkedAt, kPondreloParkedAt, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // "即时" carries the mark, yet an untouched notice reports the default.
    m_strInterval = kPondreloDefaultInterval;
    m_mainClients = platform::ProcessesRunningProgram((LPCTSTR)(ProgramFolder() + kMainClient));
    CheckDlgButton(IDC_RADIO_INSTANT, 1);
    MakeTopmost();
    ReadNoticeMapping();
    SetTimer(kPondreloTimerId, kPondreloTickMs);
}

void CPondreloDlg::ReadNoticeMapping()
{
    CString block;
    HandOverResult result = ReadHandOverMapping(kPondreloBlock, block, m_hNoticeBlock);
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), "", MB_OK);
        return;
    }
    NoticeRecord notice;
    if (!ParseNoticeRecord(block, notice))
        return;
    // A sound that cannot start costs the member nothing: the notice still shows.
    ShellExecute(m_hWnd, "open", ProgramFolder() + NoticeSoundProgram(notice.program), nullptr, nullptr,
                 SW_SHOWNORMAL);
    m_strHost = notice.host;
    m_strNotice = notice.text;
    UpdateData(FALSE);
}

void CPondreloDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPondreloTimerId) {
        m_nTicks++;
        if (m_nTicks % kPondreloClientCheckTicks == 0 && MainClientGone()) {
            // Nobody is left to read the notice or to take the report.
            OnOK();
            return;
        }
        if (m_nTicks == kPondreloShowTick) {
            ShowWindow(SW_MINIMIZE);
            ShowWindow(SW_HIDE);
            ShowWindow(SW_SHOW);
            ShowWindow(SW_RESTORE);
            // On top of everything, the notice must not lie over a box the member is
            // answering, where a click meant for the box would land on it.
            CRect rect;
            GetWindowRect(&rect);
            RECT centred{m_nCentreX, m_nCentreY, m_nCentreX + rect.Width(), m_nCentreY + rect.Height()};
            POINT at = NoticePlaceClearOf(centred, GetOpenModalBoxRects(), GetSystemMetrics(SM_CXSCREEN),
                                          GetSystemMetrics(SM_CYSCREEN));
            SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            MakeTopmost();
        }
        if (m_nTicks == kPondreloCloseTick) {
            m_nTicks = 0;
            OnCancel();
            return;
        }
    }
    CDialog::OnTimer(nIDEvent);
}

bool CPondreloDlg::MainClientGone() const
{
    if (m_mainClients.empty())
        return false;
    for (int pid : m_mainClients)
        if (platform::ProcessRunsProgram(pid, (LPCTSTR)(ProgramFolder() + kMainClient)))
            return false;
    return true;
}

void CPondreloDlg::MakeTopmost()
{
    // Asking again of a window on top already would only make the desktop hide it and
    // show it anew.
    if (GetExStyle() & WS_EX_TOPMOST)
        return;
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CPondreloDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    ReceiveCommandDatagram(m_pSocket, got);
}

void CPondreloDlg::CreateSocket()
{
    if (!AfxSocketInit()) {
        MessageBox(m_hWnd, "Port Socket initial failed!1", "Receive", MB_ICONSTOP);
        return;
    }
    // No owner: whatever reaches this socket is never read.
    m_pSocket = new CDgramSocket;
    if (!m_pSocket->Create(0, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        ReleaseSocket();
        MessageBox(m_hWnd, "系统网络出错", "系统", MB_ICONSTOP);
    }
}

void CPondreloDlg::OnOK()
{
    if (m_bClosing)
        return;
    KillTimer(kPondreloTimerId);
    CDialog::OnOK();
}

void CPondreloDlg::OnCancel()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    KillTimer(kPondreloTimerId);
    std::weak_ptr<void> alive = LifeToken();
    if (!m_strHost.IsEmpty())
        ReportInterval();
    if (alive.expired())
        return;
    EndDialog(IDCANCEL);
}

void CPondreloDlg::ReportInterval()
{
    // The report goes to the hub of this machine whatever address the block names: the
    // block is open to every program of the machine, and the report changes how often
    // the main client polls.
    CString hub;
    LookUpLocalAddress(hub);
    if (hub.IsEmpty()) {
        MessageBox(m_hWnd, "系统网络出错", "系统", MB_ICONSTOP);
        return;
    }
    std::weak_ptr<void> alive = LifeToken();
    CreateSocket();
    if (alive.expired())
        return;
    if (m_pSocket)
        SendText(*m_pSocket, kCodePondreloLWGetTime + m_strInterval, kPondreloHubPort, hub);
    ReleaseSocket();
}
