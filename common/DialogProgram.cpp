#include "DialogProgram.h"

#include "afxctrl.h"
#include "afxfile.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxsock.h"

BOOL StartDialogProgram(CString& programFolder, UINT socketsFailed)
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(socketsFailed);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    programFolder = AfxGetProgramFolder();
    return TRUE;
}

void SetClientSize(CWnd& wnd, int cx, int cy)
{
    CRect window, client;
    wnd.GetWindowRect(&window);
    wnd.GetClientRect(&client);
    wnd.SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + cx, window.Height() - client.Height() + cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddAboutItemAndIcon(CWnd& wnd, UINT aboutText, HICON icon)
{
    CMenu* pSysMenu = wnd.GetSystemMenu(FALSE);
    if (pSysMenu) {
        CString strAboutMenu;
        strAboutMenu.LoadString(aboutText);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }
    wnd.SetIcon(icon, TRUE);
    wnd.SetIcon(icon, FALSE);
}

bool ShowAboutBoxFor(UINT nID, UINT aboutBox)
{
    if ((nID & 0xFFF0) != IDM_ABOUTBOX)
        return false;
    CDialog dlgAbout(aboutBox);
    dlgAbout.DoModal();
    return true;
}

void LimitEditTexts(CWnd& wnd, std::initializer_list<EditTextLimit> limits)
{
    for (const EditTextLimit& limit : limits)
        if (CEdit* edit = static_cast<CEdit*>(wnd.GetDlgItem(limit.id)))
            edit->SetLimitText(limit.bytes);
}
