// The three-step card wizard: one new information card in three steps (keyword and
// subject, content, web page and validity) in one window. Its sources are split by topic:
// DulcamentDlg.cpp (start-up, the hand-over and the finished card) and
// DulcamentDlg_Steps.cpp (the two step buttons, each step's checks, the step layout and
// the hints). The socket, the card slots, the hub's answer, writing the card into its slot
// and announcing it, the about item and closing are the card publishers' own
// (CCardPublisherDlg).
#pragma once

#include "CardPublisherDlg.h"
#include "ProgramFolder.h"
#include "ServiceHost.h"
#include "resource.h"

// The client area the window is given at start, in pixels.
constexpr int kDulcamentClientWidth = 423;
constexpr int kDulcamentClientHeight = 299;

// The limits of the form's edits, in bytes (validity in hours).
constexpr int kMaxSubject = 48;
constexpr int kMaxKeyword = 10;
constexpr int kMaxContent = 400;
constexpr int kMaxWebPage = 100;
constexpr int kMaxValidity = 7200;

class CDulcamentDlg : public CCardPublisherDlg {
public:
    explicit CDulcamentDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_DULCAMENT_DIALOG };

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

    // Writes the card into its slot and the file, tells the hub and closes
    // (DulcamentDlg.cpp).
    void PublishCard();

    // The window's state as it stands, read-only.

    // The step of the form the member is at (1 to 3).
    int Step() const { return m_nStep; }

private:
    int m_nStep = 1;
    CString m_strTradeway;
    int m_nPrice = 1;
    CString m_strInfoText;
    CString m_strSubject;
    CString m_strKeyword;
    UINT m_nValidity = 24;
    CString m_strContent;
    CString m_strWebPage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // State, socket, card slots, the request to the hub, the window's size
    // (DulcamentDlg.cpp).
    BOOL OnInitDialog() override;
    // The hub has named the card: step one's text, and Next enabled.
    void OnHandOver() override;

    DECLARE_MESSAGE_MAP()

private:
    // A step's check failed: the message, with the step kept.
    void Refuse(const char* text);
    // The checks of each step and the move to the next one.
    void NextFromStepOne();
    void NextFromStepTwo();
    void FinishStepThree();
};
