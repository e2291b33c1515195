// The quick card publisher's window: start-up and the hand-over.
#include "QuillomertDlg.h"

#include "DialogProgram.h"

BEGIN_MESSAGE_MAP(CQuillomertDlg, CCardPublisherDlg)
    ON_BN_CLICKED(IDC_PUBLISH, OnButtonPublish)
    ON_BN_CLICKED(IDC_SHOW_EXAMPLE, OnButtonShowExample)
    ON_BN_CLICKED(IDC_USE_TEMPLATE, OnButtonUseTemplate)
END_MESSAGE_MAP()

CQuillomertDlg::CQuillomertDlg(CWnd* pParent)
    : CCardPublisherDlg(IDD, pParent, ProgramFolder(), IDR_MAINFRAME, IDS_ABOUTBOX, IDD_ABOUTBOX)
{
}

void CQuillomertDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDV_MaxChars(pDX, m_strSubject, kSubjectMax);
    DDX_Text(pDX, IDC_VALIDITY, m_nValidity);
    // The validity must be 0 to kValidityMax hours, or the data is not taken from the form.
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
    CCardPublisherDlg::OnInitDialog();

    // The edits take no more than the form accepts.
    LimitEditTexts(*this, {{IDC_KEYWORD, kKeywordMax},
                           {IDC_SUBJECT, kSubjectMax},
                           {IDC_CONTENT, kContentMax},
                           {IDC_WEB_PAGE, kWebPageMax}});

    // These defaults hold until the hand-over replaces the content and the validity.
    m_strTradeway = "答疑";
    m_nPrice = 1;
    m_nValidity = 24;
    m_nExampleOff = 1;
    m_nTemplateOff = 1;

    // The hub's answer arrives later through OnHandOver, which is the only place the publish
    // button is enabled.
    AskHubForSlot();

    SetClientSize(*this, kClientWidth, kClientHeight);
    // Shows the starting values, such as the 24-hour validity, in the edits.
    UpdateData(FALSE);
    return TRUE;
}

void CQuillomertDlg::OnHandOver()
{
    GetDlgItem(IDC_PUBLISH)->EnableWindow(TRUE);

    // Drops the key's last six characters; for example, "餐饮123456" gives "餐饮". A key of six or
    // fewer characters gives an empty name.
    CString name = m_strCategoryKey.GetLength() > 6 ? m_strCategoryKey.Left(m_strCategoryKey.GetLength() - 6) : CString();
    LoadCategoryCatalogue(name);
    SetDlgItemText(IDC_TITLE_LINE, "正在进行【" + name + "】信息卡制作");

    // The template and default validity that LoadCategoryCatalogue has just filled replace what
    // the form held, and the next line shows them.
    m_strContent = m_strTemplateContent;
    m_nValidity = m_nDefaultValidity;
    UpdateData(FALSE);
}

void CQuillomertDlg::CloseSilently()
{
    // Closes through the card publisher's cancel path.
    OnCancel();
}
