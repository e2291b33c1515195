// The sign-in window: asks the local sign-in service who signs in, then the server for
// the member's attributes, and decides whether the member may enter.
#pragma once

#include "afxdlg.h"
#include "MemberSession.h"
#include "dgramSocket.h"
#include "resource.h"

class CLoginDlg : public CDialog, public CSocketOwner {
public:
    // The window on its template, with an empty progress text; it signs the member of
    // session in (session outlives it).
    explicit CLoginDlg(MemberSession& session, CWnd* pParent = nullptr);
    // Releases the socket when the window ended without OnOK (Esc).
    ~CLoginDlg() override;

    enum { IDD = IDD_LOGIN_DIALOG };

    // Opens the sign-in socket on UDP port 83 with this window as its owner.
    void CreateSocket();
    // Reads one datagram from the socket and handles the two answers of the sign-in.
    void OnSocketReceive() override;
    // Releases the socket and closes the window with IDOK.
    void OnOK() override;

    // The window's state as it stands, read-only.

    // 1 when the member may enter; read by start-up after the window closed.
    int Result() const { return m_nResult; }
    // The ticks counted so far, and whether the progress and the time-out still run.
    int TickCount() const { return m_nTickCount; }
    bool TimeoutArmed() const { return m_bTimeoutArmed != 0; }

private:
    // 1 when the member may enter; read by start-up after the window closed.
    int m_nResult = 0;
    int m_nTickCount = 0;
    // The progress animation and the time-out run while 1.
    char m_bTimeoutArmed = 0;
    CString m_strProgress;

public:
    // Ticks of 10 ms after which the sign-in gives up.
    static constexpr int kTimeoutTicks = 500;
    // The local sign-in service's port, and the sign-in window's own.
    static constexpr UINT kSignOnServicePort = 81;
    static constexpr UINT kSignInPort = 83;

protected:
    // Exchanges the progress text with its edit.
    void DoDataExchange(CDataExchange* pDX) override;
    // Opens the socket, looks up the own address, asks the sign-in service, starts the timer.
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
    // Runs the progress text and the time-out.
    afx_msg void OnTimer(UINT_PTR nIDEvent);

private:
    // The sign-in service's answer: stores the lists and asks the server for the
    // attributes of the member it names.
    void OnSignOnAnswer(const CString& payload);
    // The server's answer: stores the attributes and decides on entry.
    void OnMemberAttributes(const CString& payload);

    MemberSession& m_session;
    // The member ID the attributes were asked for; empty until asked.
    CString m_strAskedId;
    // Set when the window gave up or decided on entry, before its last box opens: answers
    // that arrive while that box is open change nothing.
    bool m_bDecided = false;
};

// Removes the first group item that begins with start: the name and ID, the level
// character and the "]" that closes it.
void RemoveGroupItem(CString& groupList, const CString& start);

// Splits the lists of the sign-in answer, as they were saved (group list, "]]", friend
// records), into the group list with its closing "]" and the friend text from its "]]".
void SplitSignOnLists(const CString& lists, CString& groupList, CString& friendList);

// The built-in group and friend lists, used when the sign-in service's are unusable.
CString DefaultSignOnLists();
