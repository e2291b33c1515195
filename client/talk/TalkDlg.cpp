// The chat window: start-up, the launch file, the controls, the socket and closing.
#include "TalkDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "TalkLaunchRecord.h"
#include "TalkText.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "RemoteBox.h"

CTalkDlg* g_pTalkDlg = nullptr;

BEGIN_MESSAGE_MAP(CTalkDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_SEND_ENTER, OnSendKeyEnter)
    ON_BN_CLICKED(IDC_SEND_CTRL_ENTER, OnSendKeyCtrlEnter)
    ON_EN_CHANGE(IDC_INPUT, OnChangeInput)
    ON_EN_SETFOCUS(IDC_INPUT, OnInputFocus)
    ON_BN_CLICKED(IDC_SEND, OnSend)
    ON_BN_CLICKED(IDC_HISTORY_BUTTON, OnHistory)
    ON_BN_CLICKED(IDC_TRANSFER, OnTransferButton)
    ON_BN_CLICKED(IDC_CONFIRM, OnConfirmTransfer)
    ON_BN_CLICKED(IDC_WHATS_UP, OnWhatsUp)
    ON_BN_CLICKED(IDC_BYE, OnBye)
    ON_BN_CLICKED(IDC_OK_TEXT, OnOkText)
    ON_BN_CLICKED(IDC_ANSWERS, OnNothing)
    ON_BN_CLICKED(IDC_QUESTIONS, OnNothing)
    ON_COMMAND(ID_PHRASE_THANKS, OnNothing)
END_MESSAGE_MAP()

namespace {

// The window's one timer: resends, the status countdown, the title flashing.
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 70;

// The send key's byte in setup.ini: '1' Ctrl+Enter, anything else Enter.
constexpr LONG kSendKeyOffset = 40;

// Colours of the bitmap buttons.
const COLORREF kButtonBack = RGB(214, 231, 255);
const COLORREF kButtonHoverText = RGB(0, 0, 255);
const COLORREF kButtonText = RGB(0, 0, 0);

// The controls attached to bitmap buttons, in the order of m_buttons.
const int kBitmapButtons[] = {IDC_TRANSFER, IDC_HISTORY_BUTTON, IDC_QUESTIONS, IDC_ANSWERS, IDC_WHATS_UP,
                              IDC_BYE,      IDC_OK_TEXT,        IDC_SEND,      IDC_GREETINGS};

// Reads a whole file: its bytes up to the first NUL. False when it cannot be opened.
bool ReadWholeFile(const CString& path, CString& text)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    std::string bytes((size_t)file.GetLength(), '\0');
    UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), (UINT)bytes.size());
    bytes.resize(got);
    file.Close();
    size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    text = CString(bytes);
    return true;
}

// Puts the send key into setup.ini: the file read whole, its byte changed and the file
// replaced, so the version and the sign-in it also keeps are never half-written. A file
// too short to hold the byte is filled with '0' up to it, as the file's filler digits
// are. False when the file cannot be read or replaced; then it is as it was.
bool WriteSendKey(char key)
{
    return PatchFileBytes(ProgramFolder() + "setup.ini", kSendKeyOffset, CString(key), '0') != FALSE;
}

} // namespace

CTalkDlg::CTalkDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
}

CTalkDlg::~CTalkDlg()
{
    // A record whose timer never came is still kept; no box is left to tell of a failure.
    while (!m_unkeptRecords.empty() && m_transcriptFile.IsOpen()) {
        m_transcriptFile.Prepend(FormatTranscriptRecord(m_unkeptRecords.front().record));
        m_unkeptRecords.pop_front();
    }
    delete m_pPeerLeftDlg;
    m_pPeerLeftDlg = nullptr;
    delete m_pSocket;
    m_pSocket = nullptr;
    if (g_pTalkDlg == this)
        g_pTalkDlg = nullptr;
}

void CTalkDlg::DoDataExchange(CDataExchange* pDX)
{
    // A peer's history entry still waiting for the next turn goes into the box before the
    // box is read; until then the box is not written, as it holds the history but that.
    if (pDX->m_bSaveAndValidate)
        PutWaitingHistoryInBox();
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INPUT, m_strInput);
    if (!pDX->m_bSaveAndValidate) {
        // The edit itself takes no more than the text may hold.
        if (CEdit* input = static_cast<CEdit*>(GetDlgItem(IDC_INPUT)))
            input->SetLimitText(102);
    }
    DDV_MaxChars(pDX, m_strInput, 102);
    DDX_Check(pDX, IDC_CLOSE_AFTER_SEND, m_bCloseAfterSend);
    DDX_Text(pDX, IDC_AMOUNT, m_nAmount);
    DDV_MinMaxInt(pDX, m_nAmount, 0, 9999);
    if (m_unshownHistory.empty())
        DDX_Text(pDX, IDC_HISTORY, m_strHistory);
}

