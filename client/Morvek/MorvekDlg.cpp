// The flash player's window.
#include "MorvekDlg.h"

#include <algorithm>
#include <memory>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "Download.h"
#include "MaxDlg.h"
#include "RemoteBox.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "afxerr.h"
#include "afxmsgbox.h"
#include "afxtime.h"

MovieEntry g_movieTable[kMovieEntries];

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 70;
// Ticks before the window shows itself with the start movie, and between repeats of
// the last block request.
constexpr int kShowTicks = 20;
constexpr int kResendTicks = 20;
constexpr UINT kHubPort = 80;
// What the member may type into the comment log; the log itself keeps the newest
// comments up to kLogLimit bytes, so a stream of comments cannot grow it without end.
constexpr int kCommentEditMax = 600;
constexpr int kLogLimit = 16000;
// The window's place off the screen until it shows, and its working size.
constexpr int kHiddenX = -600, kHiddenWidth = 408, kHiddenHeight = 500;
constexpr int kPlaceLeft = 155, kPlaceUp = 250;
constexpr int kWidth = 410, kStartHeight = 292, kFullHeight = 456;

inline constexpr const char* kStartMovie = "001.swf";
inline constexpr const char* kStartLayout = "start";
inline constexpr const char* kUnreadableText = "文件初始化文件无法读取！";
inline constexpr const char* kUnwritableText = "文件初始化文件无法写入！";
inline constexpr const char* kFailedPrefix = "升级失败：";
inline constexpr const char* kNotCreatedText = "无法产生！";
inline constexpr const char* kNotWrittenText = "无法写入！";
inline constexpr const char* kAllFlagsClear = "0000000000";

} // namespace

BEGIN_MESSAGE_MAP(CMorvekDlg, CProgramDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_NEWS, OnNews)
    ON_BN_CLICKED(IDC_BROADBAND, OnBroadband)
END_MESSAGE_MAP()

CMorvekDlg::CMorvekDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CMorvekDlg::~CMorvekDlg()
{
    AbandonDownload();
}

void CMorvekDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLASH, m_flash);
}

BOOL CMorvekDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_COMMENT_LOG, kCommentEditMax}});
    g_enlargeRequest = 0;
    g_shrinkRequest = 0;
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (MovieEntry& entry : g_movieTable)
        entry = MovieEntry();
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    m_strLaunchPath = ProgramFolder() + kLaunchFileName;
    // Movies are taken only from this address (and port 84): the name is resolved once.
    if (!platform::ResolveHostCached(kServerHost, m_strServerAddress, 2000))
        m_strServerAddress.Empty();
    CreateSocket();
    ReadLaunchFile();
    SendToContentServer(VersionQueryDatagram(CString(kVersionQueryLabel) + m_strVersion));
    SetWindowPos(nullptr, kHiddenX, 0, kHiddenWidth, kHiddenHeight, SWP_NOZORDER);
    SendToHub(kCodeSetAttribIniStart);
    if (m_strLayout == kStartLayout) {
        if (CWnd* talk = GetDlgItem(IDC_TALK))
            talk->EnableWindow(FALSE);
        if (CWnd* record = GetDlgItem(IDC_RECORD))
            record->EnableWindow(FALSE);
    }
    SetTimer(kTimerId, kTimerMs, nullptr);
    return TRUE;
}

