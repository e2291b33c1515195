// Named shared memory: blocks that programs of one member find by name.
//
// Every block is one page of AFX_SHM_BLOCK_SIZE (4096) bytes, whatever size the creator
// asks for (a request above that is refused), and every view shows the whole page: a
// program that copies into or out of a view must bound the copy by AFX_SHM_BLOCK_SIZE.
// Only blocks backed by no file are supported (hFile INVALID_HANDLE_VALUE).
//
// Names live in a scope: the environment variable VORNASIL_SCOPE, or the user id when it
// is not set, so that tests and members on one machine never see each other's blocks.
// Names are case-sensitive; any byte of a name may be used. Within a scope, a session's
// blocks lie in a folder of the member's alone whose name has a random part: the first
// program draws it and every program it starts inherits it (VORNASIL_BLOCK_FOLDER), so a
// program finds the blocks of the program that started it and of that one's starters, and
// no other user can make, read or write a block there first.
//
// Lifetime: the process that created a block removes its name when it closes its last
// handle to the block, or when it ends with handles still open. Views mapped elsewhere
// stay valid after that; opening the name again finds nothing. A block whose creator
// was killed outlives it until the name is created again (then it is reopened, and
// GetLastError says ERROR_ALREADY_EXISTS).
#pragma once

#include <string>
#include <vector>

#include "afxerr.h"
#include "afxtypes.h"

#define AFX_SHM_BLOCK_SIZE 4096

// Page protections for CreateFileMapping.
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04

// Access rights for OpenFileMapping and MapViewOfFile.
#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

// Creates the block called lpName, or opens it when it exists already (GetLastError then
// says ERROR_ALREADY_EXISTS, otherwise ERROR_SUCCESS). A null name makes a block no one
// else can open. Null on failure, and (ERROR_ACCESS_DENIED) for a block of that name that
// another user made or that others may read or write: it is not the member's to use.
HANDLE CreateFileMapping(HANDLE hFile, void* lpAttributes, DWORD flProtect, DWORD dwMaximumSizeHigh,
                         DWORD dwMaximumSizeLow, LPCSTR lpName);
// Opens an existing block with FILE_MAP_READ, FILE_MAP_WRITE or FILE_MAP_ALL_ACCESS;
// null (ERROR_FILE_NOT_FOUND) when there is none, and (ERROR_ACCESS_DENIED) for one that
// is not the member's own, as above.
HANDLE OpenFileMapping(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
// Maps the whole block; offsets must be 0 and the size 0 or at most AFX_SHM_BLOCK_SIZE.
// A write view of a handle opened for reading only is refused. Null on failure.
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, size_t dwNumberOfBytesToMap);
// Unmaps a view that MapViewOfFile returned.
BOOL UnmapViewOfFile(const void* lpBaseAddress);
// Closes a handle that CreateFileMapping or OpenFileMapping returned.
BOOL CloseHandle(HANDLE hObject);

namespace platform {
// The names of the blocks that exist now in a scope, of every session, and a folder of
// one left empty as its name followed by "/" (tests check that programs leave none).
std::vector<std::string> NamedBlocksInScope(const std::string& scope);
// Removes every block of a scope, with the sessions' folders (what a killed program left
// behind).
void RemoveNamedBlocksInScope(const std::string& scope);
// Removes the blocks of a scope that no process holds any more (what killed programs left).
void RemoveUnheldBlocksInScope(const std::string& scope);
// Draws the session's folder name when the environment names none for the scope; the
// layer's program start calls it, before any thread could read the environment.
void NameBlockFolder();
} // namespace platform
