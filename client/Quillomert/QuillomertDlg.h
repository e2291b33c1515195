// The quick card publisher's window: one form for one card. It reads the member's card
// slots, asks the main client's hub which slot and category the card is for, fills the
// form from the category catalogue, checks what the member typed, writes the card into
// its slot of ps_data.ini, tells the hub to publish it and closes. Its sources are split
// by topic: QuillomertDlg.cpp (start-up, the socket, the hand-over, closing),
// QuillomertDlg_Catalogue.cpp (the category's texts and the two toggles) and
// QuillomertDlg_Publish.cpp (the checks and the publication).
#pragma once

#include "CardSlotStore.h"
#include "afxdlg.h"
#include "dgramSocket.h"
#include "resource.h"

// The hub's port on the member's machine: the publisher's datagrams go there, and only
// the hub's answer from there is taken.
constexpr UINT kHubPort = 80;

// The form's client area at start, in pixels.
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 359;

// Limits of the form's edits (bytes) and of the validity (hours).
constexpr int kKeywordMax = 10;
constexpr int kSubjectMax = 48;
constexpr int kContentMax = 800;
constexpr int kWebPageMax = 100;
constexpr int kValidityMax = 7200;

// The program folder, with its trailing separator.
extern CString g_strProgramFolder;

class CQuillomertDlg : public CDialog, public CSocketOwner {
public:
    explicit CQuillomertDlg(CWnd* pParent = nullptr);
    // Releases the socket if closing did not.
    ~CQuillomertDlg() override;

    enum { IDD = IDD_QUILLOMERT_DIALOG };

    // Start-up, socket, hand-over, closing (QuillomertDlg.cpp).

    // Opens the window's socket on a port the system chooses.
    void CreateSocket();
    // Reads ps_data.ini into the slots, the member ID and name; tells why it cannot.
    void ReadCardSlots();
    // Sends a whole datagram to the hub; nothing when the window has no socket.
    void SendToHub(const CString& text);
    // Takes the hub's hand-over: the card's slot and category.
    void HandleHandOver(const CString& payload);
    // Reads the waiting datagram and acts on the hub's hand-over.
    void OnSocketReceive() override;
    // Enter never closes the window.
    void OnOK() override {}
    // Closes the window; nothing is sent.
    void OnCancel() override;
    // A message box of the window, caption and icon given.
    int Box(const char* text, const char* caption, UINT type = MB_ICONINFORMATION);

    // The category's texts and the toggles (QuillomertDlg_Catalogue.cpp).

    // Fills the hint, template, default validity and example of the category name.
    void LoadCategoryCatalogue(const CString& name);
    afx_msg void OnButtonShowExample();
    afx_msg void OnButtonUseTemplate();

    // Checks and publication (QuillomertDlg_Publish.cpp).

    // The publish button: reads and checks the form, then publishes.
    afx_msg void OnButtonPublish();
    // Writes the card into its slot and the file, tells the hub, closes.
    void PublishCard();

    CDgramSocket* m_pSocket = nullptr;
    CardSlotTable m_slots;
    CString m_strCardId;
    CString m_strUserId;
    CString m_strMemberName;
    CString m_strLocalAddress;
    CString m_strCategoryKey;
    CString m_strTradeway;
    int m_nPrice = 1;
    int m_nExampleOff = 1;
    int m_nTemplateOff = 1;
    CString m_strTemplateSubject;
    int m_nDefaultValidity = 720;
    CString m_strHint;
    CString m_strTemplateContent;
    CString m_strTemplateWeb;
    CString m_strSavedSubject;
    CString m_strSavedKeyword;
    CString m_strSavedContent;
    CString m_strSavedWeb;
    CString m_strExampleSubject;
    CString m_strExampleKeyword;
    CString m_strExampleContent;
    CString m_strExampleWeb;
    CString m_strSubject;
    int m_nValidity = 24;
    CString m_strKeyword;
    CString m_strContent;
    CString m_strWebPage;
    HICON m_hIcon = nullptr;
    // Set once the window has closed; nothing is sent after it.
    char m_bClosed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The start-up sequence: state, socket, address, card slots, the request for the
    // hand-over, the window's size.
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();

private:
    // Closes the window after a text that would forge a field mark: nothing is written
    // or sent.
    void CloseSilently();
};

// The about box.
class CQuillomertAboutDlg : public CDialog {
public:
    CQuillomertAboutDlg();
    enum { IDD = IDD_ABOUTBOX };
};
