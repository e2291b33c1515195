// The entry point of every program: makes the application, runs the application
// object's InitInstance and ends the process when it returns.
#include "afxwnd.h"
#include "afxloop.h"

namespace platform {
void StartProgramServices();
void StopProgramServices();
} // namespace platform

int main()
{
    platform::EnsureApplication();
    platform::StartProgramServices();
    CWinApp* app = AfxGetApp();
    int code = 0;
    if (app) {
        if (app->InitInstance())
            code = app->ExitInstance();
        else
            code = app->ExitInstance();
    }
    platform::StopProgramServices();
    return code;
}
