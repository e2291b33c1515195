// The profile update window.
#include "SelvonyraDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "RemoteBox.h"
#include "WireCodes.h"
#include "afxctrl.h"
#include "afxfile.h"
#include "afxmsgbox.h"

namespace {

inline constexpr const char* kUnreadableText = "文件初始化文件无法读取！";
inline constexpr const char* kSavingText = "正在保存,请等待...";
inline constexpr const char* kSavedStatus = "保存完成,请点击[更新/退出]按钮更新注册资料！";
inline constexpr const char* kSavedBox = "提示： 保存完毕，请点击[更新/退出]按钮更新注册资料！";
inline constexpr const char* kPrivateStatus = "私人--只公开姓名、电话(适用于朋友交流--默认值)";
inline constexpr const char* kPublicStatus = "公开--希望公开注册资料(适用于服务、销售电话等)";
inline constexpr const char* kNoHubText = "提示：没有主程序地址，无法保存资料！";
inline constexpr const char* kNoSocketText = "提示：通信端口没有打开，无法保存资料！";

} // namespace

BEGIN_MESSAGE_MAP(CSelvonyraDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_SAVE, OnButtonSaveProfile)
    ON_BN_CLICKED(IDC_PRIVATE, OnRadioPrivate)
    ON_BN_CLICKED(IDC_PUBLIC, OnRadioPublic)
    ON_BN_CLICKED(IDC_CHANGE_PASSWORD, OnCheckChangePassword)
END_MESSAGE_MAP()

CSelvonyraDlg::CSelvonyraDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

// On UpdateData(TRUE) a box holding more bytes than its limit makes DDV_MaxChars fail the whole
// exchange; the status line has no limit, and the check box is exchanged in both directions.
void CSelvonyraDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
    DDV_MaxChars(pDX, m_strAddress, kAddressMax);
    DDX_Text(pDX, IDC_COMPANY, m_strCompany);
    DDV_MaxChars(pDX, m_strCompany, kCompanyMax);
    DDX_Text(pDX, IDC_MAIL, m_strMail);
    DDV_MaxChars(pDX, m_strMail, kMailMax);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kNameMax);
    DDX_Text(pDX, IDC_WEB, m_strWeb);
    DDV_MaxChars(pDX, m_strWeb, kWebMax);
    DDX_Text(pDX, IDC_PHONE, m_strPhone);
    DDV_MaxChars(pDX, m_strPhone, kPhoneMax);
    DDX_Text(pDX, IDC_MEMBER_ID, m_strMemberId);
    DDV_MaxChars(pDX, m_strMemberId, kMemberIdMax);
    DDX_Text(pDX, IDC_REMARK, m_strRemark);
    DDV_MaxChars(pDX, m_strRemark, kRemarkMax);
    DDX_Text(pDX, IDC_CITY, m_strCity);
    DDV_MaxChars(pDX, m_strCity, kCityMax);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, kPasswordMax);
    DDX_Text(pDX, IDC_PASSWORD_AGAIN, m_strPasswordAgain);
    DDV_MaxChars(pDX, m_strPasswordAgain, kPasswordMax);
    DDX_Check(pDX, IDC_CHANGE_PASSWORD, m_bChangePassword);
}

BOOL CSelvonyraDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_ADDRESS, kAddressMax},
                           {IDC_COMPANY, kCompanyMax},
                           {IDC_MAIL, kMailMax},
                           {IDC_NAME, kNameMax},
                           {IDC_WEB, kWebMax},
                           {IDC_PHONE, kPhoneMax},
                           {IDC_MEMBER_ID, kMemberIdMax},
                           {IDC_REMARK, kRemarkMax},
                           {IDC_CITY, kCityMax},
                           {IDC_PASSWORD, kPasswordMax},
                           {IDC_PASSWORD_AGAIN, kPasswordMax}});
    SetClientSize(*this, kSelvonyraClientWidth, kSelvonyraClientHeight);
    // No data exchange carries m_strPrivacy, so the radio and the member are set together here,
    // and after that only the radio handlers change them.
    CheckDlgButton(IDC_PRIVATE, BST_CHECKED);
    CheckDlgButton(IDC_PUBLIC, BST_UNCHECKED);
    m_strPrivacy = kPrivacyPrivate;
    // The file is read after the socket is made; an oversized file calls OnOK while
    // m_strHubAddress is still empty, so the window closes without sending.
    CreateSocket();
    ReadSelvonyraLaunchFile();
    return TRUE;
}

