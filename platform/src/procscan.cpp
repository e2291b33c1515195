// Finding and ending processes, from /proc.
#include "afxprocscan.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

bool AllDigits(const char* s)
{
    if (!*s)
        return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9')
            return false;
    return true;
}

// What the file holds, or what could be read of it: a process that ends while it is read
// makes the read fail (the stream's own read turns that into an end, where reading
// through the buffer directly would throw).
std::string ReadProcFile(int pid, const char* name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    std::string text;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        text.append(buf, (size_t)in.gcount());
    return text;
}

} // namespace

int CurrentProcessId()
{
    return (int)getpid();
}

std::vector<int> ProcessesWithEnvironment(const std::string& name, const std::string& value)
{
    std::vector<int> found;
    const std::string wanted = name + "=" + value;
    DIR* dir = opendir("/proc");
    if (!dir)
        return found;
    int self = (int)getpid();
    while (dirent* e = readdir(dir)) {
        if (!AllDigits(e->d_name))
            continue;
        int pid = std::atoi(e->d_name);
        if (pid == self)
            continue;
        // The environment is a run of NUL-ended "name=value" texts.
        std::string env = ReadProcFile(pid, "environ");
        size_t start = 0;
        while (start < env.size()) {
            size_t end = env.find('\0', start);
            if (end == std::string::npos)
                end = env.size();
            if (env.compare(start, end - start, wanted) == 0 && end - start == wanted.size()) {
                found.push_back(pid);
                break;
            }
            start = end + 1;
        }
    }
    closedir(dir);
    return found;
}

bool KillProcess(int pid)
{
    return pid > 0 && ::kill((pid_t)pid, SIGKILL) == 0;
}

bool AskProcessToEnd(int pid)
{
    return pid > 0 && ::kill((pid_t)pid, SIGTERM) == 0;
}

bool ProcessAlive(int pid)
{
    if (pid <= 0 || (::kill((pid_t)pid, 0) != 0 && errno == ESRCH))
        return false;
    // "/proc/<pid>/stat" holds the state after the command name in brackets; Z is a
    // zombie, X a dead process.
    std::string stat = ReadProcFile(pid, "stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return false;
    char state = stat[close + 2];
    return state != 'Z' && state != 'X';
}

} // namespace platform
