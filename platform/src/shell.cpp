// ShellExecute: detached program starts and web addresses.
#include "afxshell.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "afxstr.h"
#include "testdesktop.h"
#include "trace.h"
#include "winpath.h"
#include "wndimpl.h"

extern char** environ;

namespace {

const HINSTANCE kStarted = (HINSTANCE)(INT_PTR)42;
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

// Starts path detached from this process: a double fork, so that no zombie is left and
// the program is no child of ours, in a session of its own. Returns 0 once the program
// runs, else the error number of the failed start. With waitMs, a program that ends
// within that time having failed (a status other than 0, or a signal) counts as a failed
// start (EAGAIN); one that still runs then counts as started.
int SpawnDetached(const std::string& path, const std::vector<std::string>& args, const std::string& dir,
                  int waitMs = 0)
{
    // Everything the child needs is prepared here: between fork and exec only
    // async-signal-safe calls are made.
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
    envStore.push_back(std::string("VORNASIL_FOREGROUND=") + (platform::MayGiveForeground() ? "1" : "0"));
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* errPath = std::getenv("VORNASIL_CHILD_STDERR");
    std::string errFile = errPath && *errPath ? errPath : "/dev/null";
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigset_t none;
    sigemptyset(&none);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    pid_t pid = fork();
    if (pid < 0) {
        int err = errno;
        close(report[0]);
        close(report[1]);
        return err;
    }
    if (pid == 0) {
        setsid();
        pid_t grandchild = fork();
        if (grandchild < 0)
            _exit(1);
        if (grandchild > 0) {
            // Only async-signal-safe calls here: waitpid and nanosleep.
            const struct timespec tick {0, 10 * 1000 * 1000};
            for (int waited = 0; waited < waitMs; waited += 10) {
                int status = 0;
                pid_t done = waitpid(grandchild, &status, WNOHANG);
                if (done == grandchild)
                    _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
                if (done < 0 && errno != EINTR)
                    break;
                nanosleep(&tick, nullptr);
            }
            _exit(0);
        }
        int err = 0;
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            err = errno;
        if (err == 0) {
            int in = open("/dev/null", O_RDWR);
            int errOut = open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (in >= 0) {
                dup2(in, 0);
                dup2(in, 1);
                dup2(errOut >= 0 ? errOut : in, 2);
            }
            // Nothing of ours (sockets, locked files) may live on in the program.
            if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
                for (int fd = 3; fd < 4096; ++fd)
                    fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGUSR1, SIGUSR2})
                sigaction(sig, &dfl, nullptr);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(path.c_str(), argv.data(), envp.data());
            err = errno;
        }
        ssize_t w = write(report[1], &err, sizeof err);
        (void)w;
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n == (ssize_t)sizeof err)
        return err;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return EAGAIN;
    return 0;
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

} // namespace

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, int)
{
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
    int err = SpawnDetached(path, {path}, workDir);
    if (err != 0)
        return Result(StartError(err));
    platform::trace::Write("program_started", {{"name", AfxGbkToUtf8(givenName)}, {"folder", AfxGbkToUtf8(givenFolder)}});
    return kStarted;
}