void CMorvekDlg::CreateSocket()
{
    if (!AfxSocketInit()) {
        MessageBox(m_hWnd, "Port Socket initial failed!", "Receive", MB_ICONSTOP);
        return;
    }
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    if (!m_pSocket->Create(0, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        ReleaseSocket();
        MessageBox(m_hWnd, "套接字创建失败", "socket", MB_ICONSTOP);
    }
}

void CMorvekDlg::ReadLaunchFile()
{
    MorvekLaunch launch;
    if (!ReadMorvekLaunchFile(m_strLaunchPath, launch)) {
        AfxMessageBox(kUnreadableText);
        return;
    }
    m_strSlot = launch.slot;
    m_strHubAddress = launch.hub;
    m_strKey = launch.key;
    m_strName = launch.name;
    m_strLayout = launch.layout;
    m_strVersion = launch.version;
    for (int k = 0; k < kMovieEntries; k++)
        g_movieTable[k].downloaded = launch.flags[k];
}

void CMorvekDlg::SendToContentServer(const CString& text)
{
    if (m_pSocket && !m_bClosed && !m_strServerAddress.IsEmpty())
        SendText(*m_pSocket, text, kContentServerPort, m_strServerAddress);
}

void CMorvekDlg::SendToHub(const char* code)
{
    if (m_pSocket && !m_strHubAddress.IsEmpty())
        SendText(*m_pSocket, CString(code) + m_strSlot + kFieldMark + m_strKey + kFieldMark, kHubPort,
                 m_strHubAddress);
}

CString CMorvekDlg::EntryPath(int k) const
{
    return LocalMoviePath(ProgramFolder(), g_movieTable[k].name);
}

void CMorvekDlg::ShowAtPlace()
{
    m_bShown = 1;
    m_nShowTicks = 0;
    int height = m_strLayout == kStartLayout ? kStartHeight : kFullHeight;
    SetWindowPos(nullptr, m_nScreenWidth / 2 - kPlaceLeft, m_nScreenHeight / 2 - kPlaceUp, kWidth, height,
                 SWP_NOZORDER);
}

void CMorvekDlg::PlayEntry(int k)
{
    m_nCurrentEntry = k;
    m_flash.PlayMovie(EntryPath(k));
}

void CMorvekDlg::EnableMovieButtons(BOOL enable)
{
    for (int id : {IDC_BROADBAND, IDC_NEWS})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
}

void CMorvekDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId && !m_bClosed) {
        if (!m_bShown && ++m_nShowTicks >= kShowTicks) {
            ShowAtPlace();
            m_flash.PlayMovie(ProgramFolder() + kStartMovie);
        }
        if (m_bDownloading && ++m_nResendTicks >= kResendTicks) {
            m_nResendTicks = 0;
            SendToContentServer(m_strLastRequest);
        }
        if (g_enlargeRequest == 1) {
            g_enlargeRequest = 2;
            OpenFullScreen();
        }
    }
    if (!m_bClosed)
        CDialog::OnTimer(nIDEvent);
}

void CMorvekDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    char buffer[kDatagramBufferSize];
    CString address;
    UINT port = 0;
    int n = m_pSocket->ReceiveFrom(buffer, kDatagramBufferSize, address, port);
    if (n == SOCKET_ERROR || n < kCommandCodeLength || m_bClosed)
        return;
    CommandDatagram got;
    if (!CommandDatagram::Parse(buffer, n, got))
        return;
    // Movies come only from the content server: a list or a block from anywhere else
    // could put any file into the program folder.
    bool fromServer =
        port == (UINT)kContentServerPort && !m_strServerAddress.IsEmpty() && address == m_strServerAddress;
    if (got.code == kCodeFileDataBlocksNum) {
        if (fromServer)
            OnBlock(buffer, n);
    } else if (got.code == kCodeNewVerKavrinotStart) {
        if (fromServer)
            OnAnnouncement(got.payload);
    } else if (got.code == kCodeSetAttrGetComment) {
        OnComment(got.payload);
    } else if (got.code == kCodeSetAttribIniStOk) {
        if (port == kHubPort && !m_strHubAddress.IsEmpty() && address == m_strHubAddress)
            m_bRegistered = 1;
    }
}

void CMorvekDlg::OnAnnouncement(const CString& payload)
{
    // One download at a time: a list that comes while one runs waits for nothing and is
    // dropped; the server announces again at the next start.
    if (m_bDownloading)
        return;
    FileListAnnouncement list;
    if (ParseFileListAnnouncement(payload, list) != AnnouncementFault::None)
        return;
    int count = std::min((int)list.files.size(), kMovieEntries);
    for (int k = 0; k < count; k++)
        if (!IsMovieName(list.files[k].name))
            return;
    m_strNewVersion = list.version;
    for (int k = 0; k < kMovieEntries; k++) {
        g_movieTable[k].name = k < count ? list.files[k].name : CString();
        g_movieTable[k].end = k < count ? list.files[k].end : -1;
    }
    m_nListEnd = list.files[count - 1].end;
    m_nFileCount = count;
    m_nCurrentEntry = 0;
    if (list.version == m_strVersion && g_movieTable[0].downloaded == '1') {
        ShowAtPlace();
        PlayEntry(0);
        EnableMovieButtons(TRUE);
        return;
    }
    StartDownload(0, false);
}

