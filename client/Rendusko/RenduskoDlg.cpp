// The file receiver's window.
#include "RenduskoDlg.h"

#include <cstring>
#include <vector>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "FileOfferNotice.h"
#include "HandOverMapping.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "afxdlgs.h"
#include "afxenv.h"
#include "afxmsgbox.h"
#include "afxtrace.h"

namespace {

inline constexpr const char* kProgramTitle = "Rendusko";
inline constexpr const char* kBreakQuestion = "提示：是否确定中断？";
inline constexpr const char* kPeerBrokeText = "发送方中断，文件没有传送完成！";
inline constexpr const char* kFailedText = "传送失败，终止传送！";
inline constexpr const char* kDoneText = "文件接收完成！";
inline constexpr const char* kSizeMismatchText = "文件大小与对方所发不符，接收失败！";
inline constexpr const char* kPeerGoneText = "对方长时间没有响应，终止传送！";
inline constexpr const char* kProgramFolderText = "\n在本系统的程序文件夹中，不能存放接收的文件，请另选保存位置！";
inline constexpr const char* kPartTakenText = "\n已被占用，不能用来接收文件，请另选文件名！";
// The most a read takes: a server's block of 10,000 data bytes and its head.
constexpr int kReceiveBufferSize = 10026;
// Every this many blocks (a megabyte) what came so far starts on its way to the disk, so
// that keeping the file whole at its end waits for its last stretch only, not for all of
// it at once.
constexpr int kSyncEveryBlocks = 1000;

} // namespace

BEGIN_MESSAGE_MAP(CRenduskoDlg, CProgramDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CRenduskoDlg::CRenduskoDlg(CWnd* pParent, int giveUpTicks)
    : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX), m_nGiveUpTicks(giveUpTicks)
{
}

CRenduskoDlg::~CRenduskoDlg()
{
    m_file.Close();
    if (m_hRecordBlock)
        CloseHandle(m_hRecordBlock);
}

void CRenduskoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CRenduskoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    SetClientSize(*this, kRenduskoClientWidth, kRenduskoClientHeight);
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ReadIncomingFileMapping();
    // The transport first: a port that cannot be bound is answered along it.
    ApplyTransport();
    OpenSocket();
    SetTimer(kTickTimer, kTickMs);
    return TRUE;
}

void CRenduskoDlg::ReadIncomingFileMapping()
{
    CString text;
    HandOverResult result = ReadHandOverMapping(kIncomingRecordBlock, text, m_hRecordBlock);
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), kProgramTitle, MB_OK);
        return;
    }
    // An offer for the notifier is no record: the fields stay empty and the block is left
    // to the notifier that is about to read it.
    if (IsFileOfferNotice(text))
        return;
    // Taken: the block is emptied at once, unless something was written over the record
    // since it was read.
    CString still;
    HANDLE again = nullptr;
    if (!text.IsEmpty() && ReadHandOverMapping(kIncomingRecordBlock, still, again) == HandOverResult::Done
        && still == text)
        m_recordTaken.Write(kIncomingRecordBlock, CString());
    if (again)
        CloseHandle(again);
    IncomingFileRecord r = ParseIncomingFileRecord(text);
    m_strPeerAddress = r.peerAddress;
    m_nPeerPort = r.peerPort;
    m_strFileName = r.fileName;
    m_nFileSize = r.fileSize;
    m_strPeerName = r.peerName;
    m_strSenderLanAddress = r.senderLanAddress;
    m_strHubAddress = r.hubAddress;
    m_strPublicAddress = r.publicAddress;
    m_strPeerId = r.peerId;
    BlockLayout layout = BlockLayoutFor(m_nFileSize);
    m_nBlockCount = layout.lastBlock;
    m_nLastBlockSize = layout.lastBlockSize;
}

void CRenduskoDlg::OpenSocket()
{
    // One file receiver per machine: the fixed port is the guard. The sender waits for
    // an answer to its offer and hears the refusal before the member reads the box.
    CreateDgramSocket(m_hWnd, this, kFileReceiverPort, kSocketOwnerMain, m_pSocket, MB_ICONERROR,
                      [this] { RefuseFromSparePort(); });
}

void CRenduskoDlg::RefuseFromSparePort()
{
    if (m_strPeerAddress.IsEmpty())
        return;
    // A port of the system's choosing: the refusal needs no answer, and the sender takes
    // whatever address its first datagram comes from as its peer.
    CDgramSocket spare;
    if (spare.Create(0, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB))
        SendToPeer(spare, kCodePleaseNoReceive, (int)std::strlen(kCodePleaseNoReceive));
}

