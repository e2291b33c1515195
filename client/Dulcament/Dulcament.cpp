// The three-step card wizard's application object.
#include "Dulcament.h"

#include "DulcamentDlg.h"
#include "DialogProgram.h"

CDulcamentApp theApp;

CDulcamentApp::CDulcamentApp() : CWinApp("Dulcament") {}

BOOL CDulcamentApp::InitInstance()
{
    return RunDialogProgram<CDulcamentDlg>(*this, IDS_SOCKETS_FAILED);
}
