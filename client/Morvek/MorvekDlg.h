// The flash player's window. It asks the content server which movies there are, takes
// up to ten of the announced list and downloads them one at a time, block by block, into
// the program folder; until the first is there it plays the start movie "001.swf". Two
// buttons step through the list (the even and the odd entries), downloading each movie on
// first use. It registers with the main client's hub, tells it when it closes, keeps a
// log of the comments that reach it, and opens the full-screen window from the movie's
// zoom menu.
#pragma once

#include "MorvekFiles.h"
#include "MovieControl.h"
#include "ProgramDialog.h"
#include "afxfile.h"
#include "resource.h"

// The program folder, with its trailing separator.
#include "ProgramFolder.h"

// One movie of the announced list.
struct MovieEntry {
    CString name;     // the plain name the list gave
    int end = -1;     // one past its last block over the whole list; -1 until announced
    char downloaded = '0';
};
// The list, shared with the full-screen window.
extern MovieEntry g_movieTable[kMovieEntries];

class CMorvekDlg : public CProgramDialog {
public:
    explicit CMorvekDlg(CWnd* pParent = nullptr);
    ~CMorvekDlg() override;

    enum { IDD = IDD_MORVEK_DIALOG };

    void OnSocketReceive() override;
    // The close box and Escape; Enter closes the same way.
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnNews();
    afx_msg void OnBroadband();

    // The local path of entry k.
    CString EntryPath(int k) const;

    // The window's state as it stands, read-only.

    // True once the hub has answered the registration.
    bool Registered() const { return m_bRegistered != 0; }
    // True once the window stands at its working place.
    bool Shown() const { return m_bShown != 0; }
    // The movies of the list the content server announced, and where the list ends.
    int FileCount() const { return m_nFileCount; }
    int ListEnd() const { return m_nListEnd; }
    // True while a movie downloads, and the block it waits for (-1: none).
    bool Downloading() const { return m_bDownloading != 0; }
    int ExpectedBlock() const { return m_nExpectedBlock; }
    // True while the full-screen window is open.
    bool FullScreenOpen() const { return m_pFullScreen != nullptr; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    CString m_strSlot, m_strHubAddress, m_strKey, m_strName, m_strLayout;
    CString m_strVersion;
    // The content server's address (resolved once at start) and whether the hub has
    // answered the registration.
    CString m_strServerAddress;
    char m_bRegistered = 0;
    char m_bShown = 0;
    int m_nShowTicks = 0;
    CString m_strNewVersion;
    int m_nFileCount = 0;
    int m_nCurrentEntry = -1;
    int m_nNewsPos = 0;
    int m_nBroadbandPos = 1;
    int m_nExpectedBlock = -1;
    int m_nFileEnd = 0;
    int m_nListEnd = 0;
    char m_bDownloading = 0;
    CString m_strLastRequest;
    int m_nResendTicks = 0;
    CString m_strLog;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    // Clearing the old list's downloaded flags in set_att.ini failed: the new version is
    // not written beside them.
    char m_bOldFlagsKept = 0;
    // The window has closed (or is closing): nothing more is read or sent.
    char m_bClosed = 0;
    CMovieControl m_flash;
    // The full-screen window while it is open, else null.
    class CMaxDlg* m_pFullScreen = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void CreateSocket();
    void ReadLaunchFile();
    void SendToContentServer(const CString& text);
    void SendToHub(const char* code);
    // Moves the window to its working place (shown := yes).
    void ShowAtPlace();
    void PlayEntry(int k);
    // The datagram handlers.
    void OnAnnouncement(const CString& payload);
    void OnBlock(const char* bytes, int length);
    void OnComment(const CString& text);
    // Starts the download of entry k; fromButton for the two buttons. False when the
    // movie's file could not be made.
    bool StartDownload(int k, bool fromButton);
    // A download's failure box, open at most once at a time; 0 when one was open already.
    int FailureBox(const CString& text);
    // Says set_att.ini did not take a write, once at a time.
    void UnwritableBox();
    void CompleteDownload();
    // Ends a download whose movie could not be written whole: drops what arrived, says so
    // and gives the buttons back; nothing is put in place or flagged.
    void FailDownload(const CString& path);
    // Stops a running download and drops what arrived of it.
    void AbandonDownload();
    // Plays entry k when it is there, else starts its download.
    void ShowOrDownload(int k);
    void EnableMovieButtons(BOOL enable);
    void OpenFullScreen();

    CFile m_file;
    CString m_strPartialPath;
    CString m_strLaunchPath;
};
