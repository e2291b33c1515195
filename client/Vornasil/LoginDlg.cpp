// The sign-in window.
#include "LoginDlg.h"

#include "CommandDatagram.h"
#include "Globals.h"
#include "LocalAddress.h"
#include "OwnUser.h"
#include "RemoteBox.h"
#include "ServerLink.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "afxshell.h"

BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The temporary group's key when the server names none.
const char* const kDefaultTempGroupKey = "PlImb群组000003";
const char* const kProgressTexts[4] = {"正在进入 >>", "正在进入 >>>>", "正在进入 >>>>>>", "正在进入 >>>>>>>>"};
} // namespace

void RemoveGroupItem(CString& groupList, const CString& start)
{
    int at = groupList.Find(start);
    if (at < 0)
        return;
    // The item runs from its name through the "]" that closes it.
    int end = groupList.Find("]", at + start.GetLength());
    groupList.Delete(at, end < 0 ? groupList.GetLength() - at : end - at + 1);
}

void SplitSignOnLists(const CString& lists, CString& groupList, CString& friendList)
{
    // The saved text is the group list ("]]", items, "]"), "]]" and the friend records,
    // so the first run of four or more brackets holds the group list's end and the
    // friend text's "]]": the friend text takes the run's last two. An empty group list
    // ("]]]") makes that run five long.
    int at = lists.Find("]]]]");
    if (at < 0) {
        groupList = lists;
        friendList.Empty();
        return;
    }
    int end = at;
    while (end < lists.GetLength() && lists[end] == ']')
        end++;
    groupList = lists.Left(end - 2);
    friendList = lists.Mid(end - 2);
}

CString DefaultSignOnLists()
{
    return CString("]]PlImb群组2]]") + "]]000002]管理员]" + kServerHost + "]朋友]" + "]]200302]高级管理员]" + kServerHost
        + "]朋友]]]";
}

CLoginDlg::CLoginDlg(MemberSession& session, CWnd* pParent) : CDialog(IDD, pParent), m_session(session) {}

CLoginDlg::~CLoginDlg()
{
    // Esc ends the window without OnOK; the socket it opened goes with it.
    CDgramSocket* socket = m_session.Link().Socket();
    if (socket && socket->m_pLoginDlg == this && socket->m_nOwnerKind == kSocketOwnerLogin)
        m_session.Link().Close();
}

void CLoginDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOGIN_PROGRESS, m_strProgress);
}

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nResult = 0;
    m_nTickCount = 0;
    m_bTimeoutArmed = 1;
    m_bDecided = false;
    m_strProgress = "正在进入";
    UpdateData(FALSE);
    CreateSocket();
    CString ownAddress;
    LookUpLocalAddress(ownAddress);
    m_session.SetOwnAddress(ownAddress);
    m_session.Link().Send(kCodeGoToSystemNow, kSignOnServicePort, ownAddress);
    SetTimer(1, 10);
    return TRUE;
}

void CLoginDlg::CreateSocket()
{
    CDgramSocket* socket = nullptr;
    CreateDgramSocket(m_hWnd, this, kSignInPort, kSocketOwnerLogin, socket);
    m_session.Link().Attach(socket);
}

void CLoginDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bTimeoutArmed == 1) {
        m_nTickCount++;
        if (m_nTickCount == kTimeoutTicks) {
            // Given up before the box opens: ticks and late answers that arrive while it
            // is open do nothing, so the member never enters after being told it failed.
            m_bTimeoutArmed = 0;
            m_bDecided = true;
            m_nResult = 0;
            MessageBox(m_hWnd, "登入出错，无法进入系统！\r\n\r\n可能需要重新设置防火墙。\r\n\r\n确定退出", "登入出错",
                       MB_ICONSTOP);
            if (::IsWindow(m_hWnd))
                OnOK();
        } else {
            for (int i = 0; i < 4; i++)
                if (m_nTickCount == 99 + 100 * i)
                    m_strProgress = kProgressTexts[i];
            UpdateData(FALSE);
        }
    }
    CDialog::OnTimer(nIDEvent);
}

void CLoginDlg::OnOK()
{
    m_session.Link().Close();
    CDialog::OnOK();
}