bool CMorvekDlg::StartDownload(int k, bool fromButton)
{
    if (fromButton)
        EnableMovieButtons(FALSE);
    AbandonDownload();
    CString path = EntryPath(k);
    // The movie arrives beside its place and takes it only when whole, so a movie cut
    // off half-way never replaces one that played. The part file is made anew: a leftover
    // of an earlier run goes, and nothing else under its name is written through.
    m_strPartialPath = PartialMoviePath(path);
    CString failure;
    CFile created;
    if (!created.Open(m_strPartialPath, CFile::modeCreateNew | CFile::modeWrite | CFile::typeBinary)) {
        failure = kNotCreatedText;
    } else {
        created.Close();
        if (!m_file.Open(m_strPartialPath, CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary))
            failure = kNotWrittenText;
    }
    if (!failure.IsEmpty()) {
        DeleteFile(m_strPartialPath);
        m_strPartialPath.Empty();
        // Datagrams and ticks run while the box is open: the window may be gone after it.
        std::weak_ptr<void> alive = LifeToken();
        if (FailureBox(CString(kFailedPrefix) + path + failure) && !alive.expired() && !fromButton)
            OnCancel();
        return false;
    }
    m_nCurrentEntry = k;
    bool flagsCleared = true;
    if (!fromButton) {
        for (MovieEntry& entry : g_movieTable)
            entry.downloaded = '0';
        // Flags the file still holds belong to the old list: with the new version beside
        // them they would say movies of the new list are there. Until they are cleared
        // the version is not written, and the next start downloads anew.
        flagsCleared = WriteMorvekFileAt(m_strLaunchPath, kAllFlagsClear, kFlagsPosition);
        m_bOldFlagsKept = flagsCleared ? 0 : 1;
    }
    m_nExpectedBlock = k == 0 ? 0 : g_movieTable[k - 1].end;
    m_nFileEnd = g_movieTable[k].end;
    m_strLastRequest = BlockRequest(m_nExpectedBlock);
    m_bDownloading = 1;
    m_nResendTicks = 0;
    SendToContentServer(m_strLastRequest);
    // The download runs on while the box is open.
    if (!flagsCleared)
        UnwritableBox();
    return true;
}

void CMorvekDlg::UnwritableBox()
{
    // Blocks and lists keep coming while it is open: a second failed write says nothing
    // more than the box already does.
    CWinApp* app = AfxGetApp();
    MessageBoxOnce("Morvek-unwritable", m_hWnd, kUnwritableText, app ? app->m_pszAppName : "", MB_OK);
}

int CMorvekDlg::FailureBox(const CString& text)
{
    // A list the server repeats while the box is open fails the same way: one box is
    // enough, and the one open does what follows it.
    CWinApp* app = AfxGetApp();
    return MessageBoxOnce("Morvek-download-failed", m_hWnd, text, app ? app->m_pszAppName : "", MB_OK);
}

void CMorvekDlg::OnBlock(const char* bytes, int length)
{
    ReceivedBlock block;
    if (!m_bDownloading || !ParseBlockDatagram(bytes, length, block) || block.field != m_nExpectedBlock)
        return;
    if (block.field < m_nListEnd && block.dataLength > 0) {
        SetLastError(ERROR_SUCCESS);
        m_file.Write(block.data, (UINT)block.dataLength);
        // A block the disk did not take leaves a movie with a hole: it never takes the
        // movie's place.
        if (GetLastError() != ERROR_SUCCESS) {
            FailDownload(EntryPath(m_nCurrentEntry));
            return;
        }
    }
    if (block.field == m_nFileEnd - 1) {
        CompleteDownload();
        return;
    }
    m_nExpectedBlock++;
    m_strLastRequest = BlockRequest(m_nExpectedBlock);
    SendToContentServer(m_strLastRequest);
}

