// ShellExecute: detached program starts and web addresses.
#include "afxshell.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "afxstr.h"
#include "spawnattr.h"
#include "testdesktop.h"
#include "trace.h"
#include "winpath.h"
#include "wndimpl.h"

extern char** environ;

namespace {

const HINSTANCE kStarted = (HINSTANCE)(INT_PTR)42;
// Started programs whose reaper thread could not be made.
std::mutex g_unreapedMutex;
std::vector<pid_t> g_unreaped;
// How long the desktop's opener of web addresses is given to fail.
constexpr int kOpenerWaitMs = 3000;

HINSTANCE Result(int code)
{
    return (HINSTANCE)(INT_PTR)code;
}

bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return s.size() >= n && platform::EqualNoCase(s.substr(0, n), prefix);
}

// True when the text begins with a URL scheme of two or more characters ("file:",
// "javascript:"); a single letter before ':' is a drive, not a scheme.
bool HasScheme(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (std::isalnum((unsigned char)s[i]) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
        ++i;
    return i >= 2 && i < s.size() && s[i] == ':' && std::isalpha((unsigned char)s[0]);
}

// Waits for a started program's end, so that none is left a zombie of ours: a program the
// member started lives as long as it likes, and this thread sleeps in the wait till then.
void ReapWhenEnded(pid_t pid)
{
    try {
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the program is reaped the next time one starts.
        std::lock_guard<std::mutex> lock(g_unreapedMutex);
        g_unreaped.push_back(pid);
    }
}

// Reaps the programs whose reaper could not be made and that have ended meanwhile.
void ReapLeftOvers()
{
    std::lock_guard<std::mutex> lock(g_unreapedMutex);
    g_unreaped.erase(std::remove_if(g_unreaped.begin(), g_unreaped.end(),
                                    [](pid_t pid) {
                                        pid_t done = waitpid(pid, nullptr, WNOHANG);
                                        return done == pid || (done < 0 && errno == ECHILD);
                                    }),
                     g_unreaped.end());
}

// With waitMs: 0 when the program still runs after that time or ended well within it,
// EAGAIN when it ended within it having failed (a status other than 0, or a signal).
// *ended says whether it was reaped here.
int WaitForEarlyFailure(pid_t pid, int waitMs, bool* ended)
{
    *ended = false;
    const struct timespec tick {0, 10 * 1000 * 1000};
    for (int waited = 0; waited < waitMs; waited += 10) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *ended = true;
            return !WIFEXITED(status) || WEXITSTATUS(status) != 0 ? EAGAIN : 0;
        }
        if (done < 0 && errno != EINTR) {
            *ended = errno == ECHILD;
            return 0;
        }
        nanosleep(&tick, nullptr);
    }
    return 0;
}

// Starts path detached from this process, in a session of its own, with input and output
// on /dev/null, no descriptor of ours, default signal handling and nothing blocked.
// Returns 0 once the program runs, else the error number of the failed start. The caller
// is held only until the program's exec is made (and, with waitMs, that long at most): the
// program is started straight from here (the system's spawn makes no copy of this
// process's memory and reports a failed exec at once), not through a process in between,
// which cost the member a process's start and end and two waits for the scheduler on
// every start; a thread of ours reaps the program when it ends.
int SpawnDetached(const std::string& path, const std::vector<std::string>& args, const std::string& dir,
                  int waitMs = 0, int* started = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program started may take the keyboard at its start only if the member's press
    // started it, not a timer or a datagram.
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; e++)
        if (std::strncmp(*e, "VORNASIL_FOREGROUND=", 20) != 0)
            envStore.push_back(*e);
    envStore.push_back(platform::MayGiveForeground() ? "VORNASIL_FOREGROUND=1" : "VORNASIL_FOREGROUND=0");
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The error output's file is opened here, so that one that cannot be opened leaves the
    // program's error output on /dev/null rather than failing the start; it is kept off
    // the descriptors 0 to 2 that the program's own take.
    int errFd = -1;
    const char* errPath = std::getenv("VORNASIL_CHILD_STDERR");
    if (errPath && *errPath) {
        errFd = open(errPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (errFd >= 0 && errFd < 3) {
            int moved = fcntl(errFd, F_DUPFD_CLOEXEC, 3);
            close(errFd);
            errFd = moved;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd >= 0 ? errFd : 0, 2);
    // Nothing of ours (sockets, locked files) may live on in the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    platform::InitCleanSpawnAttr(attr);

    short flags = 0;
    posix_spawnattr_getflags(&attr, &flags);
    posix_spawnattr_setflags(&attr, flags | POSIX_SPAWN_SETSID);

    ReapLeftOvers();
    pid_t pid = 0;
    int err = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.data());
    if (err == 0) {
        bool ended = false;
        if (waitMs > 0)
            err = WaitForEarlyFailure(pid, waitMs, &ended);
        if (!ended)
            ReapWhenEnded(pid);
    }
    if (started)
        *started = err == 0 ? (int)pid : 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (errFd >= 0)
        close(errFd);
    return err;
}

