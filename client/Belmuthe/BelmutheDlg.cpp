// The group description viewer's window.
#include "BelmutheDlg.h"

#include "DialogProgram.h"
#include "GroupInfoTexts.h"
#include "HandOverMapping.h"
#include "afxmsgbox.h"

CBelmutheDlg::CBelmutheDlg(CWnd* pParent) : CProgramDialog(IDD, pParent, IDR_MAINFRAME, IDD_ABOUTBOX) {}

// The handle is closed only if one was stored, so a window that never got one closes nothing.
CBelmutheDlg::~CBelmutheDlg()
{
    if (m_hNameBlock)
        CloseHandle(m_hNameBlock);
}

void CBelmutheDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GROUP_TEXT, m_strText);
}

BOOL CBelmutheDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddAboutItemAndIcon(*this, IDS_ABOUTBOX, m_hIcon);
    SetWindowPos((const CWnd*)HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Runs after the base set-up, so the edit exists when UpdateData pushes the text into it.
    ShowGroupInfoText();
    return TRUE;
}

void CBelmutheDlg::ShowGroupInfoText()
{
    CString name;
    HandOverResult result = ReadHandOverMapping(kGroupNameBlock, name, m_hNameBlock);
    // Any result but Done shows that failure's text and leaves m_strText empty, as a name with no
    // description also does.
    if (result != HandOverResult::Done) {
        AfxMessageBox(HandOverFailureText(result));
        return;
    }
    m_strText = GroupInfoText(name);
    UpdateData(FALSE);
}
