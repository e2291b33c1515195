// Stand-in for the desktop's opener of web addresses (xdg-open), outside the system: it
// records each call's arguments to the trace and ends, so that tests see exactly what a
// program handed the desktop, and no browser starts.
#include <string>

#include "afxstr.h"
#include "afxtrace.h"

int main(int argc, char** argv)
{
    CString args;
    for (int i = 1; i < argc; i++)
        args += CString(AfxUtf8ToGbk(argv[i]).c_str()) + (i + 1 < argc ? "\n" : "");
    platform::TraceEvent("standin_program", {{"program", "xdg-open"},
                                             {"source", "arguments"},
                                             {"found", argc > 1 ? "yes" : "no"},
                                             {"count", CString(std::to_string(argc - 1).c_str())},
                                             {"text", args}});
    return 0;
}
