// The local settings program's application object.
#include "Hoskandel.h"

#include "DialogProgram.h"
#include "HoskandelDlg.h"

CHoskandelApp theApp;

CHoskandelApp::CHoskandelApp() : CWinApp("Hoskandel") {}

BOOL CHoskandelApp::InitInstance()
{
    return RunDialogProgram<CHoskandelDlg>(*this, IDS_SOCKETS_FAILED);
}
