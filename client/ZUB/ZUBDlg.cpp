// The update shell's window.
#include "WireCodes.h"
#include "ZUBDlg.h"

#include <algorithm>
#include <cstring>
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

namespace {

inline constexpr const char* kProgramTitle = "ZUB";
inline constexpr const char* kAlreadyRunningText = "系统已打开！";
inline constexpr const char* kNetworkDownText = "网络不通，无法进入系统！";
inline constexpr const char* kNetworkCaption = "网络错误";
inline constexpr const char* kNoticeCaption = "升级提示";
inline constexpr const char* kBadListText = "升级失败：服务器发来的文件清单无效！";
// A read takes a server's block of 10,000 data bytes and its head.
constexpr int kReceiveBufferSize = 10026;

// Every announced name is its own file in the folder, and none is the name of another's
// part file or kept copy: the switch to the new version could otherwise not be undone.
// Nor is one setup.ini's temporary, which recording the new version would take over.
bool AnnouncedNamesFitTheFolder(const FileListAnnouncement& announcement)
{
    const CString setupTemporary = CString(kSetupFileName) + kSetupTemporarySuffix;
    std::vector<CString> seen;
    for (const AnnouncedFile& file : announcement.files) {
        if (file.name == setupTemporary)
            return false;
        for (const char* suffix : {kDownloadTempSuffix, kKeptOldSuffix}) {
            const int n = (int)std::strlen(suffix);
            if (file.name.GetLength() >= n && file.name.Right(n) == suffix)
                return false;
        }
        if (std::find(seen.begin(), seen.end(), file.name) != seen.end())
            return false;
        seen.push_back(file.name);
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CZUBDlg, CProgramDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CZUBDlg::CZUBDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CZUBDlg::~CZUBDlg()
{
    DiscardParts();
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
    // UDP 80 first: another shell holding it may be half-way through putting a version
    // in place, and the folder is its alone until it ends.
    if (!OpenSocket() || !ReadFolder())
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

bool CZUBDlg::ReadFolder()
{
    // A switch to a new version that was cut off left old files copied aside: they go
    // back before anything reads the folder, so the folder is one version, whole, and a
    // later switch never takes the copies for leftovers of its own.
    FolderUpdate::PutBackLeftovers(ProgramFolder(), kSetupFileName);
    CString failure;
    if (LoadSetupRecord(ProgramFolder() + kSetupFileName, g_setupRecord, failure))
        return true;
    FailWith(failure, kProgramTitle, MB_OK);
    return false;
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
    if (code == kCodeFileDataBlocksNum) {
        OnBlock(buffer.data(), length);
    } else if (code == kCodeNewVerKavrinotStart) {
        if (m_nExpectedBlock == -1)
            StartDownload(CString(buffer.data() + kCommandCodeLength, length - kCommandCodeLength));
    } else if (code == kCodeNotNewVersionOk) {
        if (m_nExpectedBlock == -1) {
            m_bEnding = 1;
            KillTimer(kZubTickTimer);
            // A failed rewrite says so in a box, after which the window may be gone; the
            // sign-in starts all the same, as nothing was changed.
            CString failure;
            if (!RewriteSetupFile(failure)) {
                std::weak_ptr<void> alive = LifeToken();
                MessageBox(m_hWnd, failure, kProgramTitle, MB_OK);
                if (alive.expired())
                    return;
            }
            StartLogin();
            CloseWindow();
        }
    }
}

void CZUBDlg::StartDownload(const CString& payload)
{
    FileListAnnouncement announcement;
    if (ParseFileListAnnouncement(payload, announcement) != AnnouncementFault::None
        || !AnnouncedNamesFitTheFolder(announcement)) {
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
    m_strCurrentPath = ProgramFolder() + m_announcement.files[(size_t)file].name;
    const CString partPath = m_strCurrentPath + kDownloadTempSuffix;
    // A leftover of an earlier run is replaced, never written through, and nothing that
    // stands at the name but such a leftover is followed.
    if (!m_file.Open(partPath, CFile::modeCreateNew | CFile::modeWrite | CFile::shareExclusive)) {
        FailWith("升级失败：" + m_strCurrentPath + "无法产生！", kProgramTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_partPaths.push_back(partPath);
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
    if (step == DownloadStep::NextFile) {
        // The whole part stays beside its name until every file of the list is in.
        m_file.Close();
        if (!BeginFile(m_nCurrentFile + 1))
            return;
    }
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
    m_bEnding = 1;
    KillTimer(kZubTickTimer);
    m_file.Close();
    std::vector<CString> targets;
    for (const AnnouncedFile& file : m_announcement.files)
        targets.push_back(ProgramFolder() + file.name);
    FolderUpdate update;
    CString failedPath;
    const bool replaced = update.Replace(targets, failedPath);
    // Every part is in place or gone now.
    m_partPaths.clear();
    if (!replaced) {
        FailWith("升级失败：" + failedPath + "无法写入！", kProgramTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    // setup.ini last: the new version is recorded only once all of it is in place, and a
    // record that cannot be written takes the old files back, so the folder and the
    // version it records always agree. Its old bytes are kept aside with the old files',
    // so a cut-off before the copies go puts the old record back with them.
    const CString setupPath = ProgramFolder() + kSetupFileName;
    const CString before = g_setupRecord;
    g_setupRecord = WithVersion(g_setupRecord, m_strNewVersion);
    CString failure = "文件" + setupPath + "产生失败";
    std::weak_ptr<void> alive = LifeToken();
    if (!update.KeepAside(setupPath) || !RewriteSetupFile(failure)) {
        g_setupRecord = before;
        update.PutBack();
        MessageBox(m_hWnd, failure, kProgramTitle, MB_OK);
        if (alive.expired())
            return;
        // The old version stands whole, and the sign-in starts with it.
        StartLogin();
        CloseWindow();
        return;
    }
    update.Keep();
    // The announcement's notice tells of a version that is now in place.
    if (!m_strNotice.IsEmpty()) {
        MessageBox(m_hWnd, m_strNotice, kNoticeCaption, MB_OK | MB_ICONEXCLAMATION);
        if (alive.expired())
            return;
    }
    StartLogin();
    CloseWindow();
}

bool CZUBDlg::RewriteSetupFile(CString& failure)
{
    g_setupRecord = WithSeconds(g_setupRecord, CTime::GetCurrentTime().GetSecond());
    return RewriteSetupRecord(ProgramFolder() + kSetupFileName, g_setupRecord, failure);
}

void CZUBDlg::StartLogin()
{
    m_bLoginStarted = 1;
    ShellExecute(m_hWnd, "open", ProgramFolder() + kLoginProgram, nullptr, nullptr, SW_SHOWNORMAL);
}

void CZUBDlg::FailWith(const CString& text, const char* caption, UINT type)
{
    // Everything stops before the box opens: timers and datagrams keep coming meanwhile.
    m_bEnding = 1;
    m_nExpectedBlock = -1;
    KillTimer(kZubTickTimer);
    DiscardParts();
    std::weak_ptr<void> alive = LifeToken();
    MessageBox(m_hWnd, text, caption, type);
    if (!alive.expired())
        CloseWindow();
}

void CZUBDlg::DiscardParts()
{
    m_file.Close();
    for (const CString& part : m_partPaths)
        DeleteFile(part);
    m_partPaths.clear();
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
    // A download that never arrived whole leaves nothing behind, and the old version
    // stays as it was.
    DiscardParts();
    ReleaseSocket();
    CDialog::OnCancel();
}
