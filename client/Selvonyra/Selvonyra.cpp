// The profile update program's application object.
#include "Selvonyra.h"

#include "DialogProgram.h"
#include "SelvonyraDlg.h"

CSelvonyraApp theApp;

CSelvonyraApp::CSelvonyraApp() : CWinApp("Selvonyra") {}

BOOL CSelvonyraApp::InitInstance()
{
    return RunDialogProgram<CSelvonyraDlg>(*this, IDS_SOCKETS_FAILED);
}