void CRenduskoDlg::ApplyTransport()
{
    char setting[512] = {};
    DWORD n = GetEnvironmentVariable(kServerNetworkSetting, setting, sizeof setting);
    m_serverAddresses = ParseServerAddresses(n > 0 && n < sizeof setting ? CString(setting) : CString());
    m_transport =
        ChooseTransport(m_strPeerAddress, m_strSenderLanAddress, m_strPublicAddress, m_strHubAddress, m_serverAddresses);
    platform::TraceEvent("file_transport", {{"transport", TransportName(m_transport)}});
    switch (m_transport) {
    case Transport::Relay:
        // Everything goes through the own hub, and everything from the sender comes from it.
        m_bRelay = 1;
        m_strPeerAddress = m_strHubAddress;
        m_nPeerPort = kTransferHubPort;
        break;
    case Transport::CallBack:
        m_bCallBack = 1;
        break;
    case Transport::Lan:
        m_strPeerAddress = m_strSenderLanAddress;
        m_nPeerPort = kFileSenderPort;
        break;
    case Transport::Direct:
        break;
    }
}

void CRenduskoDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTickTimer || m_bClosed || m_bEnding) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (m_bFirstTick) {
        // Cleared first: the ticks that come while the save dialog is open do nothing.
        m_bFirstTick = 0;
        StartReceiving();
        return;
    }
    if (m_bAwaitingCallBack) {
        // A call back that never comes ends the wait as a silent peer ends the transfer.
        if (++m_nIdleTicks >= m_nGiveUpTicks) {
            SendToPeer(kCodeFileSendBreak);
            EndWith(m_strFileName + kPeerGoneText, MB_OK | MB_ICONSTOP);
        }
        return;
    }
    if (m_nExpectedBlock < 0)
        return;
    if (++m_nIdleTicks >= m_nGiveUpTicks) {
        // The sender has gone: repeating for ever would hold the port and the file.
        SendToPeer(kCodeFileSendBreak);
        EndWith(m_strFileName + kPeerGoneText, MB_OK | MB_ICONSTOP);
        return;
    }
    if (++m_nResendTicks >= kResendTicks) {
        m_nResendTicks = 0;
        SendToPeer(m_lastRequest, m_nLastRequestLength);
    }
}

