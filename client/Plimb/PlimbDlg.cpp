// The card centre's window: start-up, the card read from its block and laid out, the
// buttons it offers, the details toggle and closing. The requests and the hub's answers
// are in PlimbDlg_Actions.cpp, Brenk and the conversation panel in PlimbDlg_Brenk.cpp.
#include "PlimbDlg.h"

#include "ChatText.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

namespace {

// The flat buttons' colours: the same light blue idle and under the mouse, the caption
// turning blue under it.
constexpr COLORREF kButtonBack = RGB(214, 231, 255);
constexpr COLORREF kButtonText = RGB(0, 0, 0);
constexpr COLORREF kButtonHoverText = RGB(0, 0, 255);

} // namespace

BEGIN_MESSAGE_MAP(CPlimbDlg, CProgramDialog)
    ON_WM_TIMER()
    ON_WM_MOVE()
    ON_BN_CLICKED(IDC_DETAILS, OnButtonDetails)
    ON_BN_CLICKED(IDC_TALK_NOW, OnButtonTalkNow)
    ON_BN_CLICKED(IDC_SEND_FILE, OnButtonSendFile)
    ON_BN_CLICKED(IDC_ADD_FRIEND, OnButtonAddFriend)
    ON_BN_CLICKED(IDC_LEAVE_MESSAGE, OnButtonLeaveMessage)
    ON_BN_CLICKED(IDC_OPEN_WEB_PAGE, OnButtonOpenWebPage)
    ON_BN_CLICKED(IDC_SHOW_CHAT, OnButtonShowChat)
    ON_BN_CLICKED(IDC_CHAT_MODE, OnButtonChatMode)
END_MESSAGE_MAP()

CPlimbDlg::CPlimbDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CPlimbDlg::~CPlimbDlg() = default;

void CPlimbDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CARD_TEXT, m_strCardText);
    DDV_MaxChars(pDX, m_strCardText, kPlimbEditMax);
    DDX_Text(pDX, IDC_CONTACT_TEXT, m_strContactText);
    DDV_MaxChars(pDX, m_strContactText, kPlimbEditMax);
}

BOOL CPlimbDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    m_bCompact = 1;
    m_nBrenkPort = 0;
    m_bChatMode = 0;
    m_bProbing = 0;
    m_nProbeTicks = 0;
    m_nProbeTries = 0;
    LimitEditTexts(*this, {{IDC_CARD_TEXT, kPlimbEditMax}, {IDC_CONTACT_TEXT, kPlimbEditMax}});
    CreateSocket();
    if (m_bClosed)
        return TRUE;
    ReadCardDetailMapping();
    ShowCard();
    SetUpConversationLines();
    SetClientSize(*this, kPlimbClientWidth, kPlimbShortHeight);
    SubclassButtons();
    SetTimer(kPlimbTimerId, kPlimbTimerMs, nullptr);
    return TRUE;
}

