// The update shell's window.
#include "ZUBDlg.h"

#include <memory>
#include <vector>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "ServiceHost.h"
#include "SetupRecord.h"
#include "afxerr.h"
#include "afxmsgbox.h"
#include "afxshell.h"
#include "afxsock.h"
#include "afxtime.h"

CString g_strProgramFolder;

namespace {

inline constexpr const char* kProgramTitle = "ZUB";
inline constexpr const char* kAlreadyRunningText = "系统已打开！";
inline constexpr const char* kNetworkDownText = "网络不通，无法进入系统！";
inline constexpr const char* kNetworkCaption = "网络错误";
inline constexpr const char* kNoticeCaption = "升级提示";
inline constexpr const char* kBadListText = "升级失败：服务器发来的文件清单无效！";
// A read takes a server's block of 10,000 data bytes and its head.
constexpr int kReceiveBufferSize = 10026;

} // namespace

BEGIN_MESSAGE_MAP(CZUBDlg, CProgramDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CZUBDlg::CZUBDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CZUBDlg::~CZUBDlg()
{
    if (m_file.IsOpen()) {
        m_file.Close();
        DeleteFile(m_strTempPath);
    }
}

void CZUBDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PERCENT, m_strPercentText);
    DDX_Text(pDX, IDC_SECONDS, m_strSecondsText);
}

BOOL CZUBDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    m_bSocketFailed = 0;
    if (!OpenSocket())
        return TRUE;
    m_nExpectedBlock = -1;
    m_nResendTicks = 0;
    m_strNetState = "off";
    m_nTestTicks = 0;
    m_nShownPercent = 0;
    m_nPercent = 0;
    // Blocks and announcements are taken only from this address: resolved once.
    if (!platform::ResolveHostCached(kServerHost, m_strServerAddress, 2000))
        m_strServerAddress.Empty();
    SetTimer(kZubTickTimer, kZubTickMs);
    SendToUpdateServer(VersionQueryDatagram(SetupVersionText(g_setupRecord)));
    return TRUE;
}

bool CZUBDlg::OpenSocket()
{
    if (!AfxSocketInit()) {
        m_bSocketFailed = 1;
        MessageBox(m_hWnd, "Port Socket initial failed!1", "Receive", MB_OK | MB_ICONSTOP);
        CloseWindow();
        return false;
    }
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    if (!m_pSocket->Create(kZubPort, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        delete m_pSocket;
        m_pSocket = nullptr;
        m_bSocketFailed = 1;
        MessageBox(m_hWnd, kAlreadyRunningText, "提示信息", MB_OK | MB_ICONINFORMATION);
        CloseWindow();
        return false;
    }
    return true;
}

void CZUBDlg::SendToUpdateServer(const CString& text)
{
    if (m_pSocket)
        m_pSocket->SendTo((LPCTSTR)text, text.GetLength(), kUpdateServerPort, kServerHost);
}

void CZUBDlg::Refresh()
{
    UpdateData(FALSE);
}

void CZUBDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kZubTickTimer || m_bClosed || m_bEnding) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (m_strNetState == "off") {
        if (m_nTestTicks >= kNetTestLimitTicks) {
            // Set before the box: the ticks that come while it is open must not show it again.
            m_nTestTicks = kNetTestDoneTicks;
            FailWith(kNetworkDownText, kNetworkCaption, MB_OK | MB_ICONSTOP);
            return;
        }
        if (m_nTestTicks % 100 == 0)
            m_strSecondsText.Format("%d", 5 - m_nTestTicks / 100);
        Refresh();
        if (m_nTestTicks < kNetTestDoneTicks)
            m_nTestTicks++;
    }
    if (m_nExpectedBlock != -1 && ++m_nResendTicks >= kZubResendTicks) {
        m_nResendTicks = 0;
        SendToUpdateServer(m_strLastRequest);
    }
    CDialog::OnTimer(nIDEvent);
}

void CZUBDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    std::vector<char> buffer(kReceiveBufferSize);
    CString address;
    UINT port = 0;
    const int length = m_pSocket->ReceiveFrom(buffer.data(), kReceiveBufferSize, address, port);
    if (length < kCommandCodeLength || m_bClosed || m_bEnding)
        return;
    // Any answer at all shows that the network works.
    m_strNetState = "on";
    // Only the update server decides what is current and what is written.
    if (m_strServerAddress.IsEmpty() || address != m_strServerAddress || port != (UINT)kUpdateServerPort)
        return;
    const CString code(buffer.data(), kCommandCodeLength);
    if (code == kCodeFileBlock) {
        OnBlock(buffer.data(), length);
    } else if (code == kCodeFileList) {
        if (m_nExpectedBlock == -1)
            StartDownload(CString(buffer.data() + kCommandCodeLength, length - kCommandCodeLength));
    } else if (code == kCodeNoNewVersion) {
        if (m_nExpectedBlock == -1) {
            m_bEnding = 1;
            RewriteSetupFile();
            StartLogin();
            CloseWindow();
        }
    }
}

