// The drive socket of process-level tests.
namespace platform {
void StartDriveServer() {}
void StopDriveServer() {}
} // namespace platform
