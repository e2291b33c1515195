// The update shell's application object.
#include "ZUB.h"

#include "DialogProgram.h"
#include "ZUBDlg.h"

CZUBApp theApp;

CZUBApp::CZUBApp() : CWinApp("ZUB") {}

BOOL CZUBApp::InitInstance()
{
    // The socket layer starts only when the window opens its socket, and the window reads
    // the program folder only once that socket holds its port.
    return RunDialogProgramWithoutSockets<CZUBDlg>(*this);
}