void CLoginDlg::OnSocketReceive()
{
    ReceivedDatagram datagram;
    if (!ReceiveCommandDatagram(m_session.Link().Socket(), datagram))
        return;
    // Read and dropped once the window gave up or decided: its closing box is open.
    if (m_bDecided)
        return;
    if (datagram.code == kCodeGoToSystemNowOk) {
        // Only the sign-in service of this machine answers this.
        if (IsOwnMachineAddress(datagram.address) && datagram.port == kSignOnServicePort)
            OnSignOnAnswer(datagram.payload);
    } else if (datagram.code == kCodeGetMemberAttribOk) {
        if (IsServerAddress(datagram.address))
            OnMemberAttributes(datagram.payload);
    }
}

void CLoginDlg::OnSignOnAnswer(const CString& payload)
{
    CString rest = payload;
    CString memberId = TakeField(rest, kRecordMark);
    CString password = TakeField(rest, kRecordMark);

    // Lists the sign-in cannot use are replaced for this sign-in only: the page tells the
    // member and never saves the built-in lists over the server's copy.
    bool builtInLists = false;
    if (rest.Find("000002]管理员") < 0) {
        rest = DefaultSignOnLists();
        builtInLists = true;
    } else if (rest.Find("]]]]") < 0) {
        // The time-out stays armed here, so the window never waits for ever.
        rest = DefaultSignOnLists();
        builtInLists = true;
        ShellExecute(nullptr, "open", ServicePage("/plimb_login"), nullptr, nullptr, SW_SHOWNORMAL);
    }

    CString groupList, friendList;
    SplitSignOnLists(rest, groupList, friendList);

    // The service's two system groups are no groups of the member's own.
    RemoveGroupItem(groupList, "Viz000002");
    RemoveGroupItem(groupList, CString("E卡通") + memberId);
    // The first group's key: its name and leader ID, without the level character.
    CString firstItem = groupList.Mid(2);
    m_session.TakeSignOnLists(password, groupList, friendList, firstItem.Left(firstItem.Find("]") - 1),
                              builtInLists);

    m_strAskedId = memberId;
    m_session.Link().SendToServer(kCodeGetMemberAttrib2 + memberId, kServerPortStore, kServerHost);
}

void CLoginDlg::OnMemberAttributes(const CString& payload)
{
    CString rest = payload;
    CString memberId = TakeField(rest, kFieldMark);
    // An answer for any other member than the one asked for is not ours.
    if (m_strAskedId.IsEmpty() || memberId != m_strAskedId)
        return;
    // A balance that is no number within int is none.
    int balance = 0;
    ReadDecimal(TakeField(rest, kFieldMark), balance);
    CString attributes = TakeField(rest, kFieldMark);
    TakeField(rest, kFieldMark);
    CString tempGroup = TakeField(rest, kFieldMark);
    m_session.TakeAccount(memberId, balance, tempGroup == "n" ? CString(kDefaultTempGroupKey) : tempGroup);

    if (attributes.GetLength() > kMemberAttributeSentMax) {
        // The window stays open; the time-out ends it. The same answer again while the
        // box is open adds no second box.
        MessageBoxOnce(kCodeGetMemberAttribOk, m_hWnd, "提示：会员属性出错，请和服务商联系...", "登入失败",
                       MB_ICONEXCLAMATION);
        return;
    }
    m_session.StoreAttributes(attributes);
    // Decided: the time-out and any further answer must not act while a box is open.
    m_bDecided = true;
    m_bTimeoutArmed = 0;

    switch (m_session.User().memberAttributes[kAttrAccountState]) {
    case '1':
        m_nResult = 1;
        break;
    case '0':
        m_nResult = 0;
        MessageBox(m_hWnd, "提示：你的账号已经被停止使用！\r\n\r\n请和管理员联系！", "登入失败", MB_ICONEXCLAMATION);
        if (!::IsWindow(m_hWnd))
            return;
        break;
    case '2':
        m_nResult = 0;
        ShellExecute(nullptr, "open", ServicePage("/error/" + m_session.User().id + ".html"), nullptr, nullptr,
                     SW_SHOWNORMAL);
        break;
    default:
        m_nResult = 0;
        break;
    }
    OnOK();
}
