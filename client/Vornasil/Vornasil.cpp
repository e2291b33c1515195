// The main client's application object.
#include "Vornasil.h"

#include "Globals.h"
#include "LoginDlg.h"
#include "OwnUser.h"
#include "VornasilDlg.h"
#include "afxmsgbox.h"

CVornasilApp theApp;

CVornasilApp::CVornasilApp() : CWinApp("Vornasil") {}

BOOL CVornasilApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    FixProgramFolder();
    if (!ReadLocalSettings(g_ownUser, ProgramFolder())) {
        AfxMessageBox("文件初始化文件无法读取！");
        return FALSE;
    }

    CLoginDlg* pLogin = new CLoginDlg(nullptr);
    INT_PTR nResponse = pLogin->DoModal();
    int nResult = pLogin->Result();
    delete pLogin;

    if (nResponse == IDOK && nResult == 1) {
        CVornasilDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
