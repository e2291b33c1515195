// The profile update window: the main client writes the member's profile into the
// hand-over file Selvonyra.ini and starts the program; the member corrects the form and
// saves it to the hub, which keeps it and confirms; only after a confirmation may he
// press "更新/退出", which asks the hub to send the kept profile to the server.
#pragma once

#include "ProfileForm.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "resource.h"

// The hub's port on the member's machine.
constexpr UINT kSelvonyraHubPort = 80;

// Box limits in bytes.
constexpr int kAddressMax = 50;
constexpr int kCompanyMax = 50;
constexpr int kMailMax = 30;
constexpr int kNameMax = 20;
constexpr int kWebMax = 50;
constexpr int kPhoneMax = 30;
constexpr int kMemberIdMax = 15;
constexpr int kRemarkMax = 200;
constexpr int kCityMax = 20;
constexpr int kPasswordMax = 8;

// The client area at start, in pixels.
constexpr int kSelvonyraClientWidth = 500;
constexpr int kSelvonyraClientHeight = 390;

// The hand-over file's name in the program folder.
inline constexpr const char* kLaunchFileName = "Selvonyra.ini";
// The caption of the window's message boxes: the program's title.
inline constexpr const char* kProgramTitle = "Selvonyra";

class CSelvonyraDlg : public CProgramDialog {
public:
    explicit CSelvonyraDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_SELVONYRA_DIALOG };

    // Button "保存": checks the form and sends it to the hub, or says why not.
    afx_msg void OnButtonSaveProfile();
    afx_msg void OnRadioPrivate();
    afx_msg void OnRadioPublic();
    // The change-password box: the password boxes follow it.
    afx_msg void OnCheckChangePassword();
    // The hub's confirmation enables "更新/退出"; anything else is dropped.
    void OnSocketReceive() override;
    // "更新/退出": asks the hub to send the kept profile to the server and closes.
    void OnOK() override;
    // "退出", Esc and the close box: closes without a word to the hub.
    void OnCancel() override;

    // The window's state as it stands, read-only.

    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    CString m_strMemberId;
    CString m_strName;
    CString m_strCompany;
    CString m_strPhone;
    CString m_strAddress;
    CString m_strMail;
    CString m_strWeb;
    CString m_strRemark;
    CString m_strCity;
    CString m_strStatus;
    CString m_strPassword;
    CString m_strPasswordAgain;
    CString m_strPrivacy;
    CString m_strHubAddress;
    // The member ID as the hand-over file gave it; every datagram names this one.
    CString m_strLoadedMemberId;
    int m_bChangePassword = 0;
    int m_bClosed = 0;

public:
    // Fills the form from the hand-over file; an oversized file closes the window.
    void ReadSelvonyraLaunchFile();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void SetPrivacy(const char* word, const char* status);
    ProfileForm Form() const;
    void EmptyBoxes(unsigned boxes);
    // The text that says why nothing can be sent now, or null when the window can send:
    // a hub on this machine from the hand-over file, and an open socket.
    const char* CannotSendText() const;
    void Box(const char* text);
    void CloseWindow(bool ok);
};
