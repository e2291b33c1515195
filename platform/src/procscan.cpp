// Finding and ending processes, from /proc.
#include "afxprocscan.h"

#include "winpath.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <limits.h>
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

// The folder (with its '/') and the file name of the program file the process runs: the
// system marks a file removed or renamed over while it runs with " (deleted)". False when
// the process has gone or is not ours to look at.
bool ProgramFileOf(int pid, std::string& folder, std::string& name)
{
    char buf[PATH_MAX];
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0)
        return false;
    std::string path(buf, (size_t)n);
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return false;
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
    return true;
}

// The folder and the file name of a program named as the shell starts one.
void SplitProgram(const std::string& program, std::string& folder, std::string& stem)
{
    std::string path = SystemText(SlashPath(program));
    size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    stem = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stem.size() > 4 && EqualNoCase(stem.substr(stem.size() - 4), ".exe"))
        stem.resize(stem.size() - 4);
}

bool Runs(int pid, const std::string& folder, const std::string& stem)
{
    std::string runFolder, runName;
    return ProgramFileOf(pid, runFolder, runName) && runFolder == folder && EqualNoCase(runName, stem);
}

// Every process of the machine but this one.
std::vector<int> OtherProcesses()
{
    std::vector<int> pids;
    DIR* dir = opendir("/proc");
    if (!dir)
        return pids;
    const int self = (int)getpid();
    while (dirent* e = readdir(dir)) {
        if (!AllDigits(e->d_name))
            continue;
        int pid = std::atoi(e->d_name);
        if (pid != self)
            pids.push_back(pid);
    }
    closedir(dir);
    return pids;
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
    for (int pid : OtherProcesses()) {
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

bool ProcessRunsProgram(int pid, const std::string& program)
{
    std::string folder, stem;
    SplitProgram(program, folder, stem);
    return pid > 0 && ProcessAlive(pid) && Runs(pid, folder, stem);
}

std::vector<int> ProcessesRunningProgram(const std::string& program)
{
    std::vector<int> found;
    std::string folder, stem;
    SplitProgram(program, folder, stem);
    for (int pid : OtherProcesses())
        if (Runs(pid, folder, stem) && ProcessAlive(pid))
            found.push_back(pid);
    return found;
}

} // namespace platform
