// The trace's entry for programs.
#include "afxtrace.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "trace.h"

namespace platform {

void TraceEvent(const char* event, std::initializer_list<std::pair<const char*, CString>> fields)
{
    const char* file = std::getenv("VORNASIL_TRACE");
    if (!file || !*file)
        return;
    // The same line as the layer's own events: event, pid, then the fields.
    std::string line = "{\"event\":" + trace::JsonString(event) + ",\"pid\":" + std::to_string(getpid());
    for (const auto& f : fields)
        line += "," + trace::JsonString(f.first) + ":" + trace::JsonString(AfxGbkToUtf8(f.second));
    line += "}\n";
    // One write per line with O_APPEND, so lines of several processes never interleave.
    int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t r = ::write(fd, line.data(), line.size());
    (void)r;
    close(fd);
}

} // namespace platform
