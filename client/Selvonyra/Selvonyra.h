// The profile update program's application object: it runs the window once and ends when
// the window closes.
#pragma once

#include "afxwnd.h"

class CSelvonyraApp : public CWinApp {
public:
    CSelvonyraApp();

    // Starts the socket layer, takes the program folder and runs the window modally;
    // FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CSelvonyraApp theApp;
