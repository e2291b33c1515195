// The group description viewer's application object: it runs the window once and ends
// when the window closes.
#pragma once

#include "afxwnd.h"

class CBelmutheApp : public CWinApp {
public:
    CBelmutheApp();

    // Starts the socket layer (the program's one check that the machine can talk) and
    // takes the program folder, which the viewer does not read; runs the window modally;
    // FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CBelmutheApp theApp;
