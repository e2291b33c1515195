// The file sender's window.
#include "KavrinotDlg.h"

#include <cstring>
#include <new>

#include "BlockTransfer.h"
#include "CommandDatagram.h"
#include "HandOverMapping.h"
#include "OutgoingFileRecord.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "afxdlgs.h"
#include "afxmsgbox.h"

namespace {

constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 100;
// The buffer of one window of blocks, each kept as the whole datagram that carries it.
constexpr int kBlockBufferSize = kBlocksPerWindow * kBlockRecordSize;
// A read takes the longest datagram any party sends, so nothing longer is cut silently.
constexpr int kReceiveBufferSize = 10026;

inline constexpr const char* kBusyText = "系统正忙,请稍后再试！";
inline constexpr const char* kBusyCaption = "警告";
inline constexpr const char* kUnreadableText = "文件无法读取！";
inline constexpr const char* kTooLargeText = "文件大于1000M无法发送!";
inline constexpr const char* kNoMemoryText = "内存出错!";
inline constexpr const char* kRelayLimitText = "提示：发送中断，您的权限只能发送大小为%d字节的文件！";
inline constexpr const char* kRefusedText = "对方拒绝接收，终止传送！";
inline constexpr const char* kDoneText = "传送完成！";
inline constexpr const char* kPeerBrokeText = "对方中断，文件没有传送完成！";
inline constexpr const char* kBreakQuestion = "提示：是否确定中断？";

} // namespace

BEGIN_MESSAGE_MAP(CKavrinotDlg, CProgramDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CKavrinotDlg::CKavrinotDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME) {}

CKavrinotDlg::~CKavrinotDlg()
{
    delete[] m_pBlocks;
    if (m_hRecordBlock)
        CloseHandle(m_hRecordBlock);
}

void CKavrinotDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CKavrinotDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(::LoadIcon(AfxGetInstanceHandle(), IDI_SMALL), FALSE);
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Allocated once: every request is then answered from memory.
    m_pBlocks = new (std::nothrow) char[kBlockBufferSize];
    CreateSocket();
    if (m_bClosed)
        return TRUE;
    ReadOutgoingFileMapping();
    SetTimer(kTimerId, kTimerMs, nullptr);
    return TRUE;
}

void CKavrinotDlg::CreateSocket()
{
    if (!AfxSocketInit()) {
        // Without a socket there is nothing the window could do.
        MessageBox(m_hWnd, "Port Socket initial failed!1", "Receive", MB_ICONERROR);
        CloseWindow();
        return;
    }
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    if (!m_pSocket->Create(kFileSenderPort, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        // The port is the one sender a machine runs: another one is sending.
        ReleaseSocket();
        EndWithBox(kBusyText, kBusyCaption, MB_OK | MB_ICONSTOP);
    }
}

void CKavrinotDlg::ReadOutgoingFileMapping()
{
    CString text;
    HandOverResult result = ReadHandOverMapping(kOutgoingFileBlock, text, m_hRecordBlock);
    if (result != HandOverResult::Done) {
        AfxMessageBox(HandOverFailureText(result));
        return;
    }
    OutgoingFileRecord record;
    if (!ParseOutgoingFileRecord(text, record))
        return;
    m_strMyName = record.myName;
    m_strMyId = record.myId;
    m_strPeerId = record.peerId;
    m_strPeerName = record.peerName;
    m_strPeerServer = record.peerServer;
    m_strHubAddress = record.hubAddress;
    m_strPublicAddress = record.publicAddress;
    m_nSizeLimit = RelaySizeLimit(record.level, m_nSizeLimit);
}

void CKavrinotDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId && m_bFirstTick) {
        // Cleared first: ticks that come while the file dialog is open do nothing.
        m_bFirstTick = 0;
        ChooseAndOfferFile();
    }
    if (!m_bClosed)
        CDialog::OnTimer(nIDEvent);
}

void CKavrinotDlg::ChooseAndOfferFile()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    CString path, name;
    if (dialog.DoModal() == IDOK) {
        path = dialog.GetPathName();
        name = dialog.GetFileName();
    }
    if (m_bClosed)
        return;
    m_strPath = path;
    if (m_strPath.IsEmpty()) {
        CloseWindow();
        return;
    }

    CFile file;
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        EndWithBox(m_strPath + kUnreadableText);
        return;
    }
    // The whole length, so a file of 4 GiB or more is refused as too large rather than
    // read as the rest of its length modulo 4 GiB.
    LONG length = file.Seek(0, CFile::end);
    file.Close();
    if (length < 0) {
        EndWithBox(m_strPath + kUnreadableText);
        return;
    }
    if (length > (LONG)kLargestSendableFile) {
        EndWithBox(kTooLargeText);
        return;
    }
    m_nFileSize = (unsigned)length;
    m_strSizeText.Format("%u", m_nFileSize);
    m_strFileName = name;
    BlockLayout layout = BlockLayoutFor(m_nFileSize);
    m_nBlockCount = layout.lastBlock;
    m_nLastBlockSize = layout.lastBlockSize;
    if (!m_pBlocks) {
        EndWithBox(kNoMemoryText);
        return;
    }

    m_nWindow = 0;
    if (!LoadBlockWindow(0, m_strPath))
        return;
    FileOffer offer;
    offer.receiverId = m_strPeerId;
    offer.senderId = m_strMyId;
    offer.fileName = OfferedFileName(m_strFileName);
    offer.sizeText = m_strSizeText;
    offer.senderName = m_strMyName;
    offer.senderLanAddress = m_strHubAddress;
    SendToHost(FileOfferDatagram(offer), kTransferServerPort, kServerHost);
    m_bOffered = 1;
}

