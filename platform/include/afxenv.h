// The process's environment, as the Windows calls have it.
#pragma once

#include "afxtypes.h"

// Sets the variable for this process and the programs it starts from now on; a null
// value removes it. FALSE when the name is empty or holds '='.
BOOL SetEnvironmentVariable(LPCTSTR lpName, LPCTSTR lpValue);
// Copies the variable's value and its terminating zero into lpBuffer when it fits; the
// value's length without the zero, or the size needed with it when it does not fit, or 0
// when the variable is not set.
DWORD GetEnvironmentVariable(LPCTSTR lpName, LPTSTR lpBuffer, DWORD nSize);
