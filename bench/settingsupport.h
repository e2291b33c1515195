// The settings the benchmarks' layer programs take from their environment.
#pragma once

#include "afxenv.h"
#include "afxstr.h"

#include <cstdlib>

namespace bench {

// The environment variable's text; empty when it is not set.
inline CString Setting(const char* name)
{
    char text[1024];
    DWORD n = GetEnvironmentVariable(name, text, sizeof text);
    return n == 0 || n >= sizeof text ? CString() : CString(text);
}

// "address:port" of an environment variable; false when it is not set.
inline bool AddressSetting(const char* name, CString& address, UINT& port)
{
    CString value = Setting(name);
    int colon = value.Find(':');
    if (colon < 0)
        return false;
    address = value.Left(colon);
    port = (UINT)std::atoi(value.Mid(colon + 1));
    return true;
}

} // namespace bench
