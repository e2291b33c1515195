// Turning the system's error numbers into the layer's error codes (layer-internal).
#pragma once

#include "afxtypes.h"

namespace platform {

// The error code that stands for the system error number err.
DWORD WinErrorFromErrno(int err);

// Sets the thread's last error from the current system error number.
void SetLastErrorFromErrno();

} // namespace platform
