// The screen a program's windows live on. Several members may share one display, each
// with his part of it as his screen (VORNASIL_SCREEN="x,y,width,height", a rectangle of
// the toolkit's desktop): everything the layer reports or takes in screen coordinates is
// then relative to that rectangle's corner, and its size is the screen's size. Unset or
// malformed, the screen is the primary one, as on a desktop of one's own. Internal to the
// layer.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The screen's rectangle in the toolkit's desktop coordinates.
QRect ScreenRect();
// A point in screen coordinates, as programs see them, in the toolkit's desktop ones.
QPoint ScreenToDesktop(QPoint p);
// A point of the toolkit's desktop in screen coordinates, as programs see them.
QPoint DesktopToScreen(QPoint p);
// True when the screen was given as a part of the desktop.
bool ScreenGiven();
// Before a dialog of no window is shown: on a given screen it opens in its middle, where
// the toolkit would put it in the middle of the whole desktop; otherwise the toolkit
// places it as it always has.
void CentreOnScreen(QWidget* dialog);

} // namespace platform
