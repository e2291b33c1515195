// The find-a-member window.
#include "FindDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "afxmsgbox.h"

namespace {

inline constexpr const char* kDigitsOnlyText = "提示： 账号必须为0-9的数字";
inline constexpr const char* kDigitsOnlyCaption = "提示信息";
inline constexpr const char* kFailCaption = "失败";
inline constexpr const char* kEmptyText = "提示：查找内容不能为空，请重新输入...";
inline constexpr const char* kBracketText = "提示：不能含有“]”符号，请重新输入...";
inline constexpr const char* kFieldMarkText = "提示：系统符号出错！";
inline constexpr const char* kFieldMarkCaption = "系统出错！";
inline constexpr const char* kNoSocketText = "提示：通信端口没有打开，无法查找！";
inline constexpr const char* kNoHubText = "提示：找不到本机地址，无法查找！";

} // namespace

BEGIN_MESSAGE_MAP(CFindDlg, CProgramDialog)
    ON_EN_CHANGE(IDC_MEMBER_ID, OnChangeMemberId)
    ON_BN_CLICKED(IDC_RADIO_ONLINE, OnRadioOnlineMembers)
    ON_BN_CLICKED(IDC_RADIO_ALL, OnRadioAllMembers)
END_MESSAGE_MAP()

CFindDlg::CFindDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

void CFindDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The edits keep to their limits themselves, so the exchange never refuses a text.
    DDX_Text(pDX, IDC_MEMBER_ID, m_strMemberId);
    DDX_Text(pDX, IDC_NAME, m_strName);
    // The first button of the group is "在线用户": its index is the scope.
    DDX_Radio(pDX, IDC_RADIO_ONLINE, m_nScope);
}

BOOL CFindDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_MEMBER_ID, kFindMemberIdBytes}, {IDC_NAME, kFindNameBytes}});
    OpenSocket();
    if (m_bClosed)
        return TRUE;
    LookUpLocalAddress(m_strHost);
    m_nScope = kFindScopeAll;
    UpdateData(FALSE);
    return TRUE;
}

void CFindDlg::OpenSocket()
{
    if (!AfxSocketInit()) {
        MessageBox(m_hWnd, "Port Socket initial failed!1", "Receive", MB_OK | MB_ICONSTOP);
        return;
    }
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    if (!m_pSocket->Create(0, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        BeginClosing();
        MessageBox(m_hWnd, "套接字创建失败", "socket", MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
    }
}

void CFindDlg::OnChangeMemberId()
{
    if (m_bRestoringId || m_bClosed)
        return;
    // Only the ID box is read here: reading both would take a name box that a refill of
    // the boxes has not reached yet.
    CString before = m_strMemberId;
    CString now;
    GetDlgItemText(IDC_MEMBER_ID, now);
    if (IsMemberIdText(now)) {
        m_strMemberId = now;
        return;
    }
    // The box is taken back before the word, so the box never shows the wrong byte while
    // the message is open.
    m_strMemberId = before;
    m_bRestoringId = true;
    SetDlgItemText(IDC_MEMBER_ID, m_strMemberId);
    m_bRestoringId = false;
    MessageBox(m_hWnd, kDigitsOnlyText, kDigitsOnlyCaption, MB_OK | MB_ICONINFORMATION);
}

void CFindDlg::OnRadioOnlineMembers()
{
    m_nScope = kFindScopeOnline;
}

void CFindDlg::OnRadioAllMembers()
{
    m_nScope = kFindScopeAll;
}

void CFindDlg::OnOK()
{
    if (m_bClosed || !UpdateData(TRUE))
        return;
    FindRefusal refusal = PrepareFindInput(m_strMemberId, m_strName);
    // The boxes show what would be sent: trimmed, the ID padded.
    m_bRestoringId = true;
    UpdateData(FALSE);
    m_bRestoringId = false;
    switch (refusal) {
        case FindRefusal::Empty:
            MessageBox(m_hWnd, kEmptyText, kFailCaption, MB_OK | MB_ICONSTOP);
            return;
        case FindRefusal::Bracket:
            MessageBox(m_hWnd, kBracketText, kFailCaption, MB_OK | MB_ICONSTOP);
            return;
        case FindRefusal::FieldMark:
            // The system's own mark in a box: the window gives up without sending.
            BeginClosing();
            MessageBox(m_hWnd, kFieldMarkText, kFieldMarkCaption, MB_OK | MB_ICONSTOP);
            EndDialog(IDCANCEL);
            return;
        case FindRefusal::None:
            break;
    }
    if (!m_pSocket) {
        MessageBox(m_hWnd, kNoSocketText, kFailCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    // Only the hub of this machine searches for the member.
    if (m_strHost.IsEmpty() || !IsOwnMachineAddress(m_strHost)) {
        MessageBox(m_hWnd, kNoHubText, kFailCaption, MB_OK | MB_ICONSTOP);
        return;
    }
    SendText(*m_pSocket, FindRequestDatagram(m_nScope, m_strMemberId, m_strName), kFindHubPort, m_strHost);
    CloseWindow(true);
}

void CFindDlg::OnCancel()
{
    CloseWindow(false);
}

void CFindDlg::BeginClosing()
{
    m_bClosed = 1;
    ReleaseSocket();
}

void CFindDlg::CloseWindow(bool sent)
{
    if (m_bClosed)
        return;
    BeginClosing();
    // The boxes were read before sending; closing reads nothing more.
    EndDialog(sent ? IDOK : IDCANCEL);
}

void CFindDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    ReceiveCommandDatagram(m_pSocket, got);
}
