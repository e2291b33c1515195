// CWinApp and the program's start-up.
#include "wndimpl.h"

#include <QApplication>

#include "afxloop.h"

namespace {
CWinApp* g_app = nullptr;
} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = lpszAppName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void AfxEnableControlContainer() {}

HINSTANCE AfxGetInstanceHandle()
{
    return nullptr;
}

HINSTANCE AfxGetResourceHandle()
{
    return nullptr;
}