bool CKavrinotDlg::LoadBlockWindow(int window, const CString& path)
{
    if (path.IsEmpty()) {
        CloseWindow();
        return false;
    }
    CFile file;
    bool ok = file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
    WindowContents contents = WindowContentsFor(BlockLayout{m_nBlockCount, m_nLastBlockSize}, window);
    if (ok)
        ok = file.Seek((LONG)contents.fileOffset, CFile::begin) == (LONG)contents.fileOffset;
    // The window's data comes in one read, put as far into the buffer as the records' heads
    // take room before it, and each block then moves down into its record: a read for
    // every block made ten thousand system calls in the middle of a transfer. Every block
    // moves to where its own data or an earlier block's lay, so none is overwritten before
    // it has moved.
    const int records = contents.Records();
    const UINT dataBytes = (UINT)contents.fullBlocks * kBlockDataSize
        + (contents.holdsLastBlock ? (UINT)m_nLastBlockSize : 0u);
    char* data = m_pBlocks + (size_t)records * kBlockHeadLength;
    // A file cut short since it was chosen can no longer give what was offered.
    if (ok && dataBytes > 0)
        ok = file.Read(data, dataBytes) == dataBytes;
    for (int i = 0; ok && i < records; ++i) {
        char* record = m_pBlocks + (size_t)i * kBlockRecordSize;
        UINT length = i < contents.fullBlocks ? kBlockDataSize : (UINT)m_nLastBlockSize;
        std::memmove(record + kBlockHeadLength, data + (size_t)i * kBlockDataSize, length);
        WriteBlockHead(record, i);
    }
    file.Close();
    if (ok)
        return true;
    // The buffer no longer matches the window number, so the transfer cannot go on: the
    // receiver is told rather than left asking.
    if (m_bOffered && !m_bAwaitFirst)
        SendToPeer(kCodeFileSendBreak);
    EndWithBox(path + kUnreadableText);
    return false;
}

void CKavrinotDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    char buffer[kReceiveBufferSize];
    CString address;
    UINT port = 0;
    int n = m_pSocket->ReceiveFrom(buffer, kReceiveBufferSize, address, port);
    // Until the offer is out no transfer is ours: whatever comes is someone else's.
    if (n == SOCKET_ERROR || n < kCommandCodeLength || m_bClosed || !m_bOffered)
        return;
    // A block request of the transfer under way, the datagram of every block, is read
    // where it lies: its number is the payload's leading digits, which end at the text's
    // NUL as they would in the parsed payload.
    if (!m_bAwaitFirst && std::memcmp(buffer, kCodeGiveMeFileDataOk, kCommandCodeLength) == 0) {
        if (m_bRelay ? FromHub(address, port) : FromPeer(address, port))
            ServeBlock(ParseBlockRequestNumber(buffer + kCommandCodeLength, n - kCommandCodeLength));
        return;
    }
    CommandDatagram got;
    if (!CommandDatagram::Parse(buffer, n, got))
        return;

    if (got.code == kCodePleaseSetStreet) {
        // Only our hub passes call backs on, and only one before the transfer starts:
        // a later one would hand the file to whoever sent it.
        CString peerAddress;
        int peerPort = 0;
        if (!FromHub(address, port) || !m_bAwaitFirst || !ParseCallBackRequest(got.payload, peerAddress, peerPort))
            return;
        m_bAwaitFirst = 0;
        m_bRelay = 0;
        m_strPeerAddress = peerAddress;
        m_nPeerPort = peerPort;
        SendToHost(CString(kCodePleaseSetStreetOk) + m_strPeerId, (UINT)m_nPeerPort, m_strPeerAddress);
        return;
    }

    if (m_bAwaitFirst) {
        // The first datagram names the receiver, so only what a receiver sends first may
        // be it: its request for block 0 (from its fixed port, or carried by the own hub)
        // or a refusal. A stranger asking for any other block, or from another port,
        // would otherwise take the file and shut the real receiver out.
        bool viaHub = FromHub(address, port);
        bool firstRequest = got.code == kCodeGiveMeFileDataOk && ParseBlockRequestNumber(got.payload) == 0
            && (viaHub || port == (UINT)kFileReceiverPort);
        if (!firstRequest && got.code != kCodePleaseNoReceive)
            return;
        m_bAwaitFirst = 0;
        m_strPeerAddress = address;
        m_nPeerPort = (int)port;
        if (viaHub) {
            m_bRelay = 1;
            if (m_nFileSize > (unsigned)m_nSizeLimit) {
                SendViaHub(CString(kCodeFileSendBreak) + m_strPeerId);
                CString text;
                text.Format(kRelayLimitText, m_nSizeLimit);
                EndWithBox(text);
                return;
            }
        }
    } else if (m_bRelay ? !FromHub(address, port) : !FromPeer(address, port)) {
        return;
    }

    if (got.code == kCodeGiveMeFileDataOk) {
        ServeBlock(ParseBlockRequestNumber(got.payload));
    } else if (got.code == kCodePleaseNoReceive) {
        EndWithBox(kRefusedText);
    } else if (got.code == kCodePleaseOkReceive) {
        EndWithBox(kDoneText);
    } else if (got.code == kCodeFileSendBreak) {
        m_bPeerEnded = 1;
        EndWithBox(kPeerBrokeText);
    }
}

