// The update shell's application object: it runs the window once and ends when the window
// closes.
#pragma once

#include "afxwnd.h"

class CZUBApp : public CWinApp {
public:
    CZUBApp();

    // Takes the program folder and runs the window modally (the window starts the socket
    // layer and reads setup.ini, making it on the first run); FALSE, which ends the program.
    BOOL InitInstance() override;
};

extern CZUBApp theApp;
