// The main client's application object.
#include "Vornasil.h"

#include <utility>

#include "Globals.h"
#include "LoginDlg.h"
#include "MemberSession.h"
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
    MemberSession session;
    if (!session.ReadLocalSettings(ProgramFolder())) {
        AfxMessageBox("文件初始化文件无法读取！");
        return FALSE;
    }

    CLoginDlg* pLogin = new CLoginDlg(session, nullptr);
    INT_PTR nResponse = pLogin->DoModal();
    int nResult = pLogin->Result();
    delete pLogin;

    if (nResponse == IDOK && nResult == 1) {
        CVornasilDlg dlg(std::move(session));
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    }
    return FALSE;
}
