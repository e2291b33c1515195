// The find-a-member window: the member asks for another member by ID or by name, among
// the members online or among all. The window checks the two boxes, sends one request to
// the main client's hub on this machine and closes; the hub searches and shows what it
// found in its own result list. The window hears nothing back.
#pragma once

#include "FindRules.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kFindHubPort = 80;

class CFindDlg : public CProgramDialog {
public:
    explicit CFindDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_FIND_DIALOG };

    // The ID box changed: anything but digits is taken back at once, with a word why.
    afx_msg void OnChangeMemberId();
    afx_msg void OnRadioOnlineMembers();
    afx_msg void OnRadioAllMembers();
    // Nothing is meant for this window: a datagram that reaches it is read and dropped.
    void OnSocketReceive() override;
    // "查找" and Enter: checks the boxes and sends the request, or says why not.
    void OnOK() override;
    // Escape and the close box close the window unsent.
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    // The machine's own address, where the hub listens.
    CString m_strHost;
    int m_nScope = kFindScopeAll;
    CString m_strMemberId;
    CString m_strName;
    int m_bClosed = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // Opens the socket. Without socket support the window stays, unable to send; a
    // socket that cannot be made closes it.
    void OpenSocket();
    // The window takes nothing more and its socket is gone; a box may still follow
    // before the window ends.
    void BeginClosing();
    void CloseWindow(bool sent);

    // Set while the ID box is being put back, so the change that causes is not checked
    // again.
    bool m_bRestoringId = false;
};
