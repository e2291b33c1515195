// The update shell's application object.
#include "ZUB.h"

#include "SetupRecord.h"
#include "ZUBDlg.h"
#include "DialogProgram.h"
#include "afxmsgbox.h"

CZUBApp theApp;

CZUBApp::CZUBApp() : CWinApp("ZUB") {}

BOOL CZUBApp::InitInstance()
{
    // The socket layer starts only when the window opens its socket.
    StartDialogProgramWithoutSockets();
    CString failure;
    if (!LoadSetupRecord(ProgramFolder() + kSetupFileName, g_setupRecord, failure)) {
        AfxMessageBox(failure);
        return FALSE;
    }
    return RunProgramWindow<CZUBDlg>(*this);
}
