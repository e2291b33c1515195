// The favourites card editor's window: the request read at start, the checks of the two
// edits, the card sent to the hub, and the help text.
#include "TarvoltaDlg.h"

#include "ChatText.h"
#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "HandOverMapping.h"
#include "LocalAddress.h"
#include "ServiceHost.h"
#include "afxmsgbox.h"

BEGIN_MESSAGE_MAP(CTarvoltaDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_SAVE, OnButtonSave)
    ON_BN_CLICKED(IDC_SITE_HELP, OnButtonHelp)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

inline constexpr const char* kRefusalCaption = "失败";
inline constexpr const char* kMarksRefused = "提示：不能含有“]]”符号，请重新输入...";
inline constexpr const char* kNotKept = "提示：收藏卡没有保存，请稍后再试...";
// Below the hub's reason why the card did not go.
inline constexpr const char* kStillHere = "\r\n\r\n您的收藏卡仍在窗口中。";
inline constexpr const char* kNoAnswer = "提示：主程序没有回应，收藏卡可能没有保存，请稍后再试...";

} // namespace

CTarvoltaDlg::CTarvoltaDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

CTarvoltaDlg::~CTarvoltaDlg()
{
    if (m_hMapping)
        CloseHandle(m_hMapping);
}

void CTarvoltaDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, kDescriptionEditLimit);
    DDX_Text(pDX, IDC_WEB_ADDRESS, m_strWebAddress);
    DDV_MaxChars(pDX, m_strWebAddress, kMaxWebAddress);
}

BOOL CTarvoltaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    LimitEditTexts(*this, {{IDC_DESCRIPTION, kDescriptionEditLimit}, {IDC_WEB_ADDRESS, kMaxWebAddress}});
    LookUpLocalAddress(m_strHubAddress);
    ReadCardEditMapping();
    return TRUE;
}

void CTarvoltaDlg::ReadCardEditMapping()
{
    CString text;
    HandOverResult result = ReadHandOverMapping(kSiteCardBlock, text, m_hMapping);
    if (result != HandOverResult::Done) {
        AfxMessageBox(HandOverFailureText(result), MB_OK);
        return;
    }
    m_request = ParseSiteCardRequest(text);
    SplitSiteCardBody(m_request.body, kServiceSiteAddress, m_strDescription, m_strWebAddress);
    UpdateData(FALSE);
}

void CTarvoltaDlg::OnButtonSave()
{
    if (m_bClosed || m_bAwaitingHub || !UpdateData(TRUE))
        return;

    m_strDescription = TrimSpacesAndLineBreaks(m_strDescription);
    if (m_strDescription.GetLength() > kMaxDescription)
        return Refuse("提示：内容太长，请重新输入...");
    if (m_strDescription.IsEmpty())
        return Refuse("提示：内容不能为空，请重新输入...");
    if (m_strDescription.Find(kRecordMark) >= 0) {
        UpdateData(FALSE);
        return Refuse(kMarksRefused);
    }
    if (m_strDescription.Find(kFieldMark) >= 0)
        return CloseEditor(IDCANCEL);

    m_strWebAddress = TrimSpacesAndLineBreaks(m_strWebAddress);
    if (m_strWebAddress.GetLength() > kMaxWebAddress)
        return Refuse("提示：网址太长，请重新输入...");
    if (m_strWebAddress.IsEmpty())
        return Refuse("提示：网址不能为空，请重新输入...");
    if (m_strWebAddress.Find(kRecordMark) >= 0) {
        UpdateData(FALSE);
        return Refuse(kMarksRefused);
    }
    if (m_strWebAddress.Find(kFieldMark) >= 0)
        return CloseEditor(IDCANCEL);

    SendCard(BuildSiteCardText(m_strDescription, m_strWebAddress));
}

// The card goes only to this machine's hub, whatever host the request names; a request
// that could not be read names no card to save. Either way the member is told, and keeps
// his text, rather than the window closing as if the card were saved.
bool CTarvoltaDlg::SendCard(const CString& cardText)
{
    if (m_strHubAddress.IsEmpty() || m_request.host.IsEmpty() || m_request.cardKey.IsEmpty()) {
        Refuse("提示：无法与主程序联系，收藏卡没有保存，请稍后再试...");
        return false;
    }
    if (!m_pSocket)
        CreateSocket();
    if (!m_pSocket) {
        Refuse("提示：网络出错，收藏卡没有保存，请稍后再试...");
        return false;
    }
    // The editor stays until the hub says it kept the card.
    m_bAwaitingHub = 1;
    SetTimer(kTarvoltaAnswerTimer, kTarvoltaAnswerMs);
    SendText(*m_pSocket, BuildSiteCardDatagram(m_request, cardText), kTarvoltaHubPort, m_strHubAddress);
    return true;
}

void CTarvoltaDlg::OnButtonHelp()
{
    MessageBox(m_hWnd,
               "PlImb收藏卡的介绍：\r\n\r\n"
               "一、典型应用？\r\n"
               "1、随时收藏网站网址（包括网页网址）\r\n"
               "二、最适合的服务对象？\r\n"
               "1、网吧上网用户——无论那一台电脑上网都随时调用私人的收藏夹。\r\n"
               "2、家里多人用同一台电脑上网的用户。\r\n"
               "3、工作地点不固定的用户，如常出差。\r\n\r\n"
               "三、两个绝招是什么？\r\n"
               "1、无论您是出差、在家、在单位，均可以随时调用收藏卡\r\n"
               "2、即使您的电脑系统崩溃、感染病毒都不丢失您的收藏卡\r\n"
               "\r\n",
               "帮助信息", MB_OK | MB_ICONINFORMATION);
}

void CTarvoltaDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got) || m_bClosed || !m_bAwaitingHub)
        return;
    // Only the hub the card went to answers for it.
    if (got.code != kCodeVrmCardDataDone || got.port != kTarvoltaHubPort || got.address != m_strHubAddress)
        return;
    StopAwaitingHub();
    if (got.payload == "1") {
        CloseEditor(IDOK);
        return;
    }
    // "0", and the reason when the hub has one.
    CString why = got.payload.Left(1) == "0" ? got.payload.Mid(1) : CString();
    Refuse(why.IsEmpty() ? CString(kNotKept) : why + kStillHere);
}

void CTarvoltaDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTarvoltaAnswerTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_bAwaitingHub)
        return;
    StopAwaitingHub();
    Refuse(kNoAnswer);
}

void CTarvoltaDlg::StopAwaitingHub()
{
    m_bAwaitingHub = 0;
    KillTimer(kTarvoltaAnswerTimer);
}

void CTarvoltaDlg::Refuse(const CString& text)
{
    MessageBox(m_hWnd, text, kRefusalCaption, MB_OK | MB_ICONINFORMATION);
}

void CTarvoltaDlg::CloseEditor(int result)
{
    m_bClosed = 1;
    StopAwaitingHub();
    ReleaseSocket();
    EndDialog(result);
}
