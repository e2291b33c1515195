// Services that run in every program beside its windows: the drive socket of tests.
#include "afxtypes.h"

namespace platform {

void StartDriveServer();
void StopDriveServer();

void StartProgramServices()
{
    StartDriveServer();
}

void StopProgramServices()
{
    StopDriveServer();
}

} // namespace platform
