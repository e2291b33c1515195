// Child processes on posix_spawn.
#include "afxprocess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "spawnattr.h"

extern char** environ;

namespace platform {

// Kills a child that is still running, which also reaps it, so dropping the object leaves neither
// a running process nor a zombie.
Process::~Process()
{
    if (m_pid > 0 && !m_ended)
        Kill();
}

bool Process::Start(const std::string& program, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env)
{
    // Refuses only while a child of this object still runs; once it has ended, the same object can
    // start a new one.
    if (m_pid > 0 && !m_ended)
        return false;
    // argStore owns the strings that argv points into, so it must outlive posix_spawn. argv[0] is
    // the program path as given.
    std::vector<std::string> argStore;
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Inherited entries whose name appears in env are dropped. An env entry with an empty value is
    // then not re-added, so it removes the variable: {"LANG", ""} starts the child without LANG.
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; e++) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!env.count(name))
            envStore.push_back(entry);
    }
    for (const auto& kv : env)
        if (!kv.second.empty())
            envStore.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!m_workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, m_workDir.c_str());
    if (!m_outputFile.empty()) {
        // Standard output is appended to the file, and standard error is duplicated onto it, so
        // both land in one file in the order they are written.
        posix_spawn_file_actions_addopen(&actions, 1, m_outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_t attr;
    InitCleanSpawnAttr(attr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // On failure the previous pid and state stay as they were.
    if (rc != 0)
        return false;
    m_pid = pid;
    m_ended = false;
    m_exitCode = 0;
    return true;
}

bool Process::Reap(bool block)
{
    if (m_pid <= 0 || m_ended)
        return m_ended;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == m_pid) {
        m_ended = true;
        // A normal exit gives its status, and a signal gives its number negated, so a SIGKILL
        // reads -9. With WNOHANG, r is 0 while the child runs, and nothing changes.
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : 0;
    } else if (r < 0) {
        // Someone else reaped it: it is gone all the same.
        m_ended = true;
        m_exitCode = 0;
    }
    return m_ended;
}

bool Process::Running()
{
    return m_pid > 0 && !Reap(false);
}

bool Process::Wait(int timeoutMs)
{
    // A process never started counts as finished. Otherwise it polls every millisecond, so a
    // timeout of 0 checks once.
    if (m_pid <= 0)
        return true;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Process::Terminate()
{
    // Only asks the child to end and does not reap it; Running, Wait or Kill notice the end later.
    if (m_pid > 0 && !m_ended)
        kill(m_pid, SIGTERM);
}

void Process::Kill()
{
    if (m_pid <= 0 || m_ended)
        return;
    kill(m_pid, SIGKILL);
    Reap(true);
}

} // namespace platform
