// The update shell's application object.
#include "ZUB.h"

#include "FolderUpdate.h"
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
    // A switch to a new version that was cut off left old files copied aside: they go
    // back before anything reads the folder, so the folder is one version, whole, and a
    // later switch never takes the copies for leftovers of its own.
    FolderUpdate::PutBackLeftovers(ProgramFolder());
    CString failure;
    if (!LoadSetupRecord(ProgramFolder() + kSetupFileName, g_setupRecord, failure)) {
        AfxMessageBox(failure);
        return FALSE;
    }
    return RunProgramWindow<CZUBDlg>(*this);
}
