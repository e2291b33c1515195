// The chat window program's application object: it runs one chat window and ends when
// the window closes.
#pragma once

#include "afxwnd.h"

class CTalkApp : public CWinApp {
public:
    CTalkApp();

    // Starts the sockets (or tells that they failed), takes the program folder and runs
    // the chat window modally; FALSE, which ends the program when the window has closed.
    BOOL InitInstance() override;
};

extern CTalkApp theApp;
