// Finding and ending processes that are no children of ours: what the stand-in harness
// needs to stop the programs its programs started through the shell (those run detached,
// in sessions of their own).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The id of the running process.
int CurrentProcessId();

// The ids of the running processes (this one left out) whose environment, as they were
// started with it, holds name=value exactly.
std::vector<int> ProcessesWithEnvironment(const std::string& name, const std::string& value);

// Ends the process at once (SIGKILL); false when there is none with that id or it may not
// be ended by us.
bool KillProcess(int pid);

// Asks the process to end (SIGTERM), as the desktop does at log-off; false when there is
// none with that id or it may not be signalled by us.
bool AskProcessToEnd(int pid);

// True while a process with that id exists and has not ended (a zombie counts as ended).
bool ProcessAlive(int pid);

// True while the process runs the program named as the shell starts one (afxshell.h): a
// folder and a Windows file name ("folder/Vornasil.exe" is run by the folder's file
// "Vornasil", letters compared without case). A program file replaced while it runs still
// counts.
bool ProcessRunsProgram(int pid, const std::string& program);

// The ids of the running processes (this one left out) that run that program.
std::vector<int> ProcessesRunningProgram(const std::string& program);

} // namespace platform
