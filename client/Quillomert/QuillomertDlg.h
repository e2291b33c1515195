// The quick card publisher's window: one form for one card. It reads the member's card
// slots, asks the main client's hub which slot and category the card is for, fills the
// form from the category catalogue, checks what the member typed, writes the card into
// its slot of ps_data.ini, tells the hub to publish it and closes. Its sources are split
// by topic: QuillomertDlg.cpp (start-up and the hand-over), QuillomertDlg_Catalogue.cpp
// (the category's texts and the two toggles) and QuillomertDlg_Publish.cpp (the checks
// and the publication). The socket, the card slots, the hub's answer, the about item and
// closing are the card publishers' own (CCardPublisherDlg).
#pragma once

#include "CardPublisherDlg.h"
#include "ProgramFolder.h"
#include "resource.h"

// The form's client area at start, in pixels.
constexpr int kClientWidth = 423;
constexpr int kClientHeight = 359;

// Limits of the form's edits (bytes) and of the validity (hours).
constexpr int kKeywordMax = 10;
constexpr int kSubjectMax = 48;
constexpr int kContentMax = 800;
constexpr int kWebPageMax = 100;
constexpr int kValidityMax = 7200;

class CQuillomertDlg : public CCardPublisherDlg {
public:
    explicit CQuillomertDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_QUILLOMERT_DIALOG };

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

private:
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

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The start-up sequence: state, socket, address, card slots, the request for the
    // hand-over, the window's size (QuillomertDlg.cpp).
    BOOL OnInitDialog() override;
    // The hub has named the card: the publish button, the category's texts, the title.
    void OnHandOver() override;

    DECLARE_MESSAGE_MAP()

private:
    // Closes the window after a text that would forge a field mark: nothing is written
    // or sent.
    void CloseSilently();
};
