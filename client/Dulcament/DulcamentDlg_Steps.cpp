// The wizard's steps: the two step buttons, the checks of each step, the step layout and
// the hint line.
#include "DulcamentDlg.h"

#include <cstring>

#include "CategoryTable.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "DulcamentInfo.h"

namespace {

// Where a step's control stands while the step is shown and while it is not, in client
// pixels. The hidden places lie far below the window's client area.
struct StepPlace {
    int id;
    int shownX, shownY;
    int hiddenX, hiddenY;
};

const StepPlace kStepOne[] = {
    {IDC_KEYWORD_LABEL, 75, 176, 100, 800}, {IDC_SUBJECT_LABEL, 75, 200, 100, 900},
    {IDC_KEYWORD, 126, 173, 300, 800},      {IDC_SUBJECT, 126, 197, 300, 900},
    {IDC_RULE, 75, 222, 100, 1400},         {IDC_HINT, 75, 230, 100, 1000},
};
const StepPlace kStepTwo[] = {
    {IDC_CONTENT_LABEL, 46, 199, 300, 1100},
    {IDC_CONTENT, 95, 169, 300, 1200},
};
const StepPlace kStepThree[] = {
    {IDC_VALIDITY_LABEL, 75, 176, 100, 800}, {IDC_HOURS_LABEL, 188, 176, 188, 800},
    {IDC_VALIDITY, 126, 173, 300, 800},      {IDC_WEB_PAGE_LABEL, 75, 200, 300, 1500},
    {IDC_WEB_PAGE, 126, 197, 300, 1600},     {IDC_RULE, 75, 222, 100, 1400},
    {IDC_HINT, 75, 230, 100, 1000},
};

// The controls a step enables when shown and disables when hidden (the line and the hint
// stay enabled when step 3 goes).
const int kStepOneEnabled[] = {IDC_KEYWORD_LABEL, IDC_SUBJECT_LABEL, IDC_HINT, IDC_KEYWORD, IDC_SUBJECT};
const int kStepTwoEnabled[] = {IDC_CONTENT_LABEL, IDC_CONTENT};
const int kStepThreeShownEnabled[] = {IDC_RULE, IDC_HINT, IDC_WEB_PAGE_LABEL, IDC_WEB_PAGE, IDC_VALIDITY_LABEL,
                                      IDC_VALIDITY};
const int kStepThreeHiddenDisabled[] = {IDC_WEB_PAGE_LABEL, IDC_WEB_PAGE, IDC_VALIDITY_LABEL, IDC_VALIDITY};

// Captions of the step box and of the next button.
inline constexpr const char* kStepOneTitle = "第一步：输入关键字、主题";
inline constexpr const char* kStepTwoTitle = "第二步：输入内容";
inline constexpr const char* kStepThreeTitle = "第三步：输入链接网页";
inline constexpr const char* kNextCaption = "下一步";
inline constexpr const char* kFinishCaption = "完  成";

// The checks' messages.
inline constexpr const char* kEmptySubject = "提示：主题不能为空，请重新输入...";
inline constexpr const char* kBracketInKeyword = "提示：关键字不能含有“]”符号，请重新输入...";
inline constexpr const char* kRecordMarkInText = "提示：不能含有“]]”符号，请重新输入...";
inline constexpr const char* kWebPageTooLong = "提示：网址太长，请重新输入...";
inline constexpr const char* kValidityTooSmall = "提示：有效期不能小于1，请重新输入...";

// The keyword a member leaves empty, or gives as the group introduction's, is his name.
inline constexpr const char* kGroupIntroduction = "群组介绍";
// A card of this category is a message card: free, for the longest validity.
inline constexpr const char* kMessageCardCategory = "E卡通";
constexpr int kMinWebPage = 6;

template <size_t N>
void PlaceControls(CWnd* dlg, const StepPlace (&places)[N], bool show)
{
    for (const StepPlace& p : places)
        if (CWnd* w = dlg->GetDlgItem(p.id))
            w->SetWindowPos(nullptr, show ? p.shownX : p.hiddenX, show ? p.shownY : p.hiddenY, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

template <size_t N>
void EnableControls(CWnd* dlg, const int (&ids)[N], bool enable)
{
    for (int id : ids)
        if (CWnd* w = dlg->GetDlgItem(id))
            w->EnableWindow(enable ? TRUE : FALSE);
}

bool HoldsRecordMark(const CString& text)
{
    return text.Find(kRecordMark) >= 0;
}

bool HoldsFieldMark(const CString& text)
{
    return text.Find(kFieldMark) >= 0;
}

} // namespace

// The form is read first. A value it cannot take has been told by the exchange, and the
// members after it still hold an earlier read: no step goes on with them, so a validity
// that is no number is never published as the one shown before.
void CDulcamentDlg::OnButtonNextStep()
{
    if (!UpdateData(TRUE) || m_bClosed)
        return;
    switch (m_nStep) {
    case 1: NextFromStepOne(); break;
    case 2: NextFromStepTwo(); break;
    case 3: FinishStepThree(); break;
    default: break;
    }
}

void CDulcamentDlg::Refuse(const char* text)
{
    Box(text, "失败");
}

void CDulcamentDlg::NextFromStepOne()
{
    m_strKeyword = TrimSpacesAndLineBreaks(m_strKeyword);
    m_strSubject = TrimSpacesAndLineBreaks(m_strSubject);
    if (m_strKeyword == kGroupIntroduction || m_strKeyword.IsEmpty())
        m_strKeyword = m_strMemberName;
    if (m_strSubject.IsEmpty()) {
        Refuse(kEmptySubject);
        return;
    }
    if (m_strKeyword.Find(']') >= 0) {
        Refuse(kBracketInKeyword);
        return;
    }
    if (HoldsRecordMark(m_strSubject)) {
        UpdateData(FALSE);
        Refuse(kRecordMarkInText);
        return;
    }
    if (HoldsFieldMark(m_strKeyword) || HoldsFieldMark(m_strSubject)) {
        CloseWindow();
        return;
    }
    if (CWnd* previous = GetDlgItem(IDC_PREVIOUS))
        previous->EnableWindow(TRUE);
    SetDlgItemText(IDC_STEP_TITLE, kStepTwoTitle);
    ShowStepOneControls(false);
    ShowStepTwoControls(true);
    ShowStepTwoInfo();
    m_nStep = 2;
}

void CDulcamentDlg::NextFromStepTwo()
{
    m_strContent = TrimSpacesAndLineBreaks(m_strContent);
    if (m_strContent.IsEmpty())
        m_strContent = "无";
    if (HoldsRecordMark(m_strContent)) {
        UpdateData(FALSE);
        Refuse(kRecordMarkInText);
        return;
    }
    if (HoldsFieldMark(m_strContent)) {
        CloseWindow();
        return;
    }
    SetDlgItemText(IDC_STEP_TITLE, kStepThreeTitle);
    ShowStepTwoControls(false);
    ShowStepThreeControls(true);
    ShowStepThreeInfo();
    // Set on entering the step, so a validity the member types afterwards is the one
    // published.
    if (m_strCategoryKey.Left((int)strlen(kMessageCardCategory)) == kMessageCardCategory) {
        m_strTradeway = "答疑";
        m_nPrice = 1;
        m_nValidity = kMaxValidity;
        UpdateData(FALSE);
    }
    SetDlgItemText(IDC_NEXT, kFinishCaption);
    m_nStep = 3;
}

void CDulcamentDlg::FinishStepThree()
{
    m_strWebPage = TrimSpacesAndLineBreaks(m_strWebPage);
    if (m_strWebPage.GetLength() < kMinWebPage)
        m_strWebPage = kServiceSiteAddress;
    if (m_strWebPage.GetLength() > kMaxWebPage) {
        UpdateData(FALSE);
        Refuse(kWebPageTooLong);
        return;
    }
    if (HoldsRecordMark(m_strWebPage)) {
        UpdateData(FALSE);
        Refuse(kRecordMarkInText);
        return;
    }
    if (HoldsFieldMark(m_strWebPage)) {
        CloseWindow();
        return;
    }
    if (m_nValidity == 0) {
        UpdateData(FALSE);
        Refuse(kValidityTooSmall);
        return;
    }
    if (m_nValidity <= (UINT)kMaxValidity)
        PublishCard();
}

void CDulcamentDlg::OnButtonPreviousStep()
{
    UpdateData(TRUE);
    if (m_bClosed)
        return;
    if (m_nStep == 2) {
        SetDlgItemText(IDC_STEP_TITLE, kStepOneTitle);
        ShowStepTwoControls(false);
        ShowStepOneControls(true);
        ShowStepOneInfo();
        m_nStep = 1;
        if (CWnd* previous = GetDlgItem(IDC_PREVIOUS))
            previous->EnableWindow(FALSE);
    } else if (m_nStep == 3) {
        SetDlgItemText(IDC_STEP_TITLE, kStepTwoTitle);
        SetDlgItemText(IDC_NEXT, kNextCaption);
        ShowStepThreeControls(false);
        ShowStepTwoControls(true);
        ShowStepTwoInfo();
        m_nStep = 2;
    }
}

void CDulcamentDlg::ShowStepOneControls(bool show)
{
    PlaceControls(this, kStepOne, show);
    EnableControls(this, kStepOneEnabled, show);
}

void CDulcamentDlg::ShowStepTwoControls(bool show)
{
    PlaceControls(this, kStepTwo, show);
    EnableControls(this, kStepTwoEnabled, show);
}

void CDulcamentDlg::ShowStepThreeControls(bool show)
{
    PlaceControls(this, kStepThree, show);
    if (show)
        EnableControls(this, kStepThreeShownEnabled, true);
    else
        EnableControls(this, kStepThreeHiddenDisabled, false);
}

void CDulcamentDlg::ShowStepOneInfo()
{
    m_strInfoText = StepOneInfo(CategoryDisplayName(m_strCategoryKey));
    UpdateData(FALSE);
}

void CDulcamentDlg::ShowStepTwoInfo()
{
    m_strInfoText = StepTwoInfo();
    UpdateData(FALSE);
}

void CDulcamentDlg::ShowStepThreeInfo()
{
    m_strInfoText = StepThreeInfo();
    UpdateData(FALSE);
}

void CDulcamentDlg::OnSetFocusKeyword()
{
    SetDlgItemText(IDC_HINT, kHintKeyword);
}

void CDulcamentDlg::OnSetFocusSubject()
{
    SetDlgItemText(IDC_HINT, kHintSubject);
}

void CDulcamentDlg::OnSetFocusContent()
{
    SetDlgItemText(IDC_HINT, kHintContent);
}

void CDulcamentDlg::OnSetFocusWebPage()
{
    SetDlgItemText(IDC_HINT, kHintWebPage);
}

void CDulcamentDlg::OnSetFocusValidity()
{
    SetDlgItemText(IDC_HINT, kHintValidity);
}
