// The quick card publisher's application object.
#include "Quillomert.h"

#include "QuillomertDlg.h"
#include "DialogProgram.h"

CQuillomertApp theApp;

CQuillomertApp::CQuillomertApp() : CWinApp("Quillomert") {}

BOOL CQuillomertApp::InitInstance()
{
    return RunDialogProgram<CQuillomertDlg>(*this, IDS_SOCKETS_FAILED);
}
