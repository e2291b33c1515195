// Stand-in for Sarnite, a program outside the system: it records its start and what it was
// handed (the shared-memory block "sarnite") to the trace, and ends.
#include "ProgramStandin.h"
#include "afxwnd.h"

class CSarniteStandinApp : public CWinApp {
public:
    // Records the start and ends the program.
    BOOL InitInstance() override
    {
        standin::TraceStartWithBlock("Sarnite", "sarnite");
        return FALSE;
    }
};

CSarniteStandinApp theApp;
