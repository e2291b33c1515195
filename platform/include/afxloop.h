// The event loop of the program's one user-interface thread.
#pragma once

#include <functional>

namespace platform {

// Makes sure the application object of the windowing toolkit exists (programs get it
// from their start-up, tests from their fixture).
void EnsureApplication();

// Deletes the toolkit's application object, once the program's windows are gone and
// before anything static is torn down. Engines with threads of their own stop with it in
// order (the browser behind the flash control); left running into the exit, their
// threads touch what the exit has already destroyed.
void EndApplication();

// Runs the event loop until done() holds or timeoutMs passes; true when done() held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);

// Runs the event loop for ms milliseconds.
void PumpEvents(int ms);

// Runs what is waiting in the event loop now (posted calls, timers due, deferred
// deletions of closed windows) and returns without waiting for more. For a caller at the
// top of the stack, between one piece of work and the next.
void FlushEvents();

// Calls fn once from the event loop, after the handler that is running now returns.
void PostCall(std::function<void()> fn);

} // namespace platform
