// What the stand-ins of the programs outside the system share: reading what they were
// handed and recording it to the trace.
//
// Each stand-in writes one trace line when it starts:
//   {"event":"standin_program","pid":...,"program":"Pondrelo","source":"block:Pondrelo",
//    "found":"yes","text":"..."}
// source names the named shared-memory block or the hand-over file it read ("none" for
// a program that is handed nothing); text is what it found there.
#pragma once

#include "afxstr.h"

namespace standin {

// The text in the named shared-memory block up to its first zero; false when there is
// no such block.
bool ReadHandOverBlock(const char* name, CString& text);

// Writes text and its terminating zero into the named block, creating it when missing;
// false when it cannot be created or mapped.
bool WriteHandOverBlock(const char* name, const CString& text);

// Reads the block named blockName and records the program's start with what it found.
CString TraceStartWithBlock(const char* program, const char* blockName);

// Reads the file of the program folder and records the program's start with it.
CString TraceStartWithFile(const char* program, const char* fileName);

// Records the program's start, handed nothing.
void TraceStart(const char* program);

} // namespace standin
