// Pictures of windows for people to look at: a window as it is drawn now, saved as a PNG
// file (test output kept for review; offscreen rendering works too).
#pragma once

class CWnd;

namespace platform {

// Renders the window with its children into the PNG file at path; false when the window
// does not exist or the file could not be written.
bool SaveWindowImage(CWnd* window, const char* path);

} // namespace platform
