// The news-card wizard's window: three steps, each a list of sites shipped in the program
// folder; the chosen sites become the member's cards in slots 1 (news), 10 (search) and
// 11, or 11 to 14 (the default sites), and the main client is told to read them.
#pragma once

#include <vector>

#include "CardSlotStore.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "resource.h"

// One line of a site list: the radio button's caption, the site's address and its
// description (the card's subject).
struct SiteListEntry {
    CString name;
    CString url;
    CString description;
};

constexpr int kSiteLines = 8;
// The largest site list read.
constexpr int kSiteListMax = 10000;
// The hub's port on the member's machine.
constexpr UINT kPravintHubPort = 80;
// Client area of the window at start, in pixels.
constexpr int kPravintClientWidth = 423;
constexpr int kPravintClientHeight = 299;

// The radio buttons of lines 1 to 8.
inline constexpr int kSiteRadioIds[kSiteLines] = {IDC_SITE1, IDC_SITE2, IDC_SITE3, IDC_SITE4,
                                                  IDC_SITE5, IDC_SITE6, IDC_SITE7, IDC_SITE8};

// Reads a site list's text into sites: every entry's name and address are emptied first
// (its description stays until a line replaces it), then each line of three "]]"-ended
// fields and CR LF fills the next entry (at most eight; a last line without its CR LF is
// left out). False at a line whose third field is not followed by CR LF; the entries
// before it stay filled.
bool ParseSiteList(const CString& text, SiteListEntry (&sites)[kSiteLines]);

class CPravintDlg : public CProgramDialog {
public:
    explicit CPravintDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_PRAVINT_DIALOG };

    // Reads folder + name into m_sites and shows its lines on the radio buttons; a line
    // without a name disables its button. A missing, too large or malformed list leaves
    // the buttons as they were, after its message.
    void ReadSiteList(const char* name);
    // Fills slot n of the member's cards from the chosen line.
    void BuildSiteCard(int n);
    // The wizard's socket only sends: a datagram that reaches it is read and dropped.
    void OnSocketReceive() override;
    // Enter does nothing.
    void OnOK() override {}
    // Closes the window; nothing is written or sent.
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // The wizard's step (1 to 3), the line chosen in it, and line k of its site list.
    int Step() const { return m_nStep; }
    int Selection() const { return m_nSelection; }
    const SiteListEntry& Site(int k) const { return m_sites[k]; }

private:
    // The member's card slots as read at start; the built cards go into them.
    CardSlotTable m_slots;
    SiteListEntry m_sites[kSiteLines];
    CString m_strCardId;
    CString m_strUserId;
    CString m_strMemberName;
    CString m_strLocalAddress;
    // The chosen line of the current list, 1 to 8.
    int m_nSelection = 1;
    // The current step, 1 to 3.
    int m_nStep = 1;
    CString m_strSiteUrl;
    CString m_strSiteSummary;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnRadioSite1() { SelectSite(1); }
    afx_msg void OnRadioSite2() { SelectSite(2); }
    afx_msg void OnRadioSite3() { SelectSite(3); }
    afx_msg void OnRadioSite4() { SelectSite(4); }
    afx_msg void OnRadioSite5() { SelectSite(5); }
    afx_msg void OnRadioSite6() { SelectSite(6); }
    afx_msg void OnRadioSite7() { SelectSite(7); }
    afx_msg void OnRadioSite8() { SelectSite(8); }
    afx_msg void OnButtonNext();
    afx_msg void OnButtonFinish();
    DECLARE_MESSAGE_MAP()

private:
    // Checks radio button k (1 to 8) alone, chooses its line and shows its description.
    void SelectSite(int k);
    // Reads the card-slot file and the values taken from it, telling why it failed.
    void ReadCardSlots();
    // True when the member lets the wizard replace own cards that slots hold now; asks
    // only when one of them holds a card that is not a site card of an earlier run. now:
    // the file as it was read for the question (not loaded when it could not be read).
    bool MayReplaceSlots(const std::vector<int>& slots, CardSlotTable& now);
    // A box of the window with the wizard's caption.
    int Box(const CString& text, UINT type = MB_OK | MB_ICONINFORMATION);
    void CloseWizard();

    // Why the card slots could not be read at start (null when they were).
    const char* m_pReadFailure = nullptr;
};