BOOL CTalkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);

    g_pTalkDlg = this;

    m_nAckCount = 0;
    m_strLeaveNotice = kPeerLeftNotice;
    m_nBalance = 0;
    m_bBalanceKnown = 0;
    m_nPrice = 0;
    m_strGoods.Empty();
    m_bLeaving = 0;
    m_bHistoryHidden = 1;
    m_bFlashArmed = 0;
    m_bFlashing = 0;
    m_nFlashTicks = 0;
    m_bInsertBlank = 0;
    m_pPeerLeftDlg = new CDialogCancel(this);

    for (PendingSendSlot& slot : m_pending) {
        slot.waiting = 0;
        slot.active = 0;
        slot.ticks = -1;
    }

    // The template's "状态提示" goes when the countdown ends.
    m_bStatusShown = 1;
    m_nStatusTicks = 0;
    SetTimer(kTimerId, kTickMs);

    // Everything is made ready and the hub told before any box: a box may stay open
    // longer than the hub holds the slot of a window that has not registered, and the
    // peer's messages need the transcript open by the time they come.
    bool setupRead = InitControls();
    bool launchRead = ReadTalkLaunchFile();
    SetWindowText(m_strPeerName);

    CreateSocket();
    bool transcriptOpen = LoadTranscript();
    ShowChatLines();

    m_bRegistered = 0;
    m_nRegisterTicks = 0;
    RegisterWithHub();

    CRect rc;
    GetWindowRect(&rc);
    m_rcStart = CRect(0, 0, rc.Width(), rc.Height());
    ResizeWindow(kWindowWidth, kWindowHeight);

    // Datagrams and ticks run while a box is open: the window may close meanwhile.
    std::weak_ptr<void> alive = LifeToken();
    if (!setupRead)
        Box("初始化文件无法读取！");
    if (alive.expired() || m_bClosed)
        return TRUE;
    if (!launchRead)
        Box("文件初始化文件无法读取！");
    if (alive.expired() || m_bClosed)
        return TRUE;
    if (!transcriptOpen)
        Box("文件初始化文件出错！");
    return TRUE;
}

void CTalkDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (!ShowAboutBoxFor(nID, IDD_ABOUTBOX))
        CDialog::OnSysCommand(nID, lParam);
}

HCURSOR CTalkDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

bool CTalkDlg::ReadTalkLaunchFile()
{
    CString text;
    if (!ReadWholeFile(ProgramFolder() + "ip.ini", text))
        return false;
    TalkLaunchRecord r = ParseTalkLaunchRecord(text);
    m_strSlot = r.slot;
    m_strHubAddress = r.hubAddress;
    m_strMyName = r.myName;
    m_strMyId = r.myId;
    m_strMyServer = r.myServer;
    m_strPeerId = r.peerId;
    m_strPeerName = r.peerName;
    m_strPeerServer = r.peerServer;
    m_strMode = r.mode;
    if (r.IsTrade()) {
        m_strTradeRef = r.tradeRef;
        m_strTradeField3 = r.tradeField3;
        SetUpTradePanel(r.direction, r.balance, r.price, r.goods);
    } else {
        SetDlgItemText(IDC_TRANSFER, "加为好友");
    }
    // The main client ends the record with its launch's number, which the registration
    // repeats; a record without one leaves it empty.
    m_strLaunch = r.launch;

    SetDlgItemText(IDC_PEER_ID, m_strPeerId);
    SetDlgItemText(IDC_PEER_NAME, m_strPeerName);
    UpdateData(FALSE);
    return true;
}

bool CTalkDlg::InitControls()
{
    bool setupRead = ReadSendKey();
    for (size_t i = 0; i < std::size(kBitmapButtons); ++i) {
        CTalkFlatButton& b = m_buttons[i];
        b.SubclassDlgItem(kBitmapButtons[i], this);
        b.SetHoverTextColor(kButtonHoverText, 0);
        b.SetHoverBackColor(kButtonBack, 0);
        b.SetNormalBackColor(kButtonBack, 0);
        b.SetNormalTextColor(kButtonText, 0);
    }
    m_buttons[0].SetNormalTextColor(RGB(255, 0, 0), 0);
    CTalkFlatButton& greetings = m_buttons[8];
    greetings.SetHoverTextColor(RGB(255, 0, 0), 0);
    greetings.SetNormalTextColor(RGB(255, 0, 255), 0);
    greetings.SetHoverBackColor(kButtonBack, 0);
    greetings.SetNormalBackColor(kButtonBack, 0);

    for (int i = 0; i < kDisplayLineCount; ++i) {
        m_lines[i].SubclassDlgItem(IDC_LINE_FIRST + i, this);
        m_lines[i].SetBackColor(RGB(255, 255, 255));
    }
    return setupRead;
}

