// The day's account statement's application object: it runs the window once and ends
// when the window closes.
#pragma once

#include "afxwnd.h"

class COsterbalkApp : public CWinApp {
public:
    COsterbalkApp();

    // Starts the socket layer, takes the program folder and runs the window modally;
    // FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern COsterbalkApp theApp;
