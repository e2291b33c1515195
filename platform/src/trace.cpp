// The desktop-event trace.
#include "trace.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform::trace {

namespace {
const char* TraceFile()
{
    const char* f = std::getenv("VORNASIL_TRACE");
    return f && *f ? f : nullptr;
}
} // namespace

bool Enabled()
{
    return TraceFile() != nullptr;
}

std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
    }
    return out + "\"";
}

void Write(const char* event, std::initializer_list<Field> fields)
{
    const char* file = TraceFile();
    if (!file)
        return;
    std::string line = "{\"event\":" + JsonString(event) + ",\"pid\":" + std::to_string(getpid());
    for (const Field& f : fields) {
        line += ",";
        line += JsonString(f.first);
        line += ":";
        if (auto s = std::get_if<std::string>(&f.second))
            line += JsonString(*s);
        else if (auto n = std::get_if<long long>(&f.second))
            line += std::to_string(*n);
        else
            line += std::get<bool>(f.second) ? "true" : "false";
    }
    line += "}\n";
    // One write per line with O_APPEND, so lines of several processes never interleave.
    int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t r = ::write(fd, line.data(), line.size());
    (void)r;
    close(fd);
}

} // namespace platform::trace
