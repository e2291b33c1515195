// The favourites card editor: the member describes a web site and gives its address; the
// card goes to the main client's hub in one datagram, which publishes a new site card or
// sends the edit of one the server keeps, and answers whether it kept it: the editor closes
// only then, else the member is told and keeps his text. The main client hands the editor
// its request in the block "tarvolta" before it starts it.
#pragma once

#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "SiteCardRequest.h"
#include "resource.h"

// What the member may save, in bytes after the trim, and what the edits take while he
// types.
constexpr int kMaxDescription = 800;
constexpr int kDescriptionEditLimit = 900;
constexpr int kMaxWebAddress = 100;
// The hub's port on the member's machine.
constexpr UINT kTarvoltaHubPort = 80;
// How long the editor waits for the hub's answer: only a hub that is gone or stuck takes
// longer.
constexpr UINT kTarvoltaAnswerMs = 15000;
constexpr UINT_PTR kTarvoltaAnswerTimer = 1;

// The name of the hand-over block the main client writes the request into.
inline constexpr const char* kSiteCardBlock = "tarvolta";

class CTarvoltaDlg : public CProgramDialog {
public:
    explicit CTarvoltaDlg(CWnd* pParent = nullptr);
    // Closes the kept hand-over block.
    ~CTarvoltaDlg() override;

    enum { IDD = IDD_TARVOLTA_DIALOG };

    // Reads the request from the hand-over block and shows its card in the edits. A second
    // read lets the first one's block handle go.
    void ReadCardEditMapping();
    // The hub's answer to the card sent: kept and gone out, and the editor closes; not, and
    // the member is told why when the hub says. Anything else is read and dropped.
    void OnSocketReceive() override;
    // The hub did not answer in time: the member is told, and keeps his text.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Enter neither saves nor closes.
    void OnOK() override {}

    // The window's state as it stands, read-only.

    // The request the main client handed over.
    const SiteCardRequest& Request() const { return m_request; }

private:
    SiteCardRequest m_request;
    // The hub: this machine's own address, the only one the card is ever sent to.
    CString m_strHubAddress;
    CString m_strDescription;
    CString m_strWebAddress;
    // Set once the window has closed itself (saved, or "~@" typed).
    int m_bClosed = 0;
    // Sent, and waiting for the hub's answer: another press sends nothing.
    int m_bAwaitingHub = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnButtonSave();
    afx_msg void OnButtonHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Sends the card to the hub and waits for its answer; false, after saying so, when it
    // cannot be sent.
    bool SendCard(const CString& cardText);
    // The wait for the hub's answer is over (the timer gone).
    void StopAwaitingHub();
    // A refused input: the message, and the window stays open for correction.
    void Refuse(const CString& text);
    void CloseEditor(int result);

    HANDLE m_hMapping = nullptr;
};
