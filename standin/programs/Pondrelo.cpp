// Stand-in for Pondrelo, a program outside the system: it records its start and what it was
// handed (the shared-memory block "Pondrelo") to the trace, and ends.
#include "ProgramStandin.h"
#include "afxwnd.h"

class CPondreloStandinApp : public CWinApp {
public:
    // Records the start and ends the program.
    BOOL InitInstance() override
    {
        standin::TraceStartWithBlock("Pondrelo", "Pondrelo");
        return FALSE;
    }
};

CPondreloStandinApp theApp;
