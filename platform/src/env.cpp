// The process's environment.
#include "afxenv.h"

#include <cstdlib>
#include <cstring>

BOOL SetEnvironmentVariable(LPCTSTR lpName, LPCTSTR lpValue)
{
    // A null or empty name, or one holding '=', fails with FALSE and leaves the environment as it
    // was.
    if (!lpName || !*lpName || std::strchr(lpName, '='))
        return FALSE;
    // A null value removes the variable; otherwise any existing value is overwritten.
    int r = lpValue ? ::setenv(lpName, lpValue, 1) : ::unsetenv(lpName);
    return r == 0;
}

DWORD GetEnvironmentVariable(LPCTSTR lpName, LPTSTR lpBuffer, DWORD nSize)
{
    const char* v = lpName ? std::getenv(lpName) : nullptr;
    if (!v)
        return 0;
    DWORD len = (DWORD)std::strlen(v);
    // Too small: the size needed with the terminator, "abc" in 3 bytes gives 4; copied: the length
    // without it, 3.
    if (!lpBuffer || nSize < len + 1)
        return len + 1;
    std::memcpy(lpBuffer, v, len + 1);
    return len;
}
