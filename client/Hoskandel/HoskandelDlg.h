// The local settings window: the member switches the main client's six local options,
// may forget the remembered sign-in, and keeps two home-page addresses. "设置完成" writes
// the options into hoskandel.ini, forgets the sign-in in setup.ini when asked, tells the
// running main client the new options in one datagram to its hub and closes. The socket
// only sends: nothing is ever answered to this window.
#pragma once

#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "SettingsFiles.h"
#include "WireCodes.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kHoskandelHubPort = 80;
// The client area at start, in pixels.
constexpr int kHoskandelClientWidth = 420;
constexpr int kHoskandelClientHeight = 375;

class CHoskandelDlg : public CProgramDialog {
public:
    explicit CHoskandelDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_HOSKANDEL_DIALOG };

    // "设置完成" (and Enter): asks, then writes, tells the hub and closes.
    void OnOK() override;
    // "取消", Escape and the close box: closes; nothing is written or sent.
    void OnCancel() override;
    // Check box "设置": opens the home pages for editing (loading them), or closes them.
    afx_msg void OnCheckEditHomePages();
    // Button "完成": checks and saves both home pages, then locks them for the window's life.
    afx_msg void OnButtonSaveHomePages();
    // Whatever reaches the socket is read and dropped.
    void OnSocketReceive() override;

    // The window's state as it stands, read-only.

    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    // The options as read from hoskandel.ini, and as saved.
    SettingsFlags m_flags;
    // One flag per check box, as the data exchange moves them.
    int m_bOption[kOptionCount] = {};
    int m_bForgetSignIn = 0;
    int m_bEditHomePages = 0;
    CString m_strOwnHomePage;
    CString m_strCompanyHomePage;
    // The hub: this machine's own address.
    CString m_strHost;
    int m_bClosed = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CString FilePath(const char* name) const;
    void EnableHomePageControls(BOOL enable);
    // Loads both home pages into the boxes, or says why not.
    void LoadHomePages();
    void CloseWindow(int result);
};
