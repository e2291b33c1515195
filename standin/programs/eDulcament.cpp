// Stand-in for eDulcament, a program outside the system: it records its start and what it was
// handed (nothing: its caller hands it nothing it reads) to the trace, and ends.
#include "ProgramStandin.h"
#include "afxwnd.h"

class CeDulcamentStandinApp : public CWinApp {
public:
    // Records the start and ends the program.
    BOOL InitInstance() override
    {
        standin::TraceStart("eDulcament");
        return FALSE;
    }
};

CeDulcamentStandinApp theApp;
