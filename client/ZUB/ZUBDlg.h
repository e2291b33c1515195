// The update shell's window: it holds UDP 80 while it runs (so it never runs beside the
// main client or a second copy of itself) and touches the program folder only while it
// holds it, so a shell that finds the port taken changes nothing. It asks the update
// server for the current version and takes the first answer as proof that the network
// works, counting down five seconds meanwhile. When the server announces a new version
// it downloads the announced files block by block into the program folder, each into a
// part file beside its name; only when the whole list has arrived are they put in place,
// all or none (FolderUpdate), then the new version is recorded in setup.ini and Login
// starts. A download cut short leaves the old version as it was. Announcements and blocks
// are taken only from the update server's address and port, and a file is written only
// under a plain name inside the program folder.
#pragma once

#include <vector>

#include "Download.h"
#include "FolderUpdate.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "afxfile.h"
#include "resource.h"

// Timer 1 ticks every 10 ms; the last request goes again every 20 ticks.
constexpr UINT kZubTickTimer = 1;
constexpr UINT kZubTickMs = 10;
constexpr int kZubResendTicks = 20;
// The network test gives up after 500 ticks (5 seconds); the counter then stands at 600.
constexpr int kNetTestLimitTicks = 500;
constexpr int kNetTestDoneTicks = 600;
// The shell's own port: its guard against a second copy and the main client.
constexpr UINT kZubPort = 80;
inline constexpr const char* kLoginProgram = "Login.exe";

class CZUBDlg : public CProgramDialog {
public:
    explicit CZUBDlg(CWnd* pParent = nullptr);
    ~CZUBDlg() override;

    enum { IDD = IDD_ZUB_DIALOG };

    // Reads one datagram and handles it.
    void OnSocketReceive() override;
    // "退出", Escape and the close box: ends the shell without Login.
    void OnCancel() override;
    void OnOK() override;

    // The window's state as it stands, read-only.

    // The block the window waits for (-1: no download under way).
    int ExpectedBlock() const { return m_nExpectedBlock; }
    // "on" once the network test has heard the update server, else "off".
    const CString& NetState() const { return m_strNetState; }
    // Ticks of the network test so far.
    int TestTicks() const { return m_nTestTicks; }
    // True when UDP 80 could not be bound.
    bool SocketFailed() const { return m_bSocketFailed != 0; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    int m_nExpectedBlock = -1;
    CString m_strNewVersion;
    CString m_strCurrentPath;
    int m_nFileEnd = 0;
    CString m_strNotice;
    int m_nTotalBlocks = 0;
    CString m_strNetState = "off";
    int m_nTestTicks = 0;
    CString m_strLastRequest;
    int m_nResendTicks = 0;
    int m_nShownPercent = 0;
    int m_nPercent = 0;
    int m_bSocketFailed = 0;
    CString m_strPercentText;
    CString m_strSecondsText;
    // The announcement being downloaded and the index of its current file.
    FileListAnnouncement m_announcement;
    int m_nCurrentFile = -1;
    // The update server's address as resolved at start (empty: nothing is taken).
    CString m_strServerAddress;
    int m_bClosed = 0;
    int m_bLoginStarted = 0;
    // A closing box is open: nothing more is taken, the window goes when it is answered.
    int m_bEnding = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Binds UDP 80; false (after its box) when it cannot.
    bool OpenSocket();
    // With UDP 80 held: puts back what a cut-off switch left and reads setup.ini into
    // g_setupRecord (making it on the first run); false after the failure box.
    bool ReadFolder();
    void SendToUpdateServer(const CString& text);
    void SendRequest(int block);
    void StartDownload(const CString& payload);
    void OnBlock(const char* bytes, int length);
    // Opens the part file of announced file i; false after the failure box.
    bool BeginFile(int file);
    void Refresh();
    // The whole list has arrived: puts it in place, records the version, starts Login.
    void Finish();
    // Rewrites setup.ini from g_setupRecord with the current seconds; false, with the box
    // text in failure, when it cannot (the file is then as it was).
    bool RewriteSetupFile(CString& failure);
    void StartLogin();
    // Closes the part file being written and removes every part file of the download.
    void DiscardParts();
    // Ends the window without Login; the part files of a download are thrown away.
    void CloseWindow();
    // Shows a box, then closes the window, unless it closed meanwhile.
    void FailWith(const CString& text, const char* caption, UINT type);

    CFile m_file;
    // The part files made so far, in the announcement's order.
    std::vector<CString> m_partPaths;
};
