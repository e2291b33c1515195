// The quick card publisher's application object.
#include "Quillomert.h"

#include "QuillomertDlg.h"
#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxsock.h"

CQuillomertApp theApp;

CQuillomertApp::CQuillomertApp() : CWinApp("Quillomert") {}

BOOL CQuillomertApp::InitInstance()
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(IDS_SOCKETS_FAILED);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    g_strProgramFolder = AfxGetProgramFolder();

    CQuillomertDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
