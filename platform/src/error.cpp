// The thread's last-error code.
#include "afxerr.h"

#include <cerrno>

#include "oserror.h"

namespace {
// Each thread keeps its own code, so a failure recorded on one thread never shows in another's
// GetLastError.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

namespace platform {

DWORD WinErrorFromErrno(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    // The non-blocking flock calls fail with EWOULDBLOCK when another open holds the lock, so this
    // reads as a sharing violation.
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT: return ERROR_HANDLE_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    // Any errno not listed above falls to access denied.
    default: return ERROR_ACCESS_DENIED;
    }
}

void SetLastErrorFromErrno()
{
    // Reads errno as it stands now, so it must run straight after the failing call, before
    // anything else can change errno.
    SetLastError(WinErrorFromErrno(errno));
}

} // namespace platform
