#include "DialogProgram.h"

#include "afxfile.h"
#include "afxmsgbox.h"
#include "afxsock.h"

BOOL StartDialogProgram(CString& programFolder, UINT socketsFailed)
{
    if (!AfxSocketInit()) {
        CString text;
        text.LoadString(socketsFailed);
        AfxMessageBox(text);
        return FALSE;
    }
    AfxEnableControlContainer();
    programFolder = AfxGetProgramFolder();
    return TRUE;
}

void SetClientSize(CWnd& wnd, int cx, int cy)
{
    CRect window, client;
    wnd.GetWindowRect(&window);
    wnd.GetClientRect(&client);
    wnd.SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + cx, window.Height() - client.Height() + cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
