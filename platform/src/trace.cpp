// The desktop-event trace.
#include "trace.h"

#include "json.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform::trace {

namespace {
const char* TraceFile()
{
    // The environment is read on every call, so setting or clearing the variable while running
    // takes effect at the next event. An empty value counts as unset.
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
    return json::Quote(s);
}

namespace {
void WriteLine(const char* event, const Field* begin, const Field* end)
{
    const char* file = TraceFile();
    if (!file)
        return;
    // The process id lets lines written to one shared file by several processes be told apart.
    std::string line = "{\"event\":" + JsonString(event) + ",\"pid\":" + std::to_string(getpid());
    for (const Field* it = begin; it != end; ++it) {
        const Field& f = *it;
        line += ",";
        line += JsonString(f.first);
        line += ":";
        // Each field becomes a JSON string, integer or boolean according to which alternative the
        // variant holds, and fields keep the order they were given in.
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
} // namespace

void Write(const char* event, std::initializer_list<Field> fields)
{
    WriteLine(event, fields.begin(), fields.end());
}

void Write(const char* event, const std::vector<Field>& fields)
{
    WriteLine(event, fields.data(), fields.data() + fields.size());
}

} // namespace platform::trace
