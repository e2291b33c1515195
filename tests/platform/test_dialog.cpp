// Dialogs from templates: size in dialog units, the modal run and its ends, WM_CREATE
// refusing, the data exchange and its byte limits.
#include <gtest/gtest.h>

#include "afxctrl.h"
#include "afxdlg.h"
#include "afxloop.h"
#include "afxres.h"
#include "testdesktop.h"

namespace {

// The template's own id; CForm passes it to CDialog, so kForm is the layout every CForm below is
// built from.
#define IDD_FORM 9501
#define IDC_NAME 1000
#define IDC_AGREE 1001

// Positions and sizes are in dialog units of the named font at size 9. The first test turns them
// into pixels: x units times 6/4 and y units times 12/8.
const platform::DialogResource kForm{IDD_FORM, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "表单", 0, 0, 120, 60, "宋体", 9,
    {
        {platform::Ctl::Edit, IDC_NAME, "", 5, 5, 80, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
        {platform::Ctl::Button, IDC_AGREE, "同意", 5, 20, 50, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX},
        {platform::Ctl::Button, IDOK, "确定", 60, 40, 25, 12, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
        {platform::Ctl::Button, IDCANCEL, "取消", 90, 40, 25, 12, WS_CHILD | WS_VISIBLE},
    }};
AFX_RESOURCE(kForm);

class CForm : public CDialog {
public:
    CForm() : CDialog(IDD_FORM) {}
    CString m_strName;
    // Set by DDX_Check from the IDC_AGREE box: 1 is checked and 0 is clear.
    int m_bAgree = 0;
    // The byte limit DDV_MaxChars checks on m_strName. Four GBK characters are eight bytes and are
    // refused; two are four bytes and pass.
    int m_nLimit = 6;
    // When set, OnCreate returns -1, so creation fails and DoModal returns -1 without a window.
    bool refuseCreate = false;
    // Counts WM_TIMER messages for every timer id on this window, because OnTimer ignores the id.
    int ticks = 0;
    std::function<void(CForm&)> onInit;
    std::function<void(CForm&)> onTick;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_NAME, m_strName);
        // Runs after DDX_Text, so it checks the text just read from the edit. A failure on OK
        // keeps the dialog open and shows one message box.
        DDV_MaxChars(pDX, m_strName, m_nLimit);
        DDX_Check(pDX, IDC_AGREE, m_bAgree);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The call is posted rather than made, so onInit runs after OnInitDialog returns, once
        // DoModal's loop pumps messages. EndDialog, clicks and key presses in it then end or drive
        // a running modal loop.
        if (onInit)
            platform::PostCall([this] { onInit(*this); });
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // The base is called first so its own -1 is passed on; either -1 makes window creation
        // fail.
        if (CDialog::OnCreate(cs) == -1 || refuseCreate)
            return -1;
        return 0;
    }
    afx_msg void OnTimer(UINT_PTR)
    {
        ticks++;
        if (onTick)
            onTick(*this);
    }
};

BEGIN_MESSAGE_MAP(CForm, CDialog)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(DialogTest, TemplateUnitsBecomeWindowsPixelsOfItsFont)
{
    int bx = 0, by = 0;
    // bx and by are the font's base units in pixels. A template x unit is bx/4 pixels and a y unit
    // is by/8.
    platform::DialogUnitsToPixels("宋体", 9, bx, by);
    EXPECT_EQ(bx, 6);
    EXPECT_EQ(by, 12);
    platform::TestDesktop desk;
    CForm form;
    form.onInit = [](CForm& f) {
        CRect rc;
        f.GetClientRect(&rc);
        EXPECT_EQ(rc.Width(), 180);  // 120 units * 6 / 4
        EXPECT_EQ(rc.Height(), 90);  // 60 units * 12 / 8
        CRect edit;
        f.GetDlgItem(IDC_NAME)->GetWindowRect(&edit);
        f.ScreenToClient(&edit);
        // The edit sits at (5,5) with size 80x12 units. Left 5*6/4 = 7.5 and top 5*12/8 = 7.5 both
        // become 8. Right (5+80)*6/4 = 127.5 becomes 128 and bottom (5+12)*12/8 = 25.5 becomes 26,
        // so halves round up here.
        EXPECT_EQ(edit, CRect(8, 8, 128, 26));
        f.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(form.DoModal(), IDCANCEL);
}

TEST(DialogTest, EachWayOutGivesItsCode)
{
    platform::TestDesktop desk;
    struct Case {
        const char* how;
        INT_PTR want;
    } cases[] = {{"escape", IDCANCEL}, {"enter", IDOK}, {"close", IDCANCEL}, {"cancel button", IDCANCEL}};
    for (const Case& c : cases) {
        // A fresh dialog for each case, since every run ends with m_hWnd cleared.
        CForm form;
        std::string how = c.how;
        form.onInit = [how](CForm& f) {
            // Keys go to the edit, not to the dialog. Escape has to reach IDCANCEL and enter the
            // default push button IDOK through the dialog's own handling.
            if (how == "escape" || how == "enter")
                platform::PressKey(f.GetDlgItem(IDC_NAME), how);
            else if (how == "close")
                f.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            else
                platform::ClickControl(f.GetDlgItem(IDCANCEL));
        };
        EXPECT_EQ(form.DoModal(), c.want) << c.how;
        EXPECT_EQ(form.m_hWnd, nullptr) << c.how;
    }
}

// The test desktop's hook answers a program's own modal dialog after its start, as a
// member pressing a button would, and the run ends at once with that answer.
TEST(DialogTest, TheDesktopsHookAnswersAModalDialogAfterItsStart)
{
    platform::TestDesktop desk;
    int handed = 0;
    // No onInit is set, so only this hook can end the run. handed shows it is called once per
    // modal run.
    desk.onModalDialog = [&](CDialog& d) {
        handed++;
        EXPECT_NE(d.GetDlgItem(IDC_NAME), nullptr);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    CForm answered;
    answered.m_strName = "王五";
    EXPECT_EQ(answered.DoModal(), IDOK);
    EXPECT_EQ(answered.m_hWnd, nullptr);
    EXPECT_EQ(handed, 1);
}

TEST(DialogTest, RefusedCreateEndsTheModalRunAtOnce)
{
    platform::TestDesktop desk;
    CForm form;
    form.refuseCreate = true;
    EXPECT_EQ(form.DoModal(), -1);
    EXPECT_EQ(form.m_hWnd, nullptr);
}

TEST(DialogTest, DataExchangeMovesTextAndChecksAndLimitsBytes)
{
    platform::TestDesktop desk;
    CForm form;
    form.m_strName = "张三";
    form.m_bAgree = 1;
    form.onInit = [](CForm& f) {
        CString shown;
        f.GetDlgItemText(IDC_NAME, shown);
        EXPECT_EQ(shown, CString("张三"));
        EXPECT_EQ(f.IsDlgButtonChecked(IDC_AGREE), 1u);
        // Four characters are eight bytes: past the limit of six, so OK keeps the dialog open.
        f.SetDlgItemText(IDC_NAME, "张三李四");
        // The 8-byte name fails DDV_MaxChars, so the dialog stays open and m_strName keeps its old
        // value.
        platform::ClickControl(f.GetDlgItem(IDOK));
        EXPECT_NE(f.m_hWnd, nullptr);
        f.SetDlgItemText(IDC_NAME, "王五");
        f.CheckDlgButton(IDC_AGREE, 0);
        platform::ClickControl(f.GetDlgItem(IDOK));
    };
    EXPECT_EQ(form.DoModal(), IDOK);
    // Only the refused OK produced a box; the second OK passes the check quietly.
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(form.m_strName, CString("王五"));
    EXPECT_EQ(form.m_bAgree, 0);
}

TEST(DialogTest, ModalRunInsideAHandlerKeepsOtherWindowsTicking)
{
    platform::TestDesktop desk;
    CForm outer;
    int innerResult = 0;
    int outerTicksAtEnd = 0;
    outer.onInit = [&](CForm& f) {
        // Timer 7 on the outer window. It only ticks if the inner dialog's loop also dispatches
        // messages for other windows.
        f.SetTimer(7, 5);
        CForm inner;
        // The inner window ends once the outer one has ticked three times inside its loop.
        inner.onInit = [](CForm& in) { in.SetTimer(1, 5); };
        // If the inner loop did not deliver the outer window's WM_TIMER, f.ticks would stay below
        // 3 and the inner dialog would never end.
        inner.onTick = [&](CForm& in) {
            if (f.ticks >= 3)
                in.EndDialog(IDOK);
        };
        innerResult = (int)inner.DoModal();
        outerTicksAtEnd = f.ticks;
        // Ends the outer run only after the nested DoModal has returned.
        f.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
    EXPECT_GE(outerTicksAtEnd, 3);
}

} // namespace
