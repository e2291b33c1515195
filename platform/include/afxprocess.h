// A child process for process-level tests, benchmarks and the stand-in harness: started
// with arguments and extra environment, waited for with a time-out, killed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

class Process {
public:
    Process() = default;
    // A process still running is killed and reaped.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program (a path) with args. The child gets this process's environment with
    // env's entries set over it (an empty value removes the variable), the working
    // directory set by SetWorkingDirectory and, when SetOutputFile named one, its output
    // and error output appended to that file (else they are this process's). False when
    // it could not be started or one is running already.
    bool Start(const std::string& program, const std::vector<std::string>& args = {},
               const std::map<std::string, std::string>& env = {});
    void SetWorkingDirectory(const std::string& dir) { m_workDir = dir; }
    void SetOutputFile(const std::string& path) { m_outputFile = path; }

    // The process id, 0 before Start.
    int Pid() const { return m_pid; }
    // True while the process has not ended.
    bool Running();
    // Waits up to timeoutMs for the process to end; true when it has ended.
    bool Wait(int timeoutMs);
    // The exit status once ended: the exit code, or -(signal) when a signal ended it.
    int ExitCode() const { return m_exitCode; }
    // Asks the process to end (SIGTERM).
    void Terminate();
    // Ends the process at once (SIGKILL) and reaps it.
    void Kill();

private:
    bool Reap(bool block);

    int m_pid = 0;
    bool m_ended = false;
    int m_exitCode = 0;
    std::string m_workDir;
    std::string m_outputFile;
};

} // namespace platform
