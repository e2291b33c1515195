// The favourites card editor's application object: it runs the editor's one window and
// ends when the window closes.
#pragma once

#include "afxwnd.h"

class CTarvoltaApp : public CWinApp {
public:
    CTarvoltaApp();

    // Starts the sockets (or tells that they failed) and runs the editor's window
    // modally; FALSE, which ends the program when it has closed.
    BOOL InitInstance() override;
};

extern CTarvoltaApp theApp;
