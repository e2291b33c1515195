// Services that run in every program beside its windows: the drive socket of tests, and
// the sockets that linger after a last send until the program ends.
#include "afxsockuser.h"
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
    EndLingeringSockets();
}

} // namespace platform
