// The card centre's application object: it runs the centre's window and ends when the
// window closes.
#pragma once

#include "afxwnd.h"

class CPlimbApp : public CWinApp {
public:
    CPlimbApp();

    // Starts the sockets (or tells that they failed), takes the program folder and runs
    // the window modally; FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CPlimbApp theApp;
