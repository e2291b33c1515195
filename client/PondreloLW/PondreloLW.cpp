// The new-message notifier's application object.
#include "PondreloLW.h"

#include "PondreloDlg.h"
#include "afxfile.h"

CPondreloApp theApp;

CPondreloApp::CPondreloApp() : CWinApp("PondreloLW") {}

BOOL CPondreloApp::InitInstance()
{
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();

    CPondreloDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
