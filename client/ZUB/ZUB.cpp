// The update shell's application object.
#include "ZUB.h"

#include "SetupRecord.h"
#include "ZUBDlg.h"
#include "afxctrl.h"
#include "afxfile.h"
#include "afxmsgbox.h"

CZUBApp theApp;

CZUBApp::CZUBApp() : CWinApp("ZUB") {}

BOOL CZUBApp::InitInstance()
{
    // The socket layer starts only when the window opens its socket.
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();
    CString failure;
    if (!LoadSetupRecord(g_strProgramFolder + kSetupFileName, g_setupRecord, failure)) {
        AfxMessageBox(failure);
        return FALSE;
    }
    CZUBDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
