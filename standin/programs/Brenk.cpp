// Stand-in for Brenk, a program outside the system: it records its start and what it was
// handed (its hand-over file ip.ini from the program folder) to the trace, and ends.
#include "ProgramStandin.h"
#include "afxwnd.h"

class CBrenkStandinApp : public CWinApp {
public:
    // Records the start and ends the program.
    BOOL InitInstance() override
    {
        standin::TraceStartWithFile("Brenk", "ip.ini");
        return FALSE;
    }
};

CBrenkStandinApp theApp;
