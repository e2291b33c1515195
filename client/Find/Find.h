// The find program's application object: it runs the window once and ends when the
// window closes.
#pragma once

#include "afxwnd.h"

class CFindApp : public CWinApp {
public:
    CFindApp();

    // Starts the socket layer and runs the window modally; FALSE, which ends the program
    // when the window has closed.
    BOOL InitInstance() override;
};

extern CFindApp theApp;