// The folder's file whose name equals stem: the exact name first, else the first name
// that differs only in the case of letters. Empty when there is none.
std::string FindProgramFile(const std::string& folder, const std::string& stem, bool* folderMissing)
{
    *folderMissing = false;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        *folderMissing = true;
        return std::string();
    }
    std::vector<std::string> matches;
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (platform::EqualNoCase(name, stem)) {
            struct stat st {};
            std::string full = folder + name;
            if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                matches.push_back(name);
        }
    }
    closedir(dir);
    if (matches.empty())
        return std::string();
    if (std::find(matches.begin(), matches.end(), stem) != matches.end())
        return stem;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::string FindInPath(const char* program)
{
    const char* pathEnv = std::getenv("PATH");
    std::string paths = pathEnv && *pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= paths.size()) {
        size_t end = paths.find(':', start);
        if (end == std::string::npos)
            end = paths.size();
        std::string dir = paths.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + program;
            struct stat st {};
            if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
                return full;
        }
        start = end + 1;
    }
    return std::string();
}

HINSTANCE OpenWebAddress(const std::string& address)
{
    size_t rest = StartsWithNoCase(address, "http://") ? 7 : StartsWithNoCase(address, "https://") ? 8 : 0;
    bool http = rest != 0;
    bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        unsigned char u = (unsigned char)c;
        return u < 0x20 || u == 0x7F;
    });
    if (!http || rest >= address.size() || !clean)
        return Result(SE_ERR_ACCESSDENIED);
    std::string utf8 = AfxGbkToUtf8(address);
    platform::trace::Write("web_opened", {{"address", utf8}});
    if (platform::TestDesktop* desk = platform::TestDesktop::Active()) {
        desk->webAddresses.push_back(address);
        return desk->webOpenerFails ? Result(SE_ERR_NOASSOC) : kStarted;
    }
    std::string opener = FindInPath("xdg-open");
    if (opener.empty())
        return Result(SE_ERR_NOASSOC);
    // The opener ends at once when it finds no browser (or the address is refused), with
    // a status that says so; one that has not ended within a moment has handed the
    // address on (or runs the browser itself).
    return SpawnDetached(opener, {opener, utf8}, std::string(), kOpenerWaitMs) == 0 ? kStarted
                                                                                    : Result(SE_ERR_NOASSOC);
}

int StartError(int err)
{
    switch (err) {
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR: return SE_ERR_PNF;
    case ENOMEM:
    case EAGAIN: return SE_ERR_OOM;
    default: return SE_ERR_ACCESSDENIED;
    }
}

// ShellExecute's work; pid, when given, gets the started program's process (0 for none).
HINSTANCE ShellOpen(LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpDirectory, int* pid)
{
    if (pid)
        *pid = 0;
    if (lpOperation && *lpOperation && !platform::EqualNoCase(lpOperation, "open"))
        return Result(SE_ERR_NOASSOC);
    std::string file = lpFile ? lpFile : "";
    if (file.empty())
        return Result(SE_ERR_FNF);
    if (StartsWithNoCase(file, "http:") || StartsWithNoCase(file, "https:") || HasScheme(file))
        return OpenWebAddress(file);

    // Found and started under the names the file system gives (UTF-8).
    std::string slashed = platform::SystemText(platform::SlashPath(file));
    size_t slash = slashed.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    std::string dir = lpDirectory ? platform::SystemText(platform::SlashPath(lpDirectory)) : std::string();
    if (folder.empty() && !dir.empty())
        folder = dir.back() == '/' ? dir : dir + "/";
    std::string stem = name;
    if (stem.size() > 4 && platform::EqualNoCase(stem.substr(stem.size() - 4), ".exe"))
        stem.resize(stem.size() - 4);
    if (stem.empty())
        return Result(SE_ERR_FNF);

    // The folder and name as the caller wrote them, for the records and the trace.
    size_t nameAt = platform::SlashPath(file).rfind('/');
    nameAt = nameAt == std::string::npos ? 0 : nameAt + 1;
    std::string givenName = file.substr(nameAt);
    std::string givenFolder = file.substr(0, nameAt);
    if (platform::TestDesktop* desk = platform::TestDesktop::Active()) {
        desk->launches.push_back({givenName, givenFolder});
        if (pid)
            *pid = desk->launchPid;
        platform::trace::Write("program_started", {{"name", AfxGbkToUtf8(givenName)}, {"folder", AfxGbkToUtf8(givenFolder)}});
        return kStarted;
    }

    bool folderMissing = false;
    std::string found = FindProgramFile(folder, stem, &folderMissing);
    if (found.empty())
        return Result(folderMissing ? SE_ERR_PNF : SE_ERR_FNF);
    std::string path = folder + found;
    if (access(path.c_str(), X_OK) != 0)
        return Result(SE_ERR_ACCESSDENIED);
    std::string workDir = !dir.empty() ? dir : (folder.empty() ? std::string(".") : folder);
    int err = SpawnDetached(path, {path}, workDir, 0, pid);
    if (err != 0)
        return Result(StartError(err));
    platform::trace::Write("program_started", {{"name", AfxGbkToUtf8(givenName)}, {"folder", AfxGbkToUtf8(givenFolder)}});
    return kStarted;
}

} // namespace

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, int)
{
    return ShellOpen(lpOperation, lpFile, lpDirectory, nullptr);
}

HINSTANCE ShellExecuteProgram(HWND, LPCSTR lpFile, int, int& pid)
{
    return ShellOpen("open", lpFile, nullptr, &pid);
}
