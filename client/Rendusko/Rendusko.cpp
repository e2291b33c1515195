// The file receiver's application object.
#include "Rendusko.h"

#include "DialogProgram.h"
#include "RenduskoDlg.h"

// The single global application object, which the framework constructs before the program starts
// and uses to run it.
CRenduskoApp theApp;

CRenduskoApp::CRenduskoApp() : CWinApp("Rendusko") {}

BOOL CRenduskoApp::InitInstance()
{
    return RunDialogProgram<CRenduskoDlg>(*this, IDS_SOCKETS_FAILED);
}
