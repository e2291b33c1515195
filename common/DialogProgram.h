// How a small program of the system runs: its application object starts the socket
// layer, takes its program folder from its own path, runs its one window modally and ends
// when the window closes. And what every such window does alike as it starts: the about
// item and the icon, its client size, the limits of its edits, the about box.
#pragma once

#include <initializer_list>

#include "afxdlg.h"
#include "afxres.h"
#include "afxstr.h"
#include "afxwnd.h"

// Starts the socket layer and takes the program folder (ProgramFolder.h). When the socket
// layer cannot start, the program's string socketsFailed is shown and FALSE returned: the
// program ends.
BOOL StartDialogProgram(UINT socketsFailed);

// The start of a program whose window starts the socket layer itself, when it first
// needs it: takes the program folder only.
void StartDialogProgramWithoutSockets();

// Runs a program's one window modally as the program's main window; FALSE, so the
// program ends with its window.
template <class Dialog>
BOOL RunProgramWindow(CWinApp& app)
{
    Dialog dlg;
    app.m_pMainWnd = &dlg;
    dlg.DoModal();
    app.m_pMainWnd = nullptr;
    return FALSE;
}

// The whole of such a program's InitInstance: FALSE in every case, so the program ends
// with its window.
template <class Dialog>
BOOL RunDialogProgram(CWinApp& app, UINT socketsFailed)
{
    if (!StartDialogProgram(socketsFailed))
        return FALSE;
    return RunProgramWindow<Dialog>(app);
}

// The same for a program whose window starts the socket layer itself.
template <class Dialog>
BOOL RunDialogProgramWithoutSockets(CWinApp& app)
{
    StartDialogProgramWithoutSockets();
    return RunProgramWindow<Dialog>(app);
}

// Gives a window the client area cx by cy, keeping its place.
void SetClientSize(CWnd& wnd, int cx, int cy);

// The start of a program window: appends the about item (the program's string aboutText,
// behind a separator) to the window's system menu when the string is there, and gives the
// window its icon, large and small.
void AddAboutItemAndIcon(CWnd& wnd, UINT aboutText, HICON icon);

// A system command: when nID is the about item, shows the program's about box (template
// aboutBox) and returns true; false for every other command, which the window passes on.
bool ShowAboutBoxFor(UINT nID, UINT aboutBox);

// An edit of a form and the bytes it takes from the member.
struct EditTextLimit {
    int id;
    int bytes;
};
// Keeps each edit of a window to its limit while the member types; an edit the window
// does not have is passed over.
void LimitEditTexts(CWnd& wnd, std::initializer_list<EditTextLimit> limits);

// The about box every program carries: its icon, its name and version, the copyright line
// and OK, in the program's own resource ids. caption and version are kept as given, so
// they must live as long as the program (string literals).
platform::DialogResource AboutBoxResource(UINT dialogId, UINT versionId, UINT iconId, const char* caption,
                                          const char* version);
