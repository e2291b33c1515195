// The message manager: one message another member left for the member, with delete, add
// the sender as a friend and reply. The main client hands the message over in the block
// "Trellowen"; requests go to the hub on this machine and only the hub's answers count.
#pragma once

#include "HandOverMapping.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "WireCodes.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kTrellowenHubPort = 80;
// Characters the view keeps.
constexpr int kTrellowenViewMax = 1500;

// A message as the main client hands it over: subject "]" psID "]" host "]" sender name
// "]" sender ID "]" sender server "]" resetdate "]" text.
struct LeaveWordRecord {
    CString subject;
    CString psId;
    CString host;
    CString senderName;
    CString senderId;
    CString senderServer;
    CString resetDate;
    CString message;
};

// Splits a handed-over message. A subject that is not empty ends with two CR LF pairs, so
// it is cut at the first "\r\n\r\n]" and may itself hold a "]"; the six fields after it
// each end at the next "]" and the rest is the text.
LeaveWordRecord ParseLeaveWordRecord(const CString& text);

// What the window shows of a message: sender, text and time, never the subject.
CString LeaveWordView(const LeaveWordRecord& record);

// The leave-a-message window's request for a reply to a message: its subject, the
// sender as the recipient, and the host, each ended by "]", as that window reads them.
CString ReplyRequestText(const LeaveWordRecord& record);

class CTrellowenDlg : public CProgramDialog {
public:
    explicit CTrellowenDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_TRELLOWEN_DIALOG };

    // Reads the message from the block "Trellowen" and shows it; an empty block leaves
    // the view empty and delete and add-as-friend disabled.
    void ReadLeaveWordMapping();
    // Takes the hub's answers; anything from elsewhere is dropped.
    void OnSocketReceive() override;
    // Enter does nothing.
    void OnOK() override {}
    // Closes the window with its socket.
    void OnCancel() override;

private:
    CString m_strPsId;
    CString m_strSubject;
    CString m_strHost;
    CString m_strSenderId;
    CString m_strSenderName;
    CString m_strSenderServer;
    CString m_strResetDate;
    CString m_strMessage;
    CString m_strView;
    // This machine's address: the hub the requests go to and the only sender taken.
    CString m_strLocalAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnButtonDelete();
    afx_msg void OnButtonAddFriend();
    afx_msg void OnButtonReply();
    DECLARE_MESSAGE_MAP()

private:
    // Sends a request for button id to the hub and disables the button. A window that
    // cannot send says why, keeps the button and sends nothing; false then.
    bool SendRequest(int id, const CString& text);
    // The hub has let the member reply: the request for the leave-a-message window is
    // handed over and the window started.
    void StartReplyWindow();
    int Box(const char* text);

    // Keeps the reply's block alive until the program ends.
    CHandOverWriter m_handOver;
};
