// The day's account statement window.
#include "OsterbalkDlg.h"

#include "CommandDatagram.h"
#include "DialogProgram.h"
#include "LocalAddress.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxmsgbox.h"

namespace {

// Boxes without a caption of their own carry the program's title, not the window's.
inline constexpr const char* kProgramTitle = "Osterbalk";
// Shown when the hand-over file cannot be opened or yields no valid member ID; the window still
// opens, with the ID left empty.
inline constexpr const char* kNoLaunchFileText = "文件初始化文件无法读取！";

struct ColumnSpec {
    const char* heading;
    int width;
};
// The widths are in pixels and add up to 506. TakePage fills the sub-items in this order: payer,
// receiver, amount, content, time.
const ColumnSpec kColumns[] = {{"交费方", 50}, {"接收方", 50}, {"金额", 95}, {"购买内容", 246}, {"交费时间", 65}};

// The file's text (LaunchFileText); false when it cannot be opened. Of a file too long to
// be a hand-over record the first kLaunchFileLimit bytes are read, which is enough to
// refuse it.
bool ReadLaunchBytes(const CString& path, CString& text)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    // At most kLaunchFileLimit bytes are read. got, not the buffer's zeros, tells LaunchFileText
    // how many bytes are real.
    char buf[kLaunchFileLimit] = {};
    UINT got = file.Read(buf, kLaunchFileLimit);
    file.Close();
    text = LaunchFileText(buf, (int)got);
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(COsterbalkDlg, CProgramDialog)
    ON_BN_CLICKED(IDC_INCOME, OnButtonIncome)
    ON_BN_CLICKED(IDC_EXPENSE, OnButtonExpense)
    ON_NOTIFY(NM_CLICK, IDC_STATEMENT_LIST, OnClickStatementList)
END_MESSAGE_MAP()

COsterbalkDlg::COsterbalkDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

COsterbalkDlg::~COsterbalkDlg() = default;

void COsterbalkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATEMENT_LIST, m_lstStatement);
    DDX_Text(pDX, IDC_CONTENT, m_strContent);
}

BOOL COsterbalkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    m_nMode = kStatementIncome;
    m_nTotal = 0;
    // Keeps the statement above other windows without moving or resizing it.
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ReadOsterbalkFile();
    // Fills m_strHubAddress. OnSocketReceive drops every answer from any other address, and drops
    // all answers when this stays empty.
    LookUpLocalAddress(m_strHubAddress);
    CreateStatementSocket();
    m_lstStatement.SetFullRowSelect(TRUE);
    for (int c = 0; c < (int)(sizeof(kColumns) / sizeof(kColumns[0])); ++c)
        m_lstStatement.InsertColumn(c, kColumns[c].heading, LVCFMT_LEFT, kColumns[c].width);
    return TRUE;
}

void COsterbalkDlg::ReadOsterbalkFile()
{
    CString bytes;
    // The file is parsed only when it was read; either failure gives the same box.
    if (!ReadLaunchBytes(ProgramFolder() + kLaunchFileName, bytes) || !ParseLaunchFile(bytes, m_strMemberId))
        MessageBox(m_hWnd, kNoLaunchFileText, kProgramTitle, MB_OK);
}

void COsterbalkDlg::CreateStatementSocket()
{
    if (!AfxSocketInit()) {
        MessageBox(m_hWnd, "Port Socket initial failed!", "Receive", MB_ICONSTOP);
        return;
    }
    m_pSocket = new CDgramSocket;
    m_pSocket->SetMainDlg(this);
    // Binds the fixed kOsterbalkPort, so a second copy on the same machine fails here.
    if (!m_pSocket->Create(kOsterbalkPort, SOCK_DGRAM, FD_READ | FD_WRITE | FD_OOB)) {
        // Another copy of the statement holds the port.
        ReleaseSocket();
        MessageBox(m_hWnd, "套接字创建失败", "socket", MB_ICONSTOP);
    }
}

