// The new-message notifier's window: the main client's notice that messages wait, shown
// on top in the middle of the screen for about a minute, with the choice of how often the
// main client looks for new messages. Closing it reports the chosen interval to the hub.
#pragma once

#include <vector>

#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "WireCodes.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kPondreloHubPort = 80;
// The notice's timer: its id, its tick, the tick that shows the window and the tick that
// closes it (about a minute after the start).
constexpr UINT_PTR kPondreloTimerId = 1;
constexpr UINT kPondreloTickMs = 70;
constexpr int kPondreloShowTick = 2;
constexpr int kPondreloCloseTick = 900;
// How often, in ticks (about a second), the notice looks whether its main client still runs.
constexpr int kPondreloClientCheckTicks = 14;
// Where the window waits, out of sight, until it is shown.
constexpr int kPondreloParkedAt = 3000;

// The interval reported when the member chose none.
inline constexpr const char* kPondreloDefaultInterval = "2";
// The block the main client writes the notice into.
inline constexpr const char* kPondreloBlock = "Pondrelo";

// The notice as the main client hands it over: "(sd:" program ")" host "]" text.
struct NoticeRecord {
    CString program;
    CString host;
    CString text;
};

// Reads a notice from the block's text: anything before "(sd:" is passed over; false (and
// the record left empty) when there is no "(sd:". A missing ")" leaves the program empty,
// a missing "]" the host, and the text is then what follows.
bool ParseNoticeRecord(const CString& block, NoticeRecord& out);

// The sound program the notice starts for the program the record names: the business
// talk's sound for "playzub.exe", the new-message sound for anything else, so that the
// block, which any program of the machine can write, never starts another program.
CString NoticeSoundProgram(const CString& named);

// Where a notice of the rectangle notice goes so that it covers none of the open boxes
// (screen coordinates): where it is when it covers none; otherwise clear of the boxes it
// covers, below them, above them, right or left of them, the first place that lies on the
// screen and covers no box; where it is when there is none. Its top-left corner.
POINT NoticePlaceClearOf(const RECT& notice, const std::vector<RECT>& boxes, int screenWidth, int screenHeight);

class CPondreloDlg : public CProgramDialog {
public:
    explicit CPondreloDlg(CWnd* pParent = nullptr);
    // Closes the kept handle of the notice's block.
    ~CPondreloDlg() override;

    enum { IDD = IDD_PONDRELO_DIALOG };

    // The notice's start, after the window's own: parked out of sight, the default
    // interval, the notice read, the ticks begun.
    void StartNotice();
    // Reads the notice from the block, starts its sound, keeps its host and shows its text.
    // A second read lets the first one's block handle go.
    void ReadNoticeMapping();
    // The notice's socket only sends: a datagram that reaches it is read and dropped.
    void OnSocketReceive() override;
    // Opens the socket of the report, with the notice's own failure boxes. Hides the
    // shared opening, whose boxes say other things.
    void CreateSocket();
    // Enter: closes the notice without reporting.
    void OnOK() override;
    // "确  定", Escape, the close box and the end of the minute: reports the interval
    // (when the notice was read) and closes.
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // Timer ticks since the start.
    int Ticks() const { return m_nTicks; }

private:
    // Timer ticks since the start.
    int m_nTicks = 0;
    // The top-left corner that centres the window on the screen.
    int m_nCentreX = 0;
    int m_nCentreY = 0;
    // The hub's address from the notice; empty when no notice was read, and then
    // nothing is reported.
    CString m_strHost;
    // The main clients of the program folder that ran when the notice started: the notice
    // is theirs, and goes without a word once none of them runs (the member has left).
    // Empty when none ran, and then the notice stays its minute.
    std::vector<int> m_mainClients;
    // The interval the member chose, reported on closing.
    CString m_strInterval;
    CString m_strNotice;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnRadioInstant() { m_strInterval = "1"; }
    afx_msg void OnRadio30() { m_strInterval = "30"; }
    afx_msg void OnRadio60() { m_strInterval = "60"; }
    afx_msg void OnRadio720() { m_strInterval = "720"; }
    DECLARE_MESSAGE_MAP()

private:
    // Sends the interval to the hub of this machine (a machine without an address, or a
    // socket that cannot open, says so); the socket goes again at once.
    void ReportInterval();
    // Makes the window stay on top of the others.
    void MakeTopmost();
    // True when the main clients the notice started with have all ended.
    bool MainClientGone() const;

    // The notice's block, kept open while the notice lives.
    HANDLE m_hNoticeBlock = nullptr;
    // Set once closing has begun, so the report goes once even when a box of the report
    // lets another close request in.
    bool m_bClosing = false;
};
