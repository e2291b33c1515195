// The screen a program's windows live on, for tests: set as the environment would set it
// (VORNASIL_SCREEN), and where a window stands on the toolkit's own desktop.
#pragma once

#include "afxtypes.h"

class CWnd;

namespace platform {

// The screen as if VORNASIL_SCREEN held value ("x,y,width,height" in the toolkit's
// desktop); null goes back to what the environment holds.
void SetTestScreen(const char* value);
// The window's client area in the toolkit's own desktop coordinates, whatever the screen;
// false when it is not a live window.
bool DesktopClientRect(CWnd* window, RECT& r);

} // namespace platform
