// The message manager's application object.
#include "Trellowen.h"

#include "DialogProgram.h"
#include "TrellowenDlg.h"

CTrellowenApp theApp;

CTrellowenApp::CTrellowenApp() : CWinApp("Trellowen") {}

BOOL CTrellowenApp::InitInstance()
{
    // Starts sockets, naming IDS_SOCKETS_FAILED for their failure, then runs CTrellowenDlg.
    return RunDialogProgram<CTrellowenDlg>(*this, IDS_SOCKETS_FAILED);
}
