// CWinApp and the program's start-up.
#include "wndimpl.h"

#include <QApplication>
#include <QEventLoop>

#include "afxloop.h"
#include "quitimpl.h"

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
    // With the application gone no loop of its own will take a quit still waiting.
    platform::TakeQuit();
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    platform::EnsureApplication();
    QEventLoop loop;
    platform::ExecUntilQuit(loop);
    m_nQuitCode = platform::TakeQuit();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return m_nQuitCode;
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
