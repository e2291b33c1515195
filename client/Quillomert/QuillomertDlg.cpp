// The quick card publisher's window: start-up, the socket, the hand-over and closing.
#include "QuillomertDlg.h"

#include "CardPublishing.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "afxctrl.h"
#include "afxmenu.h"
#include "afxmsgbox.h"

CString g_strProgramFolder;

BEGIN_MESSAGE_MAP(CQuillomertDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_PUBLISH, OnButtonPublish)
    ON_BN_CLICKED(IDC_SHOW_EXAMPLE, OnButtonShowExample)
    ON_BN_CLICKED(IDC_USE_TEMPLATE, OnButtonUseTemplate)
END_MESSAGE_MAP()

namespace {

// The edits and the bytes each takes from the member.
struct EditLimit {
    int id;
    int limit;
};
const EditLimit kEditLimits[] = {
    {IDC_KEYWORD, kKeywordMax}, {IDC_SUBJECT, kSubjectMax}, {IDC_CONTENT, kContentMax}, {IDC_WEB_PAGE, kWebPageMax}};

} // namespace

CQuillomertAboutDlg::CQuillomertAboutDlg() : CDialog(IDD) {}

CQuillomertDlg::CQuillomertDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
}

CQuillomertDlg::~CQuillomertDlg()
{
    delete m_pSocket;
    m_pSocket = nullptr;
}

void CQuillomertDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDV_MaxChars(pDX, m_strSubject, kSubjectMax);
    DDX_Text(pDX, IDC_VALIDITY, m_nValidity);
    DDV_MinMaxInt(pDX, m_nValidity, 0, kValidityMax);
    DDX_Text(pDX, IDC_KEYWORD, m_strKeyword);
    DDV_MaxChars(pDX, m_strKeyword, kKeywordMax);
    DDX_Text(pDX, IDC_CONTENT, m_strContent);
    DDV_MaxChars(pDX, m_strContent, kContentMax);
    DDX_Text(pDX, IDC_WEB_PAGE, m_strWebPage);
    DDV_MaxChars(pDX, m_strWebPage, kWebPageMax);
}

BOOL CQuillomertDlg::OnInitDialog()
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

    // The edits take no more than the form accepts.
    for (const EditLimit& e : kEditLimits)
        if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(e.id)))
            edit->SetLimitText(e.limit);

    m_strTradeway = "答疑";
    m_nPrice = 1;
    m_nValidity = 24;
    m_nExampleOff = 1;
    m_nTemplateOff = 1;

    CreateSocket();
    LookUpLocalAddress(m_strLocalAddress);
    ReadCardSlots();

    SendToHub("wps_get_data_init___" + m_strUserId);

    SetClientSize(*this, kClientWidth, kClientHeight);
    UpdateData(FALSE);
    return TRUE;
}

void CQuillomertDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CQuillomertAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

HCURSOR CQuillomertDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

void CQuillomertDlg::CreateSocket()
{
    CreateDgramSocket(m_hWnd, this, 0, kSocketOwnerMain, m_pSocket);
}

void CQuillomertDlg::ReadCardSlots()
{
    // A missing file is a member without cards yet: empty slots, and no member ID to
    // announce, so the hub does not answer.
    if (const char* message = ReadPublisherSlots(g_strProgramFolder, m_slots, m_strUserId, m_strMemberName))
        Box(message, "提示信息");
}

void CQuillomertDlg::SendToHub(const CString& text)
{
    if (m_pSocket && !m_bClosed)
        SendText(*m_pSocket, text, kHubPort, m_strLocalAddress);
}

void CQuillomertDlg::OnSocketReceive()
{
    if (!m_pSocket)
        return;
    CommandDatagram datagram;
    CString address;
    UINT port = 0;
    if (!ReceiveCommandDatagram(*m_pSocket, datagram, address, port))
        return;
    if (m_bClosed || datagram.code != "wps_get_data_init_ok")
        return;
    // The slot a card is written into is the hub's word alone.
    if (address != m_strLocalAddress || port != kHubPort)
        return;
    HandleHandOver(datagram.payload);
}

void CQuillomertDlg::HandleHandOver(const CString& payload)
{
    CString cardId, key;
    if (!ParseSlotHandOver(payload, cardId, key))
        return;
    m_strCardId = cardId;
    m_strCategoryKey = key;
    GetDlgItem(IDC_PUBLISH)->EnableWindow(TRUE);

    CString name = m_strCategoryKey.GetLength() > 6 ? m_strCategoryKey.Left(m_strCategoryKey.GetLength() - 6) : CString();
    LoadCategoryCatalogue(name);
    SetDlgItemText(IDC_TITLE_LINE, "正在进行【" + name + "】信息卡制作");

    m_strContent = m_strTemplateContent;
    m_nValidity = m_nDefaultValidity;
    UpdateData(FALSE);
}

int CQuillomertDlg::Box(const char* text, const char* caption, UINT type)
{
    return MessageBox(m_hWnd, text, caption, type);
}

void CQuillomertDlg::CloseSilently()
{
    OnCancel();
}

void CQuillomertDlg::OnCancel()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    delete m_pSocket;
    m_pSocket = nullptr;
    CDialog::OnCancel();
}
