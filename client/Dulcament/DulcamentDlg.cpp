// The three-step card wizard: start-up, the hand-over and the finished card.
#include "DulcamentDlg.h"

#include "DialogProgram.h"

// Besides the two step buttons, each edit's focus event rewrites the hint line, so the hint
// follows whichever field the member enters.
BEGIN_MESSAGE_MAP(CDulcamentDlg, CCardPublisherDlg)
    ON_BN_CLICKED(IDC_PREVIOUS, OnButtonPreviousStep)
    ON_BN_CLICKED(IDC_NEXT, OnButtonNextStep)
    ON_EN_SETFOCUS(IDC_KEYWORD, OnSetFocusKeyword)
    ON_EN_SETFOCUS(IDC_SUBJECT, OnSetFocusSubject)
    ON_EN_SETFOCUS(IDC_CONTENT, OnSetFocusContent)
    ON_EN_SETFOCUS(IDC_WEB_PAGE, OnSetFocusWebPage)
    ON_EN_SETFOCUS(IDC_VALIDITY, OnSetFocusValidity)
END_MESSAGE_MAP()

CDulcamentDlg::CDulcamentDlg(CWnd* pParent)
    : CCardPublisherDlg(IDD, pParent, ProgramFolder(), IDR_MAINFRAME, IDS_ABOUTBOX, IDD_ABOUTBOX)
{
}

void CDulcamentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INFO, m_strInfoText);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    // A failed check here makes UpdateData(TRUE) return FALSE, and OnButtonNextStep relies on that
    // to stop before any step's own checks.
    DDV_MaxChars(pDX, m_strSubject, kMaxSubject);
    DDX_Text(pDX, IDC_KEYWORD, m_strKeyword);
    DDV_MaxChars(pDX, m_strKeyword, kMaxKeyword);
    DDX_Text(pDX, IDC_VALIDITY, m_nValidity);
    // The range admits 0; the step-three check later refuses a zero validity with its own message.
    DDV_MinMaxInt(pDX, (int)m_nValidity, 0, kMaxValidity);
    DDX_Text(pDX, IDC_CONTENT, m_strContent);
    DDV_MaxChars(pDX, m_strContent, kMaxContent);
    DDX_Text(pDX, IDC_WEB_PAGE, m_strWebPage);
    DDV_MaxChars(pDX, m_strWebPage, kMaxWebPage);
}

BOOL CDulcamentDlg::OnInitDialog()
{
    CCardPublisherDlg::OnInitDialog();
    // The edits keep their limits while the member types.
    LimitEditTexts(*this, {{IDC_SUBJECT, kMaxSubject},
                           {IDC_KEYWORD, kMaxKeyword},
                           {IDC_CONTENT, kMaxContent},
                           {IDC_WEB_PAGE, kMaxWebPage}});

    // A new card starts at step one with a price of 1 and a validity of 24 hours, and these are
    // pushed into the form below.
    m_nStep = 1;
    m_strTradeway = "答疑";
    m_nPrice = 1;
    m_nValidity = 24;

    // Next stays disabled from the resource until OnHandOver, so no step can run before the hub
    // has answered.
    AskHubForSlot();

    SetClientSize(*this, kDulcamentClientWidth, kDulcamentClientHeight);
    UpdateData(FALSE);
    return TRUE;
}

void CDulcamentDlg::OnHandOver()
{
    ShowStepOneInfo();
    if (CWnd* next = GetDlgItem(IDC_NEXT))
        next->EnableWindow(TRUE);
}

void CDulcamentDlg::PublishCard()
{
    PublishIntoSlot({m_strKeyword, m_strSubject, m_strContent, m_strWebPage, m_strCategoryKey, m_strTradeway, m_nPrice,
                     (int)m_nValidity});
}
