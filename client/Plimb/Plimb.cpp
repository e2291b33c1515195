// The card centre's application object.
#include "Plimb.h"

#include "DialogProgram.h"
#include "PlimbDlg.h"

CPlimbApp theApp;

CPlimbApp::CPlimbApp() : CWinApp("Plimb") {}

BOOL CPlimbApp::InitInstance()
{
    return RunDialogProgram<CPlimbDlg>(*this, IDS_SOCKETS_FAILED);
}