void COsterbalkDlg::OnButtonIncome()
{
    StartQuery(kStatementIncome);
}

void COsterbalkDlg::OnButtonExpense()
{
    StartQuery(kStatementExpense);
}

void COsterbalkDlg::StartQuery(StatementMode mode)
{
    // The list must be emptied first. TakePage appends after GetItemCount and asks for the next
    // page from that count, so rows left over would shift every later start row.
    m_lstStatement.DeleteAllItems();
    m_nMode = mode;
    // Zeroes the total so only this statement's rows add to it.
    m_nTotal = 0;
    m_strQuery = StatementQuery(mode, StatementDate(), m_strMemberId);
    AskPage(0);
}

void COsterbalkDlg::AskPage(int startRow)
{
    // Without a socket no answer could come back, so nothing is asked.
    if (!m_pSocket) {
        m_bWaiting = false;
        return;
    }
    // Set before sending, so an answer that arrives at once is accepted.
    m_bWaiting = true;
    SendText(*m_pSocket, StatementRequest(startRow, m_strQuery), kOsterbalkHubPort, m_strHubAddress);
}

void COsterbalkDlg::OnSocketReceive()
{
    ReceivedDatagram got;
    if (!ReceiveCommandDatagram(m_pSocket, got))
        return;
    // Only the hub relays the server's answers; nobody else speaks for the server.
    if (m_strHubAddress.IsEmpty() || got.address != m_strHubAddress)
        return;
    // Answers with another code are ignored, and so is any answer once the statement is complete
    // (m_bWaiting false).
    if (got.code != kCodeMoneySearchInOutOk || !m_bWaiting)
        return;
    TakePage(ParseStatementPage(got.payload));
}

void COsterbalkDlg::TakePage(const StatementPage& page)
{
    // New rows go after those of earlier pages.
    int first = m_lstStatement.GetItemCount();
    for (int i = 0; i < (int)page.rows.size(); ++i) {
        const StatementRow& r = page.rows[(size_t)i];
        int row = m_lstStatement.InsertItem(first + i, r.payer);
        if (row < 0)
            continue;
        m_lstStatement.SetItemText(row, 1, r.receiver);
        m_lstStatement.SetItemText(row, 2, r.amount);
        m_lstStatement.SetItemText(row, 3, r.content);
        m_lstStatement.SetItemText(row, 4, TimeOfDay(r.time));
        // Adds with saturation, so a run of large amounts holds at the largest int instead of
        // wrapping.
        m_nTotal = AddToTotal(m_nTotal, AmountValue(r.amount));
    }
    // A full page asks again from the current count. After two full pages of 10, the next request
    // starts at row 20. If a statement has exactly 20 rows, it ends with an empty page, which is
    // not full and shows the total.
    if (page.full) {
        AskPage(m_lstStatement.GetItemCount());
        return;
    }
    m_bWaiting = false;
    // The total goes beside the button that asked, IDC_EXPENSE_TOTAL or IDC_INCOME_TOTAL.
    SetDlgItemText(m_nMode == kStatementExpense ? IDC_EXPENSE_TOTAL : IDC_INCOME_TOTAL,
                   StatementTotalText(m_nMode, m_nTotal));
}

void COsterbalkDlg::OnClickStatementList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Searching from -1 returns the first selected row; the list allows only one.
    int row = m_lstStatement.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // Column 3 is the content. UpdateData(FALSE) pushes m_strContent into IDC_CONTENT through
    // DoDataExchange.
    m_strContent = m_lstStatement.GetItemText(row, 3);
    UpdateData(FALSE);
}

void COsterbalkDlg::OnOK() {}

void COsterbalkDlg::OnCancel()
{
    CloseWindow();
}

void COsterbalkDlg::CloseWindow()
{
    // Escape, "退出" and the close box can each arrive. The flag lets the socket be released and the
    // dialog ended only once.
    if (m_bClosed)
        return;
    m_bClosed = 1;
    ReleaseSocket();
    CDialog::OnCancel();
}
