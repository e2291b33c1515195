// The message manager's window: the handed-over message, the three requests and the hub's
// answers.
#include "TrellowenDlg.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxmsgbox.h"
#include "afxshell.h"

namespace {

// The block the main client writes the message into, and the one the reply window reads.
inline constexpr const char* kRecordBlock = "Trellowen";
// StartReplyWindow writes the reply request here before starting Glemwik.exe.
inline constexpr const char* kReplyBlock = "glemwik";

inline constexpr const char* kSubjectEnd = "\r\n\r\n";
inline constexpr const char* kRule = "----------------------------------------------------";

} // namespace

LeaveWordRecord ParseLeaveWordRecord(const CString& text)
{
    LeaveWordRecord r;
    CString rest = text;
    CString head, tail;
    // The subject's own "]" never shifts the fields after it.
    if (rest.Left(1) != kItemMark && SplitAtFirst(rest, "\r\n\r\n]", head, tail)) {
        // head stops before the "\r\n\r\n]", so the subject's ending is put back. For example,
        // "Hi\r\n\r\n]42]..." gives the subject "Hi\r\n\r\n" and a rest of "42]...".
        r.subject = head + kSubjectEnd;
        rest = tail;
    } else {
        // A leading "]" (empty subject), or a text without the long separator, is cut at the first
        // item mark instead.
        r.subject = TakeField(rest, kItemMark);
    }
    r.psId = TakeField(rest, kItemMark);
    r.host = TakeField(rest, kItemMark);
    r.senderName = TakeField(rest, kItemMark);
    r.senderId = TakeField(rest, kItemMark);
    r.senderServer = TakeField(rest, kItemMark);
    r.resetDate = TakeField(rest, kItemMark);
    // The text is whatever is left after the seven cuts, so it may hold "]" itself.
    r.message = rest;
    return r;
}

CString LeaveWordView(const LeaveWordRecord& record)
{
    return "\r\n留言方：" + record.senderName + "（ID" + record.senderId + "）" + "\r\n" + kRule + "\r\n"
           + record.message + "\r\n" + kRule + "\r\n" + "时  间：" + record.resetDate;
}

CString ReplyRequestText(const LeaveWordRecord& record)
{
    // Only subject, sender ID, host and sender name are read, in that order, each followed by the
    // item mark; StartReplyWindow fills just these four.
    return record.subject + kItemMark + record.senderId + kItemMark + record.host + kItemMark + record.senderName
           + kItemMark;
}

BEGIN_MESSAGE_MAP(CTrellowenDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_DELETE, OnButtonDelete)
    ON_BN_CLICKED(IDC_ADD_FRIEND, OnButtonAddFriend)
    ON_BN_CLICKED(IDC_REPLY, OnButtonReply)
END_MESSAGE_MAP()

CTrellowenDlg::CTrellowenDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

void CTrellowenDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VIEW, m_strView);
    // The same kTrellowenViewMax limits the edit and cuts the view at 609, so the shown text
    // always passes this check when reply calls UpdateData(TRUE).
    DDV_MaxChars(pDX, m_strView, kTrellowenViewMax);
}

BOOL CTrellowenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_VIEW, kTrellowenViewMax}});
    // The socket opens at start, not on the first send; if it fails, each later SendRequest says
    // so and sends nothing.
    CreateSocket(MB_ICONINFORMATION);
    LookUpLocalAddress(m_strLocalAddress);
    ReadLeaveWordMapping();
    return TRUE;
}

void CTrellowenDlg::ReadLeaveWordMapping()
{
    CString text;
    HANDLE keep = nullptr;
    HandOverResult result = ReadHandOverMapping(kRecordBlock, text, keep);
    // The block handle is closed straight after the read rather than kept for the window's life.
    if (keep)
        CloseHandle(keep);
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), "", MB_OK);
        return;
    }
    // An empty block leaves delete and add-as-friend disabled as the template made them; reply
    // stays enabled but SendRequest refuses it for the empty host.
    if (text.IsEmpty())
        return;

    LeaveWordRecord r = ParseLeaveWordRecord(text);
    m_strSubject = r.subject;
    m_strPsId = r.psId;
    m_strHost = r.host;
    m_strSenderName = r.senderName;
    m_strSenderId = r.senderId;
    m_strSenderServer = r.senderServer;
    m_strResetDate = r.resetDate;
    m_strMessage = r.message;
    m_strView = LeftWholeChars(LeaveWordView(r), kTrellowenViewMax);
    SetDlgItemText(IDC_VIEW, m_strView);

    if (CWnd* del = GetDlgItem(IDC_DELETE))
        del->EnableWindow(TRUE);
    // A sender whose fields would carry a field mark cannot be named in a friend request.
    bool friendable = !m_strSenderId.IsEmpty() && m_strSenderName.Find(kFieldMark) < 0
                      && m_strSenderId.Find(kFieldMark) < 0 && m_strSenderServer.Find(kFieldMark) < 0;
    // The friend request joins ID, name and server with the field mark, so a mark inside any of
    // them would shift the hub's fields.
    if (CWnd* add = GetDlgItem(IDC_ADD_FRIEND))
        add->EnableWindow(friendable);
}

