// Starting programs and opening web addresses through the shell's "open".
//
// A program is named by its folder and its Windows file name ("folder/plimb.exe"); the
// built program is the file of that folder whose name equals the name without ".exe",
// letters compared without case ("plimb.exe" starts Plimb). It starts detached, with no
// arguments (lpParameters is not passed on: the programs take none), in lpDirectory or
// else its own folder, with its input and output on /dev/null (its error output goes to
// the file named by VORNASIL_CHILD_STDERR when that is set) and the caller's
// environment. A missing program is not started and nothing is shown.
//
// A web address is opened only when it starts with http:// or https://; it is handed to
// xdg-open as one argument, through no shell. Every other kind of address is refused.
//
// While a test desktop is active, program starts and web addresses are recorded there
// instead of being carried out (a program is recorded whether or not its file exists).
// Every start and opened address is written to the desktop-event trace.
#pragma once

#include "afxtypes.h"

// Results of ShellExecute at or below 32: the reason it did nothing.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Opens lpFile with the verb lpOperation (null or "open"); a value above 32 when it was
// started (compare it as (INT_PTR)), else one of the SE_ERR codes.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       int nShowCmd);

// As ShellExecute with "open", for a program the caller watches: pid gets the id of the
// process started (0 when none was, or for a web address); while a test desktop records
// the start, its launchPid.
HINSTANCE ShellExecuteProgram(HWND hwnd, LPCSTR lpFile, int nShowCmd, int& pid);