bool CTalkDlg::ReadSendKey()
{
    CFile setup;
    bool opened = setup.Open(ProgramFolder() + "setup.ini", CFile::modeReadWrite) != FALSE;
    if (opened) {
        char bytes[2] = {0, 0};
        if (setup.Seek(kSendKeyOffset, CFile::begin) == kSendKeyOffset)
            setup.Read(bytes, 2);
        setup.Close();
        m_bCtrlEnter = bytes[0] == '1' ? 1 : 0;
    } else {
        m_bCtrlEnter = 0;
    }
    m_bCloseAfterSend = 0;
    CheckDlgButton(IDC_SEND_CTRL_ENTER, m_bCtrlEnter == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SEND_ENTER, m_bCtrlEnter == 1 ? BST_UNCHECKED : BST_CHECKED);
    return opened;
}

// The choice holds for this window even when the file cannot be written; the member is
// told it was not kept.
void CTalkDlg::OnSendKeyEnter()
{
    UpdateData(TRUE);
    m_bCtrlEnter = 0;
    if (!WriteSendKey('0'))
        Box("初始化文件无法读取！");
}

void CTalkDlg::OnSendKeyCtrlEnter()
{
    UpdateData(TRUE);
    m_bCtrlEnter = 1;
    if (!WriteSendKey('1'))
        Box("初始化文件无法读取！");
}

void CTalkDlg::CreateSocket()
{
    CreateDgramSocket(m_hWnd, this, 0, kSocketOwnerMain, m_pSocket);
}

void CTalkDlg::SendToHub(const CString& text)
{
    if (m_pSocket && !m_bClosed)
        SendText(*m_pSocket, text, kHubPort, m_strHubAddress);
}

void CTalkDlg::SendBothToHub(const CString& first, const CString& second)
{
    if (!m_pSocket || m_bClosed)
        return;
    const void* datagrams[2] = {(LPCTSTR)first, (LPCTSTR)second};
    const int lengths[2] = {first.GetLength(), second.GetLength()};
    m_pSocket->SendEachTo(datagrams, lengths, 2, kHubPort, m_strHubAddress);
}

void CTalkDlg::RegisterWithHub()
{
    CString registration = kCodeShortCentIniStart + JoinFields({m_strSlot, m_strPeerId});
    if (!m_strLaunch.IsEmpty())
        registration += kFieldMark + m_strLaunch;
    SendToHub(registration);
}

void CTalkDlg::TellHubKept(const CString& tagAndText)
{
    SendToHub(kCodeShortCentMsgKept + JoinFields({m_strSlot, m_strPeerId, tagAndText}));
}

void CTalkDlg::TickRegistration()
{
    // A window on its way out, or ended by the hub, registers no more.
    if (m_bLeaving)
        return;
    // Once answered it still goes now and then: a main client started again since knows
    // nothing of this window, and ends it rather than leave it holding the transcript.
    if (++m_nRegisterTicks < (m_bRegistered == 1 ? kRegisterCheckTicks : kRegisterRepeatTicks))
        return;
    m_nRegisterTicks = 0;
    RegisterWithHub();
}

namespace {
// A box's caption: the one given, else the program's name, as the framework's boxes have.
const char* Caption(const char* caption)
{
    if (caption)
        return caption;
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName && *app->m_pszAppName ? app->m_pszAppName : "talk";
}
} // namespace

int CTalkDlg::Box(const char* text, UINT type, const char* caption)
{
    return MessageBox(m_hWnd, text, Caption(caption), type);
}

int CTalkDlg::RemoteBox(const char* kind, const char* text, UINT type, const char* caption)
{
    return MessageBoxOnce(kind, m_hWnd, text, Caption(caption), type);
}

void CTalkDlg::OnCancel()
{
    if (m_bClosed)
        return;
    if (!m_bLeaving) {
        SendChatText(m_strLeaveNotice);
        // The box a refused notice may raise can outlast the window.
        if (m_bClosed)
            return;
        if (m_strLeaveNotice != kPeerLeftNotice)
            SendChatText(kPeerLeftNotice);
        if (m_bClosed)
            return;
    }
    // Every record still waiting, the peer's and the window's own last ones in the order
    // they came, is kept before the window goes; so is the box a failed write raises.
    KeepWaitingRecords();
    if (m_bClosed)
        return;
    if (!m_bLeaving)
        SendToHub(kCodeShortCentCancel + JoinFields({m_strSlot, m_strPeerId}));
    m_bClosed = 1;
    KillTimer(kTimerId);
    delete m_pPeerLeftDlg;
    m_pPeerLeftDlg = nullptr;
    delete m_pSocket;
    m_pSocket = nullptr;
    CDialog::OnCancel();
}
