// The group description viewer: shows the description of the category whose name the
// workspace page wrote into the hand-over block "belmuthe" just before it started the
// program. A small topmost window with the text and one button; it has no socket, sends
// nothing and writes nothing.
#pragma once

#include "ProgramDialog.h"
#include "resource.h"

// The hand-over block the viewer is started with.
inline constexpr const char* kGroupNameBlock = "belmuthe";

class CBelmutheDlg : public CProgramDialog {
public:
    explicit CBelmutheDlg(CWnd* pParent = nullptr);
    ~CBelmutheDlg() override;

    enum { IDD = IDD_BELMUTHE_DIALOG };

    // The viewer opens no socket, so nothing ever arrives here.
    void OnSocketReceive() override {}

    // The window's state as it stands, read-only.

    // The description as the window shows it.
    const CString& InfoText() const { return m_strText; }

    // Reads the category's name from its block and shows its description; an unreadable
    // block is said in a box and leaves the text empty.
    void ShowGroupInfoText();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_strText;

    // The block's handle, kept while the program runs.
    HANDLE m_hNameBlock = nullptr;
};
