// WM_QUIT and the loops it ends. Internal to the layer.
//
// A posted quit stays pending until the application's message loop takes it: every modal
// run, message box and pop-up menu running then is left, and one started while it is
// pending ends at once, as the nested loops of Windows re-post WM_QUIT and leave.
#pragma once

#include <functional>

class QAction;
class QDialog;
class QEventLoop;
class QMenu;
class QPoint;

namespace platform {

// True while a WM_QUIT waits for the application's message loop.
bool QuitPending();
// Takes the pending quit: its exit code (0 when none was pending).
int TakeQuit();
// True while a loop that a quit ends runs (the application's loop or a modal one).
bool QuitEndsALoop();

// Runs loop until it exits or a quit is posted; does not run it while a quit is pending.
void ExecUntilQuit(QEventLoop& loop);
// A modal box's exec, left (with -1) when a quit is posted; -1 at once while one is pending.
int ExecModalBox(QDialog* box);
// A pop-up menu's exec, closed when a quit is posted; null at once while one is pending.
QAction* ExecPopupMenu(QMenu* menu, const QPoint& at);

// The layer's hook for a program's end from outside (a signal): every top-level window
// hears WM_ENDSESSION, then the program quits (platform/src/endsession.cpp).
void StartEndSessionSignals();

// Files a program removes even when it must end at once from a signal handler, and the
// folders among them once emptied: a fixed table read without locks or allocation there. Add returns the entry, or -1 when the
// table is full or the path too long.
int AddRemovalAtOnce(const char* path);
void DropRemovalAtOnce(int entry);
// Removes every listed file, then every listed folder left empty; safe in a signal handler.
void RemoveAllAtOnce();

} // namespace platform
