// The chat window program's application object.
#include "Talk.h"

#include "DialogProgram.h"
#include "TalkDlg.h"

CTalkApp theApp;

CTalkApp::CTalkApp() : CWinApp("talk") {}

BOOL CTalkApp::InitInstance()
{
    return RunDialogProgram<CTalkDlg>(*this, IDS_SOCKETS_FAILED);
}
