// The quick card publisher's application object: it runs the publisher's one window and
// ends when the window closes.
#pragma once

#include "afxwnd.h"

class CQuillomertApp : public CWinApp {
public:
    CQuillomertApp();

    // Starts the sockets (or tells that they failed), takes the program folder and runs
    // the publisher's window modally; FALSE, which ends the program when it has closed.
    BOOL InitInstance() override;
};

extern CQuillomertApp theApp;
