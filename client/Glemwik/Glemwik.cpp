// The leave-a-message program's application object.
#include "Glemwik.h"

#include "DialogProgram.h"
#include "GlemwikDlg.h"

CGlemwikApp theApp;

CGlemwikApp::CGlemwikApp() : CWinApp("Glemwik") {}

BOOL CGlemwikApp::InitInstance()
{
    // Runs the window modally and returns what that run returns; IDS_SOCKETS_FAILED is the
    // socket-failure string.
    return RunDialogProgram<CGlemwikDlg>(*this, IDS_SOCKETS_FAILED);
}
