// The favourites card editor's application object.
#include "Tarvolta.h"

#include "DialogProgram.h"
#include "TarvoltaDlg.h"

CTarvoltaApp theApp;

CTarvoltaApp::CTarvoltaApp() : CWinApp("Tarvolta") {}

BOOL CTarvoltaApp::InitInstance()
{
    return RunDialogProgram<CTarvoltaDlg>(*this, IDS_SOCKETS_FAILED);
}
