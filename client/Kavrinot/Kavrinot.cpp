// The file sender's application object.
#include "Kavrinot.h"

#include "DialogProgram.h"
#include "KavrinotDlg.h"

CKavrinotApp theApp;

CKavrinotApp::CKavrinotApp() : CWinApp("Kavrinot") {}

BOOL CKavrinotApp::InitInstance()
{
    // Passes the window type and the socket-failure string id to the shared dialog runner, and
    // returns its result.
    return RunDialogProgram<CKavrinotDlg>(*this, IDS_SOCKETS_FAILED);
}
