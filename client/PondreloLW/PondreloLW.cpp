// The new-message notifier's application object.
#include "PondreloLW.h"

#include "PondreloDlg.h"
#include "DialogProgram.h"

CPondreloApp theApp;

CPondreloApp::CPondreloApp() : CWinApp("PondreloLW") {}

BOOL CPondreloApp::InitInstance()
{
    // No sockets start here, because CPondreloDlg::CreateSocket calls AfxSocketInit itself only
    // when reporting the interval.
    return RunDialogProgramWithoutSockets<CPondreloDlg>(*this);
}
