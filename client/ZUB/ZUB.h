// The update shell's application object: it reads or makes setup.ini, runs the window
// once and ends when the window closes.
#pragma once

#include "afxwnd.h"

class CZUBApp : public CWinApp {
public:
    CZUBApp();

    // Starts the socket layer, takes the program folder, reads setup.ini (making it on the
    // first run) and runs the window modally; FALSE, which ends the program.
    BOOL InitInstance() override;
};

extern CZUBApp theApp;
