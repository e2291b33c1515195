// Path handling shared by the file, shell and shared-memory sources (layer-internal).
#pragma once

#include <string>

namespace platform {

// The path to hand to the system for a path written by a program: as written, unless it
// names nothing and holds '\' separators, which then become '/'. A '\' that is the
// second byte of a GBK character is not a separator.
std::string NativePath(const char* path);

// The path with every separator '\' turned into '/', GBK characters left alone.
std::string SlashPath(const std::string& path);

// ASCII letters compared without case; other bytes as they are.
bool EqualNoCase(const std::string& a, const std::string& b);

// Opens path with the system open flags oflags and takes a non-blocking whole-file lock:
// exclusive or shared. The descriptor, or -1 with errno set (EWOULDBLOCK for a file
// that another open excludes). Directories are refused with EISDIR.
int OpenLocked(const std::string& path, int oflags, bool exclusive);

} // namespace platform
