// Moving the mouse pointer in tests as a person's hand does, with no button held: the
// desktop's own pointer goes to the point, and the toolkit delivers the move to the window
// under it (or to the window holding the mouse), with the enter and leave notices and
// whatever the windows do about it, before the call returns. Nothing is sent to a window
// directly, so only what a real pointer reaches is reached.
#pragma once

class CWnd;

namespace platform {

// The pointer to the point (x, y) of the window's client area. False when the window is
// not a live, visible window, or no window of the program lies under the point (the move
// then reached none).
bool MovePointer(CWnd* window, int x, int y);
// The pointer to the centre of the control (or window).
bool MovePointerTo(CWnd* control);
// The pointer off the control onto its parent window's own surface: the nearest point of
// the parent that no visible child window covers. False when the parent has no such point.
bool MovePointerAway(CWnd* control);
// True while the toolkit holds the pointer for a window of the program (on X a grab of
// the pointer for the whole display, which no other program's window then gets a click
// through).
bool ToolkitGrabsPointer();
// The program as if it had just started (justStarted; whether it may then take the
// keyboard is what its starter gave it) or had started long ago, with a press of the
// member's reaching it just now (memberJustActed) or none since: what decides whether its
// windows, and the programs it starts, may take the keyboard.
void RestartForegroundClock(bool justStarted, bool memberJustActed = false);
// True when the top-level window was shown asking the desktop to leave the keyboard
// where it is (the toolkit's offscreen platform activates every window shown anyway).
bool ShownWithoutTakingKeyboard(CWnd* window);

} // namespace platform