// Requests always go to this machine's address, never to m_strHost; the host only has to be
// non-empty, which a read message gives.
bool CTrellowenDlg::SendRequest(int id, const CString& text)
{
    if (!m_pSocket) {
        Box("无法发送：通信端口没有打开，请退出后重试。");
        return false;
    }
    if (m_strHost.IsEmpty() || m_strLocalAddress.IsEmpty()) {
        Box("无法发送：没有主程序的地址，请从主程序重新打开留言。");
        return false;
    }
    // The button is disabled before the send and nothing here enables it again, so each button
    // sends at most once, whatever the hub answers.
    if (CWnd* button = GetDlgItem(id))
        button->EnableWindow(FALSE);
    SendText(*m_pSocket, text, kTrellowenHubPort, m_strLocalAddress);
    return true;
}

void CTrellowenDlg::OnButtonDelete()
{
    SendRequest(IDC_DELETE, kCodeTrellowenDelRec + m_strPsId);
}

void CTrellowenDlg::OnButtonAddFriend()
{
    // For example, ID "1234", name "abc" and server "s1" give the code followed by "1234", "abc"
    // and "s1", each ended by the field mark.
    SendRequest(IDC_ADD_FRIEND, kCodeTalkAddFriends + m_strSenderId + kFieldMark + m_strSenderName + kFieldMark
                                    + m_strSenderServer + kFieldMark);
}

void CTrellowenDlg::OnButtonReply()
{
    // The request carries only the psID; the reply window starts only when the hub answers
    // kCodePlimbNewRecordOk.
    UpdateData(TRUE);
    SendRequest(IDC_REPLY, kCodePlimbNewRecord + m_strPsId);
}

void CTrellowenDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got))
        return;
    // Only datagrams from this machine's hub port count, so another sender cannot start the reply
    // window.
    if (got.address != m_strLocalAddress || got.port != kTrellowenHubPort)
        return;
    // Codes not listed below are read and dropped without a word.
    if (got.code == kCodePlimbNewRecordOk)
        StartReplyWindow();
    else if (got.code == kCodePlimbNewRecordNo)
        Box("留言失败：您的信誉星级低于本信息的留言星级要求！\r\n\r\n只有高于或等于信息要求星级时，才能成功！");
    else if (got.code == kCodeTalkAddFriendOk)
        Box("恭喜：好友增加成功！");
    else if (got.code == kCodeTalkAddFrieReady)
        Box("对不起：好友已经存在！");
    else if (got.code == kCodeTalkAddFrNoPower)
        Box("加为好友失败：您的信誉星级太低！\r\n\r\n只有高于或等于对方星级时，才能成功！");
    else if (got.code == kCodeTrellowenDelRecOk)
        Box("恭喜：删除成功！");
}

void CTrellowenDlg::StartReplyWindow()
{
    // The other fields stay empty; ReplyRequestText does not use them.
    LeaveWordRecord replied;
    replied.subject = m_strSubject;
    replied.senderId = m_strSenderId;
    replied.host = m_strHost;
    replied.senderName = m_strSenderName;
    CString request = ReplyRequestText(replied);
    // The block is written before the program starts, so it is there when Glemwik.exe reads it;
    // m_handOver keeps it alive afterwards.
    HandOverResult result = m_handOver.Write(kReplyBlock, request);
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), "", MB_OK);
        return;
    }
    ShellExecute(m_hWnd, "open", ProgramFolder() + "Glemwik.exe", nullptr, nullptr, SW_SHOWNORMAL);
}

int CTrellowenDlg::Box(const char* text)
{
    return MessageBox(m_hWnd, text, "提示信息", MB_OK | MB_ICONINFORMATION);
}

void CTrellowenDlg::OnCancel()
{
    // The socket is released before the dialog closes.
    ReleaseSocket();
    CDialog::OnCancel();
}
