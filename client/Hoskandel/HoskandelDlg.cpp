// The local settings window.
#include "HoskandelDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxmsgbox.h"

namespace {

inline constexpr const char* kNoSettingsFileText = "文件初始化文件无法读取！";
inline constexpr const char* kCannotWriteText = "初始化文件无法读取！";
inline constexpr const char* kHomePagesFileText = "data.ini 文件出错 ";
inline constexpr const char* kConfirmText = "设置完毕退出设置窗口？";
inline constexpr const char* kRefusedCaption = "失败";
inline constexpr const char* kBadOwnPageText = "提示：[我的网页] 不合法，请重新输入...";
inline constexpr const char* kBadCompanyPageText = "提示：[公司网页] 不合法，请重新输入...";

// Each option's check box, by the option's byte in hoskandel.ini.
constexpr int kOptionBox[kOptionCount] = {IDC_SOUND,         IDC_TRAY_FLASH, IDC_AUTO_REFRESH,
                                          IDC_START_IN_TRAY, IDC_INVISIBLE,  IDC_KEYBOARD_LIGHT};

} // namespace

BEGIN_MESSAGE_MAP(CHoskandelDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_EDIT_HOME_PAGES, OnCheckEditHomePages)
    ON_BN_CLICKED(IDC_SAVE_HOME_PAGES, OnButtonSaveHomePages)
END_MESSAGE_MAP()

CHoskandelDlg::CHoskandelDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

void CHoskandelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kOptionCount; i++)
        DDX_Check(pDX, kOptionBox[i], m_bOption[i]);
    DDX_Check(pDX, IDC_FORGET_SIGN_IN, m_bForgetSignIn);
    DDX_Text(pDX, IDC_OWN_HOME_PAGE, m_strOwnHomePage);
    DDV_MaxChars(pDX, m_strOwnHomePage, kHomePageMaxBytes);
    DDX_Text(pDX, IDC_COMPANY_HOME_PAGE, m_strCompanyHomePage);
    DDV_MaxChars(pDX, m_strCompanyHomePage, kHomePageMaxBytes);
}

BOOL CHoskandelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_OWN_HOME_PAGE, kHomePageMaxBytes}, {IDC_COMPANY_HOME_PAGE, kHomePageMaxBytes}});
    SetClientSize(*this, kHoskandelClientWidth, kHoskandelClientHeight);

    if (ReadSettingsFile(FilePath(kSettingsFileName), m_flags) != FileStep::Done)
        AfxMessageBox(kNoSettingsFileText);
    for (int i = 0; i < kOptionCount; i++)
        m_bOption[i] = m_flags.on[i] ? 1 : 0;
    UpdateData(FALSE);

    // Without a socket the window still opens: the options can be saved, only the running
    // main client is not told.
    CreateSocket();
    LookUpLocalAddress(m_strHost);
    return TRUE;
}

CString CHoskandelDlg::FilePath(const char* name) const
{
    return ProgramFolder() + name;
}

void CHoskandelDlg::OnOK()
{
    if (m_bClosed)
        return;
    if (AfxMessageBox(kConfirmText, MB_OKCANCEL) != IDOK)
        return;
    if (!UpdateData(TRUE))
        return;
    for (int i = 0; i < kOptionCount; i++)
        m_flags.on[i] = m_bOption[i] != 0;

    if (WriteSettingsFile(FilePath(kSettingsFileName), m_flags) != FileStep::Done) {
        AfxMessageBox(kCannotWriteText);
        return;
    }
    // The options are saved by now; a setup.ini that is missing or could not be rewritten
    // keeps the window open and the main client untold, so the member sees that the
    // sign-in is still remembered.
    if (m_bForgetSignIn && ForgetRememberedSignIn(FilePath(kSetupFileName)) != FileStep::Done) {
        AfxMessageBox(kCannotWriteText);
        return;
    }
    // A window that opened without a socket has still written the files: the main client
    // takes them at its next start, it is only not told now.
    if (m_pSocket)
        SendText(*m_pSocket, kCodeHoskandelChange + SettingsFlagsText(m_flags), kHoskandelHubPort, m_strHost);
    CloseWindow(IDOK);
}

void CHoskandelDlg::OnCancel()
{
    CloseWindow(IDCANCEL);
}

void CHoskandelDlg::CloseWindow(int result)
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    ReleaseSocket();
    EndDialog(result);
}

void CHoskandelDlg::EnableHomePageControls(BOOL enable)
{
    for (int id : {IDC_OWN_HOME_PAGE, IDC_COMPANY_HOME_PAGE, IDC_SAVE_HOME_PAGES})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable);
}

void CHoskandelDlg::OnCheckEditHomePages()
{
    if (m_bEditHomePages) {
        m_bEditHomePages = 0;
        EnableHomePageControls(FALSE);
        return;
    }
    m_bEditHomePages = 1;
    EnableHomePageControls(TRUE);
    LoadHomePages();
}

void CHoskandelDlg::LoadHomePages()
{
    CString own, company;
    switch (ReadHomePages(FilePath(kHomePagesFileName), own, company)) {
    case FileStep::CannotOpen:
        AfxMessageBox(kHomePagesFileText);
        return;
    case FileStep::TooShort:
        AfxMessageBox(kCannotWriteText);
        return;
    case FileStep::BadRecord:
        // A record that is not this program's stops the load without a word; an own page
        // read before a bad company record is kept, though not shown.
        m_strOwnHomePage = own;
        return;
    case FileStep::Done:
        break;
    }
    m_strOwnHomePage = own;
    m_strCompanyHomePage = company;
    SetDlgItemText(IDC_OWN_HOME_PAGE, m_strOwnHomePage);
    SetDlgItemText(IDC_COMPANY_HOME_PAGE, m_strCompanyHomePage);
}

void CHoskandelDlg::OnButtonSaveHomePages()
{
    GetDlgItemText(IDC_OWN_HOME_PAGE, m_strOwnHomePage);
    GetDlgItemText(IDC_COMPANY_HOME_PAGE, m_strCompanyHomePage);
    if (m_strOwnHomePage.GetLength() < kHomePageMinBytes) {
        MessageBox(m_hWnd, kBadOwnPageText, kRefusedCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (m_strCompanyHomePage.GetLength() < kHomePageMinBytes) {
        MessageBox(m_hWnd, kBadCompanyPageText, kRefusedCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    if (WriteHomePages(FilePath(kHomePagesFileName), m_strOwnHomePage, m_strCompanyHomePage) != FileStep::Done) {
        AfxMessageBox(kHomePagesFileText);
        return;
    }
    // Saved pages stay locked until the window is opened anew.
    EnableHomePageControls(FALSE);
    if (CWnd* box = GetDlgItem(IDC_EDIT_HOME_PAGES))
        box->EnableWindow(FALSE);
}

void CHoskandelDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    ReceiveCommandDatagram(m_pSocket, got);
}
