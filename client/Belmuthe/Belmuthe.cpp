// The group description viewer's application object.
#include "Belmuthe.h"

#include "BelmutheDlg.h"
#include "DialogProgram.h"

CBelmutheApp theApp;

CBelmutheApp::CBelmutheApp() : CWinApp("Belmuthe") {}

BOOL CBelmutheApp::InitInstance()
{
    return RunDialogProgram<CBelmutheDlg>(*this, IDS_SOCKETS_FAILED);
}
