// The new-message notifier's application object: it shows the notice once and ends when
// the notice closes.
#pragma once

#include "afxwnd.h"

class CPondreloApp : public CWinApp {
public:
    CPondreloApp();

    // Takes the program folder and runs the notice modally; FALSE, which ends the program
    // when the notice has closed. The sockets start only when the notice reports its
    // interval on closing.
    BOOL InitInstance() override;
};

extern CPondreloApp theApp;