void CZUBDlg::StartDownload(const CString& payload)
{
    FileListAnnouncement announcement;
    if (ParseFileListAnnouncement(payload, announcement) != AnnouncementFault::None) {
        // Nothing of a broken or hostile list is written, and the old version stays.
        FailWith(kBadListText, kProgramTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    m_announcement = announcement;
    m_strNewVersion = announcement.version;
    m_strNotice = announcement.notice;
    m_nTotalBlocks = announcement.totalBlocks;
    if (!BeginFile(0))
        return;
    SendRequest(0);
}

bool CZUBDlg::BeginFile(int file)
{
    m_nCurrentFile = file;
    m_nFileEnd = m_announcement.files[(size_t)file].end;
    m_strCurrentPath = g_strProgramFolder + m_announcement.files[(size_t)file].name;
    m_strTempPath = m_strCurrentPath + kDownloadTempSuffix;
    // A leftover of an earlier run is never written through.
    DeleteFile(m_strTempPath);
    if (!m_file.Open(m_strTempPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        FailWith("升级失败：" + m_strCurrentPath + "无法产生！", kProgramTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CZUBDlg::CommitFile()
{
    bool done = false;
    CFile old;
    if (old.Open(m_strCurrentPath, CFile::modeRead | CFile::shareExclusive)) {
        // In place of the old file in one rename, keeping its permissions.
        done = old.ReplaceWith(m_file) != FALSE;
        old.Close();
    } else {
        m_file.Close();
        done = MoveFile(m_strTempPath, m_strCurrentPath) != FALSE;
    }
    if (!done) {
        m_file.Close();
        DeleteFile(m_strTempPath);
        FailWith("升级失败：" + m_strCurrentPath + "无法写入！", kProgramTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_strTempPath.Empty();
    return true;
}

void CZUBDlg::SendRequest(int block)
{
    m_nExpectedBlock = block;
    // A request is repeated only after 200 ms without its block.
    m_nResendTicks = 0;
    m_strLastRequest = BlockRequest(block);
    SendToUpdateServer(m_strLastRequest);
}

void CZUBDlg::OnBlock(const char* bytes, int length)
{
    ReceivedBlock block;
    if (m_nExpectedBlock < 0 || !ParseBlockDatagram(bytes, length, block))
        return;
    const int t = block.field;
    const DownloadStep step = StepForBlock(m_announcement, m_nCurrentFile, m_nExpectedBlock, t);
    if (step == DownloadStep::Drop)
        return;
    SetLastError(ERROR_SUCCESS);
    m_file.Write(block.data, (UINT)block.dataLength);
    if (GetLastError() != ERROR_SUCCESS) {
        FailWith("升级失败：" + m_strCurrentPath + "无法写入！", kProgramTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    if (step == DownloadStep::Complete) {
        Finish();
        return;
    }
    if (step == DownloadStep::NextFile && (!CommitFile() || !BeginFile(m_nCurrentFile + 1)))
        return;
    SendRequest(t + 1);
    m_nPercent = (int)((long long)m_nExpectedBlock * 100 / m_nTotalBlocks);
    if (m_nPercent > m_nShownPercent) {
        m_nShownPercent = m_nPercent;
        m_strPercentText.Format("%d", m_nPercent);
        Refresh();
    }
}

void CZUBDlg::Finish()
{
    m_strPercentText = "100";
    Refresh();
    m_nExpectedBlock = -1;
    if (!CommitFile())
        return;
    m_bEnding = 1;
    if (!m_strNotice.IsEmpty()) {
        std::weak_ptr<void> alive = LifeToken();
        MessageBox(m_hWnd, m_strNotice, kNoticeCaption, MB_OK | MB_ICONEXCLAMATION);
        if (alive.expired())
            return;
    }
    g_setupRecord = WithVersion(g_setupRecord, m_strNewVersion);
    // A failed rewrite says so in a box, after which the window may be gone.
    std::weak_ptr<void> stillAlive = LifeToken();
    RewriteSetupFile();
    if (stillAlive.expired())
        return;
    StartLogin();
    CloseWindow();
}

void CZUBDlg::RewriteSetupFile()
{
    g_setupRecord = WithSeconds(g_setupRecord, CTime::GetCurrentTime().GetSecond());
    CString failure;
    if (!RewriteSetupRecord(g_strProgramFolder + kSetupFileName, g_setupRecord, failure))
        MessageBox(m_hWnd, failure, kProgramTitle, MB_OK);
}

void CZUBDlg::StartLogin()
{
    m_bLoginStarted = 1;
    ShellExecute(m_hWnd, "open", g_strProgramFolder + kLoginProgram, nullptr, nullptr, SW_SHOWNORMAL);
}

void CZUBDlg::FailWith(const CString& text, const char* caption, UINT type)
{
    // Everything stops before the box opens: timers and datagrams keep coming meanwhile.
    m_bEnding = 1;
    m_nExpectedBlock = -1;
    KillTimer(kZubTickTimer);
    if (m_file.IsOpen()) {
        m_file.Close();
        DeleteFile(m_strTempPath);
    }
    std::weak_ptr<void> alive = LifeToken();
    MessageBox(m_hWnd, text, caption, type);
    if (!alive.expired())
        CloseWindow();
}

void CZUBDlg::OnOK()
{
    // Enter ends the shell like "退出", so the socket and a partial file go with it.
    CloseWindow();
}

void CZUBDlg::OnCancel()
{
    CloseWindow();
}

void CZUBDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    m_nExpectedBlock = -1;
    KillTimer(kZubTickTimer);
    if (m_file.IsOpen()) {
        // A file that never arrived whole leaves nothing behind.
        m_file.Close();
        DeleteFile(m_strTempPath);
    }
    ReleaseSocket();
    CDialog::OnCancel();
}