void CSelvonyraDlg::ReadSelvonyraLaunchFile()
{
    CFile file;
    // shareDenyWrite keeps writers out between taking the size and reading; if the open fails, the
    // form and the hub address stay empty and a later save reports kNoHubText.
    if (!file.Open(ProgramFolder() + kLaunchFileName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        Box(kUnreadableText);
        return;
    }
    LONG length = file.Seek(0, CFile::end);
    if (length < 0) {
        Box(kUnreadableText);
        return;
    }
    // Whoever wrote a larger file was not the main client: nothing of it is taken.
    if (length > kLaunchFileMaxBytes) {
        file.Close();
        OnOK();
        return;
    }
    // The size check above keeps the read within this buffer.
    char bytes[kLaunchFileMaxBytes];
    file.SeekToBegin();
    // The text is made from got, the bytes actually read, not from length, so a short read puts no
    // unread buffer bytes into it.
    UINT got = file.Read(bytes, (UINT)length);
    file.Close();

    ProfileLaunchRecord r = ParseProfileLaunchRecord(CString(bytes, (int)got));
    m_strMemberId = r.memberId;
    // The box copy can change through data exchange; the loaded copy is the one every datagram
    // carries.
    m_strLoadedMemberId = r.memberId;
    m_strName = r.name;
    m_strCompany = r.company;
    m_strPhone = r.phone;
    m_strAddress = r.address;
    m_strMail = r.mail;
    m_strWeb = r.web;
    m_strRemark = r.remark;
    m_strCity = r.city;
    m_strHubAddress = r.hubAddress;
    UpdateData(FALSE);
}

ProfileForm CSelvonyraDlg::Form() const
{
    ProfileForm f;
    f.memberId = m_strLoadedMemberId;
    f.name = m_strName;
    f.company = m_strCompany;
    f.phone = m_strPhone;
    f.address = m_strAddress;
    f.mail = m_strMail;
    f.web = m_strWeb;
    f.remark = m_strRemark;
    f.privacy = m_strPrivacy;
    f.password = m_strPassword;
    f.passwordAgain = m_strPasswordAgain;
    f.changePassword = m_bChangePassword != 0;
    return f;
}

void CSelvonyraDlg::OnButtonSaveProfile()
{
    // The closed check stops a click that is still queued after closing; a FALSE from UpdateData
    // means a box went over its byte limit.
    if (m_bClosed || !UpdateData(TRUE))
        return;
    ProfileForm form = Form();
    // Form rules come before the hub and socket checks, so a faulty form is reported even when
    // nothing could be sent; the refused boxes are emptied in the members and UpdateData(FALSE)
    // then shows them empty.
    if (ProfileRefusal refusal = CheckProfileForm(form)) {
        Box(refusal.message);
        EmptyBoxes(refusal.emptied);
        UpdateData(FALSE);
        return;
    }
    if (const char* why = CannotSendText()) {
        Box(why);
        return;
    }
    SendText(*m_pSocket, ProfileSaveDatagram(form), kSelvonyraHubPort, m_strHubAddress);
    m_strStatus = kSavingText;
    UpdateData(FALSE);
}

void CSelvonyraDlg::EmptyBoxes(unsigned boxes)
{
    struct Member {
        unsigned box;
        CString& text;
    };
    const Member members[] = {
        {kNameBox, m_strName},        {kPhoneBox, m_strPhone},       {kAddressBox, m_strAddress},
        {kCompanyBox, m_strCompany},  {kMailBox, m_strMail},         {kWebBox, m_strWeb},
        {kRemarkBox, m_strRemark},    {kPasswordBox, m_strPassword}, {kPasswordAgainBox, m_strPasswordAgain},
    };
    // Each set bit empties its member: kPasswordBox | kPasswordAgainBox, 0x180, clears both
    // password boxes and nothing else.
    for (const Member& m : members)
        if (boxes & m.box)
            m.text.Empty();
}

const char* CSelvonyraDlg::CannotSendText() const
{
    // The profile and the password go to the hub of this machine only, whatever address
    // the hand-over file names.
    if (m_strHubAddress.IsEmpty() || !IsOwnMachineAddress(m_strHubAddress))
        return kNoHubText;
    if (!m_pSocket)
        return kNoSocketText;
    return nullptr;
}

void CSelvonyraDlg::SetPrivacy(const char* word, const char* status)
{
    // Only the word and the status line change: reading the boxes here could stop the
    // click with a limit's message before the member saves.
    m_strPrivacy = word;
    m_strStatus = status;
    // Form reads the word at the next save; only the status box is redrawn, so text not yet saved
    // in the other boxes stays on screen.
    SetDlgItemText(IDC_STATUS, m_strStatus);
}

void CSelvonyraDlg::OnRadioPrivate()
{
    SetPrivacy(kPrivacyPrivate, kPrivateStatus);
}

void CSelvonyraDlg::OnRadioPublic()
{
    SetPrivacy(kPrivacyPublic, kPublicStatus);
}

void CSelvonyraDlg::OnCheckChangePassword()
{
    // The flag follows the box, so a click can never leave the two at odds.
    m_bChangePassword = IsDlgButtonChecked(IDC_CHANGE_PASSWORD) == BST_CHECKED ? 1 : 0;
    // While disabled the password boxes keep their text, but the checks skip them and
    // PasswordToSend leaves the password out.
    for (int id : {IDC_PASSWORD, IDC_PASSWORD_AGAIN})
        if (CWnd* box = GetDlgItem(id))
            box->EnableWindow(m_bChangePassword);
}

void CSelvonyraDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got) || got.code != kCodeSelvonyraSaveOk)
        return;
    // Only the hub the window saves to confirms a save.
    if (m_strHubAddress.IsEmpty() || got.address != m_strHubAddress || got.port != kSelvonyraHubPort)
        return;
    // The status line alone: the boxes keep whatever the member typed since the save.
    m_strStatus = kSavedStatus;
    SetDlgItemText(IDC_STATUS, m_strStatus);
    // The template starts this button disabled, and in this window only a confirmed save enables
    // it.
    if (CWnd* finish = GetDlgItem(IDOK))
        finish->EnableWindow(TRUE);
    // Saves pressed quickly one after another are confirmed one after another: one box.
    MessageBoxOnce(kCodeSelvonyraSaveOk, m_hWnd, kSavedBox, kProgramTitle, MB_OK);
}

void CSelvonyraDlg::OnOK()
{
    if (m_bClosed)
        return;
    // The request is the code followed by the loaded member ID; when CannotSendText gives a reason
    // nothing is sent, and the window still closes with IDOK.
    if (!CannotSendText())
        SendText(*m_pSocket, CString(kCodeSelvonyraAndCancel) + m_strLoadedMemberId, kSelvonyraHubPort,
                 m_strHubAddress);
    CloseWindow(true);
}

void CSelvonyraDlg::OnCancel()
{
    if (m_bClosed)
        return;
    CloseWindow(false);
}

void CSelvonyraDlg::Box(const char* text)
{
    MessageBox(m_hWnd, text, kProgramTitle, MB_OK);
}

void CSelvonyraDlg::CloseWindow(bool ok)
{
    // The flag is set before the socket is released, so a save, OnOK or OnCancel that arrives
    // while the dialog ends returns at its m_bClosed check.
    m_bClosed = 1;
    ReleaseSocket();
    EndDialog(ok ? IDOK : IDCANCEL);
}