void CRenduskoDlg::StartReceiving()
{
    if (!m_pSocket) {
        CloseWindow();
        return;
    }
    std::weak_ptr<void> alive = LifeToken();
    // The dialog opens in the member's download folder, never in the folder the programs
    // run in, where a file saved under its proposed name could take a program's place.
    const CString downloads = AfxGetDownloadFolder();
    m_bInFileDialog = 1;
    INT_PTR answer = IDCANCEL;
    CString chosen;
    bool created = false;
    while (true) {
        CFileDialog dialog(FALSE, nullptr, SaveDialogDefaultName(m_strFileName), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           nullptr, this);
        if (!downloads.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = downloads;
        answer = dialog.DoModal();
        if (alive.expired())
            return;
        chosen = answer == IDOK ? dialog.GetPathName() : CString();
        if (answer != IDOK || chosen.IsEmpty() || m_bClosed || m_bEnding || m_bBreakPending)
            break;
        CString refusal;
        if (AfxIsInFolder(chosen, ProgramFolder())) {
            // The program folder is the system's, never a place for what a sender sent: a
            // file there could take a program's place or be read as the toolkit's settings
            // by every program at its start.
            refusal = chosen + kProgramFolderText;
        } else {
            // The blocks go to a part file made anew beside the chosen name, never through
            // what stands there (a link someone put in a shared folder); a file already
            // under the chosen name stays as it is until the whole file has come.
            m_strPartPath = chosen + kPartFileSuffix;
            created = m_file.Open(m_strPartPath, CFile::modeCreateNew | CFile::modeWrite) != FALSE;
            if (created || GetLastError() != ERROR_FILE_EXISTS)
                break;
            refusal = m_strPartPath + kPartTakenText;
        }
        MessageBox(m_hWnd, refusal, kProgramTitle, MB_OK | MB_ICONSTOP);
        if (alive.expired())
            return;
        if (m_bClosed || m_bEnding || m_bBreakPending)
            break;
    }
    m_bInFileDialog = 0;
    if (m_bClosed || m_bEnding)
        return;
    if (m_bBreakPending) {
        // The sender broke off while the member was choosing.
        OnPeerBreak();
        return;
    }
    if (!created) {
        SendToPeer(kCodePleaseNoReceive);
        EndWith(m_strFileName + kFailedText, MB_OK);
        return;
    }
    m_strSavePath = chosen;
    if (m_bCallBack) {
        // Nothing is wanted until the sender calls back, so nothing is repeated meanwhile.
        m_bAwaitingCallBack = 1;
        m_nIdleTicks = 0;
        CString request = CString(kCodePleaseSetStreet) + m_strPeerId + kFieldMark;
        SendText(*m_pSocket, request, kTransferServerPort, kServerHost);
        return;
    }
    SendRequest(0);
}

void CRenduskoDlg::SendRequest(int block)
{
    m_nExpectedBlock = block;
    m_nIdleTicks = 0;
    // A request is repeated only after 200 ms without an answer.
    m_nResendTicks = 0;
    m_nLastRequestLength = WriteBlockRequest(m_lastRequest, block);
    SendToPeer(m_lastRequest, m_nLastRequestLength);
}

void CRenduskoDlg::SendToPeer(const CString& datagram)
{
    SendToPeer(datagram, datagram.GetLength());
}

void CRenduskoDlg::SendToPeer(const char* datagram, int length)
{
    if (m_pSocket)
        SendToPeer(*m_pSocket, datagram, length);
}

void CRenduskoDlg::SendToPeer(CDgramSocket& socket, const char* datagram, int length)
{
    if (m_bRelay) {
        const int envelopeLength = WriteRelayEnvelope(m_envelope, kCodeReceiveFileComm, m_strPeerId, datagram, length);
        socket.SendTo(m_envelope.data(), envelopeLength, kTransferHubPort, m_strHubAddress);
        return;
    }
    socket.SendTo(datagram, length, (UINT)m_nPeerPort, m_strPeerAddress);
}

bool CRenduskoDlg::FromPeer(const CString& address, UINT port) const
{
    return !m_strPeerAddress.IsEmpty() && address == m_strPeerAddress && (int)port == m_nPeerPort;
}

void CRenduskoDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    char buffer[kReceiveBufferSize];
    CString address;
    UINT port = 0;
    int length = m_pSocket->ReceiveFrom(buffer, kReceiveBufferSize, address, port);
    if (length < kCommandCodeLength || m_bClosed || m_bEnding)
        return;
    auto isCode = [&](const char* code) { return std::memcmp(buffer, code, kCommandCodeLength) == 0; };
    // A sender behind a translating router calls back from another port than the one
    // the server saw its offer come from: the offer's address is the peer then.
    if (isCode(kCodePleaseSetStreetOk) && m_bAwaitingCallBack && !m_strPeerAddress.IsEmpty()
        && address == m_strPeerAddress) {
        OnCallBack(address, port);
        return;
    }
    // Otherwise only the peer the window talks to may feed the file or break off.
    if (!FromPeer(address, port))
        return;
    if (isCode(kCodeFileDataBlocksNum))
        OnBlock(buffer, length);
    else if (isCode(kCodePleaseSetStreetOk))
        OnCallBack(address, port);
    else if (isCode(kCodeFileSendBreak))
        OnPeerBreak();
}

void CRenduskoDlg::OnBlock(const char* bytes, int length)
{
    ReceivedBlock block;
    if (m_nExpectedBlock < 0 || !ParseBlockDatagram(bytes, length, block))
        return;
    int t = RestoreBlockNumber(m_nExpectedBlock, block.field);
    if (t != m_nExpectedBlock)
        return;
    if (block.dataLength != BlockDataLength(BlockLayout{m_nBlockCount, m_nLastBlockSize}, t)) {
        // The block wanted, but not the bytes the offer's size puts there: this is not the
        // file that was offered, and the sender hears of a break.
        SendToPeer(kCodeFileSendBreak);
        EndWith(m_strFileName + kSizeMismatchText, MB_OK | MB_ICONSTOP);
        return;
    }
    SetLastError(ERROR_SUCCESS);
    m_file.Write(block.data, (UINT)block.dataLength);
    if (GetLastError() != ERROR_SUCCESS) {
        // A full disk or a failing one: the file cannot be kept whole.
        SendToPeer(kCodeFileSendBreak);
        EndWith(m_strFileName + kFailedText, MB_OK | MB_ICONSTOP);
        return;
    }
    m_nBytesWritten += block.dataLength;
    if ((t + 1) % kSyncEveryBlocks == 0)
        m_file.SyncInBackground();
    if (t == m_nBlockCount) {
        Finish();
        return;
    }
    SendRequest(t + 1);
    m_nProgress = ProgressAfterBlock(t, m_nBlockCount);
    if (m_nProgress > m_nShownProgress) {
        m_nShownProgress = m_nProgress;
        CString row;
        GetDlgItemText(IDC_PROGRESS, row);
        SetDlgItemText(IDC_PROGRESS, row + ">");
    }
}

