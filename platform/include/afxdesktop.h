// What a program may learn of the desktop's other windows.
#pragma once

#include <vector>

#include "afxtypes.h"

// The window rectangles (screen coordinates, frames included) of the modal boxes and
// dialogs shown on the desktop now, this program's and every other's, as the window
// manager lists them: a window that comes unasked can keep clear of a box the member is
// answering. Empty where no window manager lists windows (offscreen).
std::vector<RECT> GetOpenModalBoxRects();
