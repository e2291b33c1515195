// The three-step card wizard: start-up, the card slots, the socket and the hand-over,
// closing.
#include "DulcamentDlg.h"

#include "CardPublishing.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "afxctrl.h"
#include "afxmenu.h"
#include "afxmsgbox.h"

CString g_strProgramFolder;

BEGIN_MESSAGE_MAP(CDulcamentDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_PREVIOUS, OnButtonPreviousStep)
    ON_BN_CLICKED(IDC_NEXT, OnButtonNextStep)
    ON_EN_SETFOCUS(IDC_KEYWORD, OnSetFocusKeyword)
    ON_EN_SETFOCUS(IDC_SUBJECT, OnSetFocusSubject)
    ON_EN_SETFOCUS(IDC_CONTENT, OnSetFocusContent)
    ON_EN_SETFOCUS(IDC_WEB_PAGE, OnSetFocusWebPage)
    ON_EN_SETFOCUS(IDC_VALIDITY, OnSetFocusValidity)
END_MESSAGE_MAP()

namespace {

// The request for the card (with the member ID) and the answer that names it: card ID
// "]" category key "]".
inline constexpr const char* kHandOverRequest = "wps_get_data_init___";
inline constexpr const char* kHandOverReply = "wps_get_data_init_ok";

// The edits and their limits, which the edits keep while the member types.
struct EditLimit {
    int id;
    int bytes;
};
const EditLimit kEditLimits[] = {
    {IDC_SUBJECT, kMaxSubject},
    {IDC_KEYWORD, kMaxKeyword},
    {IDC_CONTENT, kMaxContent},
    {IDC_WEB_PAGE, kMaxWebPage},
};

} // namespace

CDulcamentAboutDlg::CDulcamentAboutDlg() : CDialog(IDD) {}

CDulcamentDlg::CDulcamentDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
}

CDulcamentDlg::~CDulcamentDlg()
{
    delete m_pSocket;
    m_pSocket = nullptr;
}

void CDulcamentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INFO, m_strInfoText);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDV_MaxChars(pDX, m_strSubject, kMaxSubject);
    DDX_Text(pDX, IDC_KEYWORD, m_strKeyword);
    DDV_MaxChars(pDX, m_strKeyword, kMaxKeyword);
    DDX_Text(pDX, IDC_VALIDITY, m_nValidity);
    DDV_MinMaxInt(pDX, (int)m_nValidity, 0, kMaxValidity);
    DDX_Text(pDX, IDC_CONTENT, m_strContent);
    DDV_MaxChars(pDX, m_strContent, kMaxContent);
    DDX_Text(pDX, IDC_WEB_PAGE, m_strWebPage);
    DDV_MaxChars(pDX, m_strWebPage, kMaxWebPage);
}

BOOL CDulcamentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    for (const EditLimit& limit : kEditLimits)
        if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(limit.id)))
            edit->SetLimitText(limit.bytes);

    m_nStep = 1;
    m_strTradeway = "答疑";
    m_nPrice = 1;
    m_nValidity = 24;

    CreateSocket();
    LookUpLocalAddress(m_strLocalAddress);
    ReadCardSlots();
    SendToHub(kHandOverRequest + m_strUserId);

    SetClientSize(*this, kDulcamentClientWidth, kDulcamentClientHeight);
    UpdateData(FALSE);
    return TRUE;
}

void CDulcamentDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CDulcamentAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

HCURSOR CDulcamentDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CDulcamentDlg::CreateSocket()
{
    CreateDgramSocket(m_hWnd, this, 0, kSocketOwnerMain, m_pSocket);
}

// A missing file is a member without cards yet: empty slots. A file that cannot be read
// leaves the member ID empty, which the hub never answers, so nothing can be written
// over a file this window could not read.
void CDulcamentDlg::ReadCardSlots()
{
    if (const char* message = ReadPublisherSlots(g_strProgramFolder, m_slots, m_strUserId, m_strMemberName))
        Box(message, "提示信息");
}

void CDulcamentDlg::SendToHub(const CString& text)
{
    if (m_pSocket && !m_bClosed)
        SendText(*m_pSocket, text, kDulcamentHubPort, m_strLocalAddress);
}

void CDulcamentDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    CommandDatagram datagram;
    CString address;
    UINT port = 0;
    if (!ReceiveCommandDatagram(*m_pSocket, datagram, address, port))
        return;
    if (m_bClosed || datagram.code != kHandOverReply)
        return;
    // Only the hub names the slot a card goes into.
    if (address != m_strLocalAddress || port != kDulcamentHubPort)
        return;
    CString cardId, key;
    if (!ParseSlotHandOver(datagram.payload, cardId, key))
        return;
    m_strCardId = cardId;
    m_strCategoryKey = key;
    ShowStepOneInfo();
    if (CWnd* next = GetDlgItem(IDC_NEXT))
        next->EnableWindow(TRUE);
}

int CDulcamentDlg::Box(const char* text, const char* caption, UINT type)
{
    return MessageBox(m_hWnd, text, caption, type);
}

void CDulcamentDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    delete m_pSocket;
    m_pSocket = nullptr;
    CDialog::OnCancel();
}

void CDulcamentDlg::OnCancel()
{
    CloseWindow();
}
