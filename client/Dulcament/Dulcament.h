// The three-step card wizard's application object: it runs the wizard's window and ends
// when the window closes.
#pragma once

#include "afxwnd.h"

class CDulcamentApp : public CWinApp {
public:
    CDulcamentApp();

    // Starts the sockets (or tells that they failed), takes the program folder and runs
    // the wizard modally; FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CDulcamentApp theApp;
