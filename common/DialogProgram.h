// How a small program of the system runs: its application object starts the socket
// layer, takes its program folder from its own path, runs its one window modally and ends
// when the window closes.
#pragma once

#include "afxdlg.h"
#include "afxstr.h"
#include "afxwnd.h"

// Starts the socket layer and takes the program folder. When the socket layer cannot
// start, the program's string socketsFailed is shown and FALSE returned: the program ends.
BOOL StartDialogProgram(CString& programFolder, UINT socketsFailed);

// The whole of such a program's InitInstance: FALSE in every case, so the program ends
// with its window.
template <class Dialog>
BOOL RunDialogProgram(CWinApp& app, CString& programFolder, UINT socketsFailed)
{
    if (!StartDialogProgram(programFolder, socketsFailed))
        return FALSE;
    Dialog dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    app.m_pMainWnd = nullptr;
    return FALSE;
}

// Gives a window the client area cx by cy, keeping its place.
void SetClientSize(CWnd& wnd, int cx, int cy);