void CPlimbDlg::CreateSocket()
{
    if (!AfxSocketInit()) {
        MessageBox(m_hWnd, "Port Socket initial failed!1", "Receive", MB_ICONERROR);
        return;
    }
    // The centre says "busy" in its own words when no port is to be had, and goes.
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    if (!m_pSocket->Create(0, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        ReleaseSocket();
        std::weak_ptr<void> alive = LifeToken();
        MessageBox(m_hWnd, "系统太忙，请稍后再试。", "系统", MB_OK | MB_ICONSTOP);
        if (!alive.expired())
            CloseWindow();
    }
}

void CPlimbDlg::ReadCardDetailMapping()
{
    CString text;
    HANDLE keep = nullptr;
    HandOverResult result = ReadHandOverMapping(kCardBlock, text, keep);
    if (keep)
        CloseHandle(keep);
    if (result != HandOverResult::Done)
        MessageBox(m_hWnd, HandOverFailureText(result), "Plimb", MB_OK);
    // A block that failed leaves every field empty: the window still opens.
    m_card = ParseCardDetailRecord(text);
    // The hub is the main client of this machine, whatever address a record names: one
    // naming another machine would send the member's requests there and take its answers.
    // The centre then reaches this machine's hub at the address the main client writes.
    if (!m_card.hubAddress.IsEmpty() && !IsOwnMachineAddress(m_card.hubAddress))
        LookUpLocalAddress(m_card.hubAddress);
    CardBody body = ParseCardBody(m_card.body);
    m_strWebAddress = body.webAddress;
    m_card.netadd = body.webAddress;
    m_strBody = body.content;
    m_strComments = body.comments;
}

void CPlimbDlg::ShowCard()
{
    m_strCardText = LeftWholeChars(ComposeCardText(m_card, m_strBody), kPlimbEditMax);
    m_strContactText = LeftWholeChars(ComposeContactText(m_card), kPlimbEditMax);
    UpdateData(FALSE);
    SetDlgItemText(IDC_PUBLISHER, "发布人：" + m_card.name);

    CardButtons offer = OfferedButtons(m_card, m_strWebAddress);
    auto enable = [this](int id, bool on) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on);
    };
    enable(IDC_OPEN_WEB_PAGE, offer.openWebPage);
    enable(IDC_TALK_NOW, offer.talkNow);
    enable(IDC_SEND_FILE, offer.sendFile);
    enable(IDC_LEAVE_MESSAGE, offer.leaveMessage);
    enable(IDC_ADD_FRIEND, offer.addFriend);
    // The automatic talk gives Brenk the centre's corner, where Brenk opens: it is asked
    // for once the window shows where the member sees it, at the first tick after showing.
    if (offer.autoTalk) {
        enable(IDC_TALK_NOW, false);
        m_bAutoTalkPending = 1;
    }
}

void CPlimbDlg::SubclassButtons()
{
    struct Captioned {
        CFlatButton& button;
        int id;
    } captioned[] = {
        {m_btnTalkNow, IDC_TALK_NOW},         {m_btnLeaveMessage, IDC_LEAVE_MESSAGE},
        {m_btnSendFile, IDC_SEND_FILE},       {m_btnAddFriend, IDC_ADD_FRIEND},
        {m_btnOpenWebPage, IDC_OPEN_WEB_PAGE}, {m_btnShowChat, IDC_SHOW_CHAT},
        {m_btnChatMode, IDC_CHAT_MODE},
    };
    for (Captioned& c : captioned) {
        c.button.SubclassDlgItem(c.id, this);
        c.button.SetNormalBackColor(kButtonBack, 0);
        c.button.SetHoverBackColor(kButtonBack, 0);
        c.button.SetNormalTextColor(kButtonText, 0);
        c.button.SetHoverTextColor(kButtonHoverText, 1);
    }
    m_btnDetails.SubclassDlgItem(IDC_DETAILS, this);
    m_btnDetails.SetFlat(TRUE);
    m_btnDetails.SetIcon(IDI_DETAILS_MORE, IDI_DETAILS_MORE);
    m_btnDetails.SetTooltipText(IDS_DETAILS_TIP);
}

void CPlimbDlg::OnButtonDetails()
{
    if (m_bCompact == 1) {
        SetClientSize(*this, kPlimbClientWidth, kPlimbTallHeight);
        m_btnDetails.SetIcon(IDI_DETAILS_LESS, IDI_DETAILS_LESS);
        m_bCompact = 0;
    } else {
        SetClientSize(*this, kPlimbClientWidth, kPlimbShortHeight);
        m_btnDetails.SetIcon(IDI_DETAILS_MORE, IDI_DETAILS_MORE);
        m_bCompact = 1;
    }
    SendPosition();
}

void CPlimbDlg::OnCancel()
{
    CloseWindow();
}

void CPlimbDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    m_bProbing = 0;
    KillTimer(kPlimbTimerId);
    SendToChatPeer(kCodePlimbCancelCancel);
    ReleaseSocket();
    CDialog::OnCancel();
}
