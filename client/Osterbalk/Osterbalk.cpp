// The day's account statement's application object.
#include "Osterbalk.h"

#include "DialogProgram.h"
#include "OsterbalkDlg.h"

COsterbalkApp theApp;

COsterbalkApp::COsterbalkApp() : CWinApp("Osterbalk") {}

BOOL COsterbalkApp::InitInstance()
{
    return RunDialogProgram<COsterbalkDlg>(*this, IDS_SOCKETS_FAILED);
}
