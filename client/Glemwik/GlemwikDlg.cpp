// The leave-a-message window.
#include "GlemwikDlg.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "HandOverMapping.h"
#include "LocalAddress.h"
#include "SenderBlock.h"
#include "afxkbd.h"
#include "afxmsgbox.h"

namespace {

inline constexpr const char* kFailCaption = "失败";
inline constexpr const char* kEmptyText = "提示：不能为空，请重新输入...";
inline constexpr const char* kTooLongText = "提示：留言字数太多，请重新输入...";
inline constexpr const char* kRecordMarkText = "提示：不能含有“]]”符号，请重新输入...";
inline constexpr const char* kCommentMarkText = "提示：不能含有“@@”符号，请重新输入...";
inline constexpr const char* kNoHubText = "提示：没有留言对象或主程序地址，无法发送留言！";
inline constexpr const char* kNoSocketText = "提示：通信端口没有打开，无法发送留言！";
inline constexpr const char* kNotKeptText = "提示：留言没有发出！您的留言仍在窗口中，请稍后再试...";
// Below the hub's reason why the message did not go.
inline constexpr const char* kStillHereText = "\r\n\r\n您的留言仍在窗口中。";
inline constexpr const char* kNoAnswerText = "提示：主程序没有回应，留言可能没有发出！您的留言仍在窗口中，请稍后再试...";
// The comments of a card are "@@"-ended, so a message may not carry the mark.
inline constexpr const char* kCommentMark = "@@";

} // namespace

BEGIN_MESSAGE_MAP(CGlemwikDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_FINISH, OnButtonFinish)
    ON_EN_CHANGE(IDC_MESSAGE, OnChangeMessage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CGlemwikDlg::CGlemwikDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CGlemwikDlg::~CGlemwikDlg()
{
    if (m_hRequestBlock)
        CloseHandle(m_hRequestBlock);
}

void CGlemwikDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The edit itself keeps to its limit, so the exchange never refuses a text.
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
}

BOOL CGlemwikDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_MESSAGE, kMessageEditMax}});
    SetClientSize(*this, kGlemwikClientWidth, kGlemwikClientHeight);
    CreateSocket(MB_ICONINFORMATION);
    ReadLeaveWordRequestMapping();
    return TRUE;
}

void CGlemwikDlg::ReadLeaveWordRequestMapping()
{
    CString text;
    HandOverResult result = ReadHandOverMapping(kRequestBlock, text, m_hRequestBlock);
    if (result != HandOverResult::Done) {
        MessageBox(m_hWnd, HandOverFailureText(result), "", MB_OK);
        return;
    }
    LeaveWordRequest request;
    if (!ParseLeaveWordRequest(text, request))
        return;
    m_strSubject = request.subject;
    m_strRecipientId = request.recipientId;
    m_strHost = request.host;
    m_strRecipientName = request.recipientName;
    SetDlgItemText(IDC_RECIPIENT, "正在给[" + m_strRecipientName + "]留言");
}

void CGlemwikDlg::OnChangeMessage()
{
    if (GetAsyncKeyState(VK_CONTROL) < 0 && GetAsyncKeyState(VK_RETURN) < 0)
        OnButtonFinish();
}

void CGlemwikDlg::OnButtonFinish()
{
    if (m_bClosed || m_bAwaitingHub || !UpdateData(TRUE))
        return;
    // The sender of a message is read from its sender block, which only the hub writes.
    m_strMessage = TrimSpacesAndLineBreaks(sender::StripSenderMarks(m_strMessage));

    if (m_strMessage.IsEmpty()) {
        Refuse(kEmptyText);
        return;
    }
    if (m_strMessage.GetLength() > kMessageMaxBytes) {
        Refuse(kTooLongText);
        return;
    }
    if (m_strMessage.Find(kRecordMark) >= 0) {
        UpdateData(FALSE);
        Refuse(kRecordMarkText);
        return;
    }
    if (m_strMessage.Find(kCommentMark) >= 0) {
        UpdateData(FALSE);
        Refuse(kCommentMarkText);
        return;
    }
    if (m_strMessage.Find(kFieldMark) >= 0) {
        CloseWindow();
        return;
    }
    if (const char* why = CannotSendText()) {
        Refuse(why);
        return;
    }
    // The window stays until the hub says the message was kept: a message it could not
    // keep is not lost with the window.
    m_bAwaitingHub = 1;
    SetTimer(kHubAnswerTimer, kHubAnswerMs);
    SendText(*m_pSocket, LeaveWordDatagram(m_strSubject, m_strRecipientId, m_strMessage), kGlemwikHubPort, m_strHost);
}

const char* CGlemwikDlg::CannotSendText() const
{
    // Only the hub of this machine publishes for the member; any other address in the
    // request would carry the message off the machine.
    if (!IsPlainMemberId(m_strRecipientId) || m_strHost.IsEmpty() || !IsOwnMachineAddress(m_strHost))
        return kNoHubText;
    if (!m_pSocket)
        return kNoSocketText;
    return nullptr;
}

void CGlemwikDlg::Refuse(const CString& text)
{
    MessageBox(m_hWnd, text, kFailCaption, MB_OK | MB_ICONINFORMATION);
}

void CGlemwikDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got) || m_bClosed || !m_bAwaitingHub)
        return;
    // Only the hub the message went to answers for it.
    if (got.code != kCodeLeaveWordsPubDone || got.port != kGlemwikHubPort || got.address != m_strHost)
        return;
    StopAwaitingHub();
    if (got.payload == "1") {
        CloseWindow();
        return;
    }
    // "0", and the reason when the hub has one.
    CString why = got.payload.Left(1) == "0" ? got.payload.Mid(1) : CString();
    Refuse(why.IsEmpty() ? CString(kNotKeptText) : why + kStillHereText);
}

void CGlemwikDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHubAnswerTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_bAwaitingHub)
        return;
    StopAwaitingHub();
    Refuse(kNoAnswerText);
}

void CGlemwikDlg::StopAwaitingHub()
{
    m_bAwaitingHub = 0;
    KillTimer(kHubAnswerTimer);
}

void CGlemwikDlg::OnOK()
{
    CloseWindow();
}

void CGlemwikDlg::OnCancel()
{
    CloseWindow();
}

void CGlemwikDlg::CloseWindow()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    StopAwaitingHub();
    ReleaseSocket();
    CDialog::OnCancel();
}
