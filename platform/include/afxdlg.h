// CDialog: windows built from dialog templates, modal or modeless, and the data
// exchange between their controls and members.
#pragma once

#include "afxwnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the EndDialog code, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless, as a child when its template says so.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal run with nResult (or destroys a modeless dialog's window... as Windows
    // does, a modeless dialog is only hidden).
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Moves the focus to the next or previous tab stop.
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCommandOK() { OnOK(); }
    afx_msg void OnCommandCancel() { OnCancel(); }

private:
    friend struct DialogAccess;
    int m_nModalResult = -1;
    bool m_bInModal = false;
    bool m_bEnded = false;
    void* m_pLoop = nullptr;
};

// Builds the dialog's window and controls from its template and runs WM_CREATE and
// WM_INITDIALOG; false when the template is missing or OnCreate refused.
namespace platform {
bool CreateDialogWindow(CDialog* dlg, UINT templateId, CWnd* parent);
// Pixels of a template's dialog units for its font, as Windows computes them.
void DialogUnitsToPixels(const char* font, int pointSize, int& x, int& y);
} // namespace platform

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    // Ends the exchange as failed (UpdateData returns FALSE) after focusing the control.
    [[noreturn]] void Fail();
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// A text longer than nChars bytes is refused with a message box and the exchange fails.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
