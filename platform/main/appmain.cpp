// The entry point of every program, as WinMain runs an application: makes the toolkit's
// application, runs the application object's InitInstance and then, when that returned
// TRUE, its message loop (Run) until WM_QUIT. A program whose InitInstance returns FALSE
// ends there, after its ExitInstance. The toolkit's application object goes before main
// returns.
#include "afxwnd.h"
#include "afxloop.h"

namespace platform {
void StartProgramServices();
void StopProgramServices();
void StartEndSessionSignals();
void NameBlockFolder();
} // namespace platform

int main()
{
    // Before any thread of the toolkit's: the programs this one starts share its blocks.
    platform::NameBlockFolder();
    platform::EnsureApplication();
    platform::StartProgramServices();
    platform::StartEndSessionSignals();
    CWinApp* app = AfxGetApp();
    int code = 0;
    if (app)
        code = app->InitInstance() ? app->Run() : app->ExitInstance();
    platform::StopProgramServices();
    platform::EndApplication();
    return code;
}
