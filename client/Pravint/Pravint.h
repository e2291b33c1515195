// The news-card wizard program's application object: it runs the wizard once and ends
// when the wizard closes.
#pragma once

#include "afxwnd.h"

class CPravintApp : public CWinApp {
public:
    CPravintApp();

    // Takes the program folder and runs the wizard modally; FALSE, which ends the
    // program when the wizard has closed. The wizard starts the sockets itself.
    BOOL InitInstance() override;
};

extern CPravintApp theApp;
