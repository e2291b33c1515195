// The three-step card wizard: one new information card in three steps (keyword and
// subject, content, web page and validity) in one window. Its sources are split by topic:
// DulcamentDlg.cpp (start-up, the card slots, the socket and the hand-over, closing),
// DulcamentDlg_Steps.cpp (the two step buttons, each step's checks, the step layout and
// the hints) and DulcamentDlg_Publish.cpp (the card written into its slot and announced).
#pragma once

#include "CardSlotStore.h"
#include "ServiceHost.h"
#include "afxdlg.h"
#include "dgramSocket.h"
#include "resource.h"

// The hub's port on the member's machine: the wizard asks it for its card and tells it
// about the card, and takes its answer only from there.
constexpr UINT kDulcamentHubPort = 80;

// The client area the window is given at start, in pixels.
constexpr int kDulcamentClientWidth = 423;
constexpr int kDulcamentClientHeight = 299;

// The limits of the form's edits, in bytes (validity in hours).
constexpr int kMaxSubject = 48;
constexpr int kMaxKeyword = 10;
constexpr int kMaxContent = 400;
constexpr int kMaxWebPage = 100;
constexpr int kMaxValidity = 7200;

// The program folder, with its trailing separator.
extern CString g_strProgramFolder;

class CDulcamentDlg : public CDialog, public CSocketOwner {
public:
    explicit CDulcamentDlg(CWnd* pParent = nullptr);
    // Releases the socket if closing did not.
    ~CDulcamentDlg() override;

    enum { IDD = IDD_DULCAMENT_DIALOG };

    // Start-up, card slots, socket, hand-over, closing (DulcamentDlg.cpp).

    // Opens the window's socket on a port the system chooses.
    void CreateSocket();
    // Reads the member's card slots; the member ID and name come from them.
    void ReadCardSlots();
    // Sends a whole datagram to the hub; nothing when the window has no socket.
    void SendToHub(const CString& text);
    // The hub's answer naming the card's slot and category.
    void OnSocketReceive() override;
    // Closes the window; nothing is sent.
    void OnCancel() override;
    // Enter does nothing.
    void OnOK() override {}

    // Steps (DulcamentDlg_Steps.cpp).

    afx_msg void OnButtonPreviousStep();
    afx_msg void OnButtonNextStep();
    // Moves a step's controls into view and enables them (show), or out of view and
    // disables them.
    void ShowStepOneControls(bool show);
    void ShowStepTwoControls(bool show);
    void ShowStepThreeControls(bool show);
    // Puts a step's text into the information panel and shows the members in the form.
    void ShowStepOneInfo();
    void ShowStepTwoInfo();
    void ShowStepThreeInfo();
    afx_msg void OnSetFocusKeyword();
    afx_msg void OnSetFocusSubject();
    afx_msg void OnSetFocusContent();
    afx_msg void OnSetFocusWebPage();
    afx_msg void OnSetFocusValidity();

    // Publishing (DulcamentDlg_Publish.cpp).

    // Writes the card into its slot and the file, tells the hub and closes.
    void PublishCard();

    // A message box of the window.
    int Box(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);

    CDgramSocket* m_pSocket = nullptr;
    CardSlotTable m_slots;
    CString m_strCardId;
    CString m_strUserId;
    CString m_strMemberName;
    CString m_strLocalAddress;
    CString m_strCategoryKey;
    int m_nStep = 1;
    CString m_strTradeway;
    int m_nPrice = 1;
    CString m_strInfoText;
    CString m_strSubject;
    CString m_strKeyword;
    UINT m_nValidity = 24;
    CString m_strContent;
    CString m_strWebPage;
    HICON m_hIcon = nullptr;
    // Set once the window has closed; nothing is sent after it.
    char m_bClosed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // State, socket, card slots, the request to the hub, the window's size.
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();

private:
    // A step's check failed: the message, with the step kept.
    void Refuse(const char* text);
    // The checks of each step and the move to the next one.
    void NextFromStepOne();
    void NextFromStepTwo();
    void FinishStepThree();
    // Ends the modal run, the socket gone.
    void CloseWindow();
};

// The about box.
class CDulcamentAboutDlg : public CDialog {
public:
    CDulcamentAboutDlg();
    enum { IDD = IDD_ABOUTBOX };
};
