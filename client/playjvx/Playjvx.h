// A sound player: plays its one sound file from the program folder, to the end, and ends.
// It opens no window and no socket and reads no hand-over: the programs that want the
// sound heard simply start it.
#pragma once

#include "afxwnd.h"

class CPlayjvxApp : public CWinApp {
public:
    CPlayjvxApp();

    // Plays the sound and returns FALSE, so no message loop runs and the program ends.
    BOOL InitInstance() override;
};

extern CPlayjvxApp theApp;
