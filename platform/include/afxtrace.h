// The desktop-event trace (VORNASIL_TRACE) for programs: one JSON line per event, with
// the event name, the process id and the fields given.
#pragma once

#include <initializer_list>
#include <utility>

#include "afxstr.h"

namespace platform {

// Appends {"event":event,"pid":..., name:value...} to the trace when one is named; the
// values are GBK text and are written as UTF-8.
void TraceEvent(const char* event, std::initializer_list<std::pair<const char*, CString>> fields);

} // namespace platform
