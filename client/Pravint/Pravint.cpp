// The news-card wizard program's application object.
#include "Pravint.h"

#include "PravintDlg.h"
#include "DialogProgram.h"

CPravintApp theApp;

CPravintApp::CPravintApp() : CWinApp("Pravint") {}

BOOL CPravintApp::InitInstance()
{
    return RunDialogProgramWithoutSockets<CPravintDlg>(*this);
}
