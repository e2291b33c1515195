// Pictures of windows for people to look at: a window as it is drawn now, saved as a PNG
// file (test output kept for review; offscreen rendering works too).
#pragma once

#include <vector>

#include "afxtypes.h"

class CWnd;

namespace platform {

// Renders the window with its children into the PNG file at path; false when the window
// does not exist or the file could not be written.
bool SaveWindowImage(CWnd* window, const char* path);

// The pixels of a window as it is drawn now (with its children), row by row from the top
// left, each as RGB(); At answers 0 outside.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[(size_t)y * width + x] : 0;
    }
};
// Renders the window into out; false when the window does not exist. Afresh: every
// control is painted anew, none copies a picture it kept of an earlier paint.
bool GrabWindowPixels(CWnd* window, WindowPixels& out, bool afresh = false);

} // namespace platform
