// The flash player's application object.
#include "Morvek.h"

#include "DialogProgram.h"
#include "MorvekDlg.h"

// The single application object, which the framework picks up as the program starts.
CMorvekApp theApp;

CMorvekApp::CMorvekApp() : CWinApp("Morvek") {}

BOOL CMorvekApp::InitInstance()
{
    return RunDialogProgram<CMorvekDlg>(*this, IDS_SOCKETS_FAILED);
}
