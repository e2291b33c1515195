// The find program's application object.
#include "Find.h"

#include "DialogProgram.h"
#include "FindDlg.h"

CFindApp theApp;

CFindApp::CFindApp() : CWinApp("Find") {}

BOOL CFindApp::InitInstance()
{
    // The window reads no file; the folder is taken only because every program's start
    // takes it.
    return RunDialogProgram<CFindDlg>(*this, IDS_SOCKETS_FAILED);
}
