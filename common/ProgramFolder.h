// The program folder: the folder the running program's file lies in, with its trailing
// separator. Every file a program keeps and every program it starts is named from it.
// The program takes it once as it starts; the tests set a folder of their own.
#pragma once

#include "afxstr.h"

// The program folder as set; empty until the program has taken it. The reference stays
// the same for the life of the process, so a window may keep it.
const CString& ProgramFolder();

// Sets the program folder (the program's start, or a test).
void SetProgramFolder(const CString& folder);
