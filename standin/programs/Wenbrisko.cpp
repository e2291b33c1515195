// Stand-in for Wenbrisko, a program outside the system: it records its start and what it was
// handed (the shared-memory block "vrm_card") to the trace, and ends.
#include "ProgramStandin.h"
#include "afxwnd.h"

class CWenbriskoStandinApp : public CWinApp {
public:
    // Records the start and ends the program.
    BOOL InitInstance() override
    {
        standin::TraceStartWithBlock("Wenbrisko", "vrm_card");
        return FALSE;
    }
};

CWenbriskoStandinApp theApp;