void CMorvekDlg::CompleteDownload()
{
    int k = m_nCurrentEntry;
    CString path = EntryPath(k);
    // The whole movie takes its place in one rename.
    bool placed = ReplaceFileWith(path, m_file) != FALSE;
    m_bDownloading = 0;
    m_nExpectedBlock = -1;
    if (!placed) {
        FailDownload(path);
        return;
    }
    m_strPartialPath.Empty();
    ShowAtPlace();
    EnableMovieButtons(TRUE);
    PlayEntry(k);
    // Every write is tried and the movie counts as there in memory either way; one box
    // then says the file did not take it all, after the state is settled.
    bool written = true;
    if (m_strVersion != m_strNewVersion && !m_bOldFlagsKept)
        written = WriteMorvekFileAt(m_strLaunchPath, m_strNewVersion, kVersionPosition) && written;
    CString fragment = NameFragment(g_movieTable[k].name);
    if (!fragment.IsEmpty())
        written = WriteMorvekFileAt(m_strLaunchPath, fragment, kNameFragmentPosition) && written;
    written = WriteMorvekFileAt(m_strLaunchPath, "1", kFlagsPosition + k) && written;
    g_movieTable[k].downloaded = '1';
    if (!written)
        UnwritableBox();
}

void CMorvekDlg::FailDownload(const CString& path)
{
    AbandonDownload();
    std::weak_ptr<void> alive = LifeToken();
    if (FailureBox(CString(kFailedPrefix) + path + kNotWrittenText) && !alive.expired())
        EnableMovieButtons(TRUE);
}

void CMorvekDlg::AbandonDownload()
{
    m_file.Close();
    if (!m_strPartialPath.IsEmpty())
        DeleteFile(m_strPartialPath);
    m_strPartialPath.Empty();
    m_bDownloading = 0;
    m_nExpectedBlock = -1;
}

void CMorvekDlg::ShowOrDownload(int k)
{
    if (g_movieTable[k].downloaded == '1')
        PlayEntry(k);
    else
        StartDownload(k, true);
}

void CMorvekDlg::OnNews()
{
    if (m_nFileCount <= 0 || m_bDownloading)
        return;
    m_nNewsPos = m_nNewsPos + 2 >= m_nFileCount ? 0 : m_nNewsPos + 2;
    ShowOrDownload(m_nNewsPos);
}

void CMorvekDlg::OnBroadband()
{
    if (m_nFileCount <= 0 || m_bDownloading)
        return;
    // Only filled entries are shown: with a single movie the odd entries are empty, and
    // the one movie there is plays again.
    ShowOrDownload(m_nBroadbandPos < m_nFileCount ? m_nBroadbandPos : 0);
    m_nBroadbandPos = m_nBroadbandPos + 2 >= m_nFileCount ? 1 : m_nBroadbandPos + 2;
}

void CMorvekDlg::OnComment(const CString& text)
{
    CTime now = CTime::GetCurrentTime();
    CString entry = m_strName + " （" + now.Format("%y-%m-%d  ") + now.Format("%H:%M:%S") + "）\r\n" + text +
                    "\r\n\r\n";
    m_strLog = GbkLeft(entry + m_strLog, kLogLimit);
    SetDlgItemText(IDC_COMMENT_LOG, m_strLog);
}

void CMorvekDlg::OpenFullScreen()
{
    auto* full = new CMaxDlg();
    long frame = m_flash.CurrentFrame();
    m_flash.Stop();
    g_shrinkRequest = 0;
    full->SetStart((int)frame, m_nCurrentEntry, m_flash.GetMovie());
    m_pFullScreen = full;
    full->DoModal();
    m_pFullScreen = nullptr;
    if (!m_bClosed) {
        m_flash.GotoFrame(full->Frame());
        m_flash.Play();
    }
    delete full;
    g_enlargeRequest = 0;
}

void CMorvekDlg::OnOK()
{
    // Enter closes as the close box does, so the hub's slot is freed either way.
    OnCancel();
}

void CMorvekDlg::OnCancel()
{
    if (m_bClosed)
        return;
    SendToHub(kCodeSetAttribCancel);
    m_bClosed = 1;
    KillTimer(kTimerId);
    AbandonDownload();
    ReleaseSocket();
    CDialog::OnCancel();
}
