// Path handling shared by the file, shell and shared-memory sources (layer-internal).
#pragma once

#include <string>

namespace platform {

// The path to hand to the system for a path written by a program: as written, unless it
// names nothing and holds '\' separators, which then become '/'. A '\' that is the
// second byte of a GBK character is not a separator. Programs write GBK, the file system
// names files in UTF-8: characters beyond ASCII are converted.
std::string NativePath(const char* path);

// A program's text (GBK) as the system writes it (UTF-8), and a name or path the system
// gave back as a program reads it. ASCII is the same either way.
std::string SystemText(const std::string& gbk);
std::string ProgramText(const std::string& native);

// The path with every separator '\' turned into '/', GBK characters left alone.
std::string SlashPath(const std::string& path);

// ASCII letters compared without case; other bytes as they are.
bool EqualNoCase(const std::string& a, const std::string& b);

// Opens path with the system open flags oflags and takes a non-blocking whole-file lock:
// exclusive or shared. The descriptor, or -1 with errno set (EWOULDBLOCK for a file
// that another open excludes). Directories are refused with EISDIR.
int OpenLocked(const std::string& path, int oflags, bool exclusive);

} // namespace platform
