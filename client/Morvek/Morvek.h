// The flash player's application object: it runs the window once and ends when the
// window closes.
#pragma once

#include "afxwnd.h"

class CMorvekApp : public CWinApp {
public:
    CMorvekApp();

    // Starts the socket layer, takes the program folder and runs the window modally;
    // FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CMorvekApp theApp;