void CRenduskoDlg::Finish()
{
    m_nExpectedBlock = -1;
    m_bFinished = 1;
    m_nProgress = kProgressSteps;
    long long onDisk = m_file.IsOpen() ? (long long)m_file.GetLength() : -1;
    if (m_nBytesWritten != (long long)m_nFileSize || onDisk != (long long)m_nFileSize) {
        // Not the file that was offered: the sender hears of a break, not of success, and
        // the chosen name keeps what it held.
        m_file.Close();
        SendToPeer(kCodeFileSendBreak);
        EndWith(m_strFileName + kSizeMismatchText, MB_OK | MB_ICONSTOP);
        return;
    }
    // The whole part file takes the chosen name, its bytes on the disk first; a file of
    // that name another program holds is left alone.
    // A received file is data, never a program, whatever it replaces.
    if (!ReplaceFileWith(m_strSavePath, m_file, ReplacedPermissions::DataOnly)) {
        // Whole, but it cannot take the chosen name: it stays in the part file.
        m_file.Close();
        SendToPeer(kCodeFileSendBreak);
        EndWith(m_strFileName + kFailedText, MB_OK | MB_ICONSTOP);
        return;
    }
    SendToPeer(kCodePleaseOkReceive);
    EndWith(m_strFileName + kDoneText, MB_OK);
}

void CRenduskoDlg::OnCallBack(const CString& address, UINT port)
{
    if (!m_bAwaitingCallBack)
        return;
    m_bAwaitingCallBack = 0;
    m_strPeerAddress = address;
    m_nPeerPort = (int)port;
    SendRequest(0);
}

void CRenduskoDlg::OnPeerBreak()
{
    m_bPeerEnded = 1;
    if (m_bInFileDialog) {
        // Handled when the save dialog has closed, so the window never goes under it.
        m_bBreakPending = 1;
        return;
    }
    m_bBreakPending = 0;
    EndWith(kPeerBrokeText, MB_OK);
}

void CRenduskoDlg::EndWith(const CString& text, UINT type)
{
    // Everything stops before the box opens: timers and datagrams keep coming while it
    // is open, and the transfer is over.
    m_nExpectedBlock = -1;
    m_bEnding = 1;
    KillTimer(kTickTimer);
    m_file.Close();
    ReleaseSocket();
    std::weak_ptr<void> alive = LifeToken();
    MessageBox(m_hWnd, text, kProgramTitle, type);
    if (!alive.expired())
        CloseWindow();
}

void CRenduskoDlg::OnOK()
{
    OnCancel();
}

void CRenduskoDlg::OnCancel()
{
    if (m_bClosed || m_bEnding || m_bAsking)
        return;
    if (!m_bFinished && !m_bPeerEnded && m_nProgress > 0 && m_nProgress < kProgressSteps) {
        std::weak_ptr<void> alive = LifeToken();
        m_bAsking = 1;
        int answer = MessageBox(m_hWnd, kBreakQuestion, kProgramTitle, MB_OKCANCEL | MB_ICONQUESTION);
        // The transfer may have ended while the question was open: the window is closed
        // or closing then, and the answer sends nothing.
        if (alive.expired())
            return;
        m_bAsking = 0;
        if (m_bClosed || m_bEnding)
            return;
        if (answer != IDOK)
            return;
        SendToPeer(kCodeFileSendBreak);
    }
    CloseWindow();
}

void CRenduskoDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    m_nExpectedBlock = -1;
    KillTimer(kTickTimer);
    // A partly received file stays on disk as far as it was written, in the part file.
    m_file.Close();
    ReleaseSocket();
    CDialog::OnCancel();
}
