// The day's account statement window: the payments the member received or made today,
// page by page as the hub relays the server's answers, the day's total beside the button
// that asked, and what the selected payment bought. The workspace hands over the member
// ID in osterbalk.ini; the window asks and listens on its fixed UDP port, so one copy of
// it runs on a machine.
#pragma once

#include "LbCtrl.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "StatementRules.h"
#include "resource.h"

// The window's own port, where the hub relays the answers, and the hub's port.
constexpr UINT kOsterbalkPort = 98;
constexpr UINT kOsterbalkHubPort = 80;

class COsterbalkDlg : public CProgramDialog {
public:
    explicit COsterbalkDlg(CWnd* pParent = nullptr);
    ~COsterbalkDlg() override;

    enum { IDD = IDD_OSTERBALK_DIALOG };

    // "当天收入" and "当天支出": the statement of the day asked afresh.
    afx_msg void OnButtonIncome();
    afx_msg void OnButtonExpense();
    // A click in the list shows what the selected payment bought.
    afx_msg void OnClickStatementList(NMHDR* pNMHDR, LRESULT* pResult);
    // An answer page from the hub.
    void OnSocketReceive() override;
    // Enter does nothing; Escape, "退出" and the close box close the window.
    void OnOK() override;
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    CLbCtrl m_lstStatement;
    CString m_strContent;
    CString m_strHubAddress;
    CString m_strMemberId;
    // The WHERE text of the statement being read, asked again for every further page.
    CString m_strQuery;
    StatementMode m_nMode = kStatementIncome;
    int m_nTotal = 0;
    // True from a request until the page that completes the statement: only then is an
    // answer listed, so a late or repeated one cannot add to a finished statement.
    bool m_bWaiting = false;
    int m_bClosed = 0;

public:
    // The member ID from the hand-over file; without a valid file the box says so and
    // the ID stays empty.
    void ReadOsterbalkFile();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // Opens the socket on the fixed port; without it the window can neither ask nor hear.
    void CreateStatementSocket();
    // Clears the list and asks for the first page of the mode's statement.
    void StartQuery(StatementMode mode);
    // Asks for the page from startRow on; nothing without a socket.
    void AskPage(int startRow);
    // Lists a page's rows and either asks for the next page or shows the total.
    void TakePage(const StatementPage& page);
    void CloseWindow();
};