void CKavrinotDlg::ServeBlock(int block)
{
    if (block < 0 || block > m_nBlockCount)
        return;
    if (BlockWindow(block) == m_nWindow + 1) {
        m_nWindow++;
        if (!LoadBlockWindow(m_nWindow, m_strPath))
            return;
    }
    int index = BlockIndexInWindow(block);
    int length = kBlockHeadLength + (block == m_nBlockCount ? m_nLastBlockSize : kBlockDataSize);
    SendToPeer(m_pBlocks + (size_t)index * kBlockRecordSize, length);

    // The first block of each window moves nothing, which also keeps the one-block file
    // (whose block count is 0) from dividing by it; but the last block always counts, so
    // a file whose last block opens a window ends served and closes without the question.
    if (index == 0 && block != m_nBlockCount)
        return;
    m_nProgress = ProgressAfterBlock(block, m_nBlockCount);
    if (m_nProgress > m_nShownProgress) {
        m_nShownProgress = m_nProgress;
        CString row;
        GetDlgItemText(IDC_PROGRESS_ROW, row);
        SetDlgItemText(IDC_PROGRESS_ROW, row + ">");
    }
}

void CKavrinotDlg::SendToHost(const CString& text, UINT port, const CString& host)
{
    if (m_pSocket && !host.IsEmpty())
        SendText(*m_pSocket, text, port, host);
}

void CKavrinotDlg::SendViaHub(const CString& datagram)
{
    SendViaHub(datagram, datagram.GetLength());
}

void CKavrinotDlg::SendViaHub(const char* datagram, int length)
{
    if (!m_pSocket || m_strHubAddress.IsEmpty())
        return;
    const int envelopeLength = WriteRelayEnvelope(m_envelope, kCodeFileCommandData, m_strPeerId, datagram, length);
    m_pSocket->SendTo(m_envelope.data(), envelopeLength, kTransferHubPort, m_strHubAddress);
}

void CKavrinotDlg::SendToPeer(const CString& datagram)
{
    SendToPeer(datagram, datagram.GetLength());
}

void CKavrinotDlg::SendToPeer(const char* datagram, int length)
{
    if (m_bRelay)
        SendViaHub(datagram, length);
    else if (m_pSocket && !m_strPeerAddress.IsEmpty())
        m_pSocket->SendTo(datagram, length, (UINT)m_nPeerPort, m_strPeerAddress);
}

bool CKavrinotDlg::FromHub(const CString& address, UINT port) const
{
    return port == (UINT)kTransferHubPort && !m_strHubAddress.IsEmpty() && address == m_strHubAddress;
}

bool CKavrinotDlg::FromPeer(const CString& address, UINT port) const
{
    return port == (UINT)m_nPeerPort && address == m_strPeerAddress;
}

void CKavrinotDlg::OnCancel()
{
    if (m_bClosed || m_bAsking)
        return;
    if (m_nProgress > 0 && m_nProgress < kProgressSteps && !m_bPeerEnded) {
        // Requests go on being answered while the member reads the question.
        m_bAsking = 1;
        int answer = AfxMessageBox(kBreakQuestion, MB_OKCANCEL);
        m_bAsking = 0;
        // The transfer may have ended meanwhile; then its socket is gone and nothing is sent.
        if (m_bClosed || answer != IDOK)
            return;
        SendToPeer(kCodeFileSendBreak);
    }
    CloseWindow();
}

void CKavrinotDlg::EndWithBox(const char* text, const char* caption, UINT type)
{
    if (m_bClosed)
        return;
    // The text may live in the buffer's owner; keep a copy past the shutdown.
    CString shown = text;
    Shutdown();
    if (caption)
        MessageBox(m_hWnd, shown, caption, type);
    else
        AfxMessageBox(shown, type);
    CDialog::OnCancel();
}

void CKavrinotDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    Shutdown();
    CDialog::OnCancel();
}

void CKavrinotDlg::Shutdown()
{
    m_bClosed = 1;
    KillTimer(kTimerId);
    ReleaseSocket();
    delete[] m_pBlocks;
    m_pBlocks = nullptr;
}
