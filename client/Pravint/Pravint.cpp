// The news-card wizard program's application object.
#include "Pravint.h"

#include "PravintDlg.h"
#include "afxfile.h"

CPravintApp theApp;

CPravintApp::CPravintApp() : CWinApp("Pravint") {}

BOOL CPravintApp::InitInstance()
{
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();

    CPravintDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
