// The group description viewer's application object.
#include "Belmuthe.h"

#include "BelmutheDlg.h"
#include "afxmsgbox.h"
#include "afxsock.h"

CBelmutheApp theApp;

CBelmutheApp::CBelmutheApp() : CWinApp("Belmuthe") {}

BOOL CBelmutheApp::InitInstance()
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(IDS_SOCKETS_FAILED);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    CBelmutheDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
