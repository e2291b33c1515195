// The three-step card wizard's application object.
#include "Dulcament.h"

#include "DulcamentDlg.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxsock.h"

CDulcamentApp theApp;

CDulcamentApp::CDulcamentApp() : CWinApp("Dulcament") {}

BOOL CDulcamentApp::InitInstance()
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(IDS_SOCKETS_FAILED);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();

    CDulcamentDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
