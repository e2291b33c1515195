// The chat window program's application object.
#include "Talk.h"

#include "TalkDlg.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxsock.h"

CTalkApp theApp;

CTalkApp::CTalkApp() : CWinApp("talk") {}

BOOL CTalkApp::InitInstance()
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(IDS_SOCKETS_FAILED);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();

    CTalkDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
