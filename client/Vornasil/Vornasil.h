// The main client's application object: start-up signs the member in and runs the
// resident main window.
#pragma once

#include "afxwnd.h"

class CVornasilApp : public CWinApp {
public:
    CVornasilApp();

    // Fixes the program folder, reads the local settings, runs the sign-in window and,
    // when the member may enter, the main window; FALSE on every path, which ends the
    // program.
    BOOL InitInstance() override;
};

extern CVornasilApp theApp;
