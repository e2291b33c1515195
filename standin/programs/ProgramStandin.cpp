// Shared parts of the program stand-ins.
#include "ProgramStandin.h"

#include <cstring>

#include "StandinText.h"
#include "afxerr.h"
#include "afxfile.h"
#include "afxshm.h"
#include "afxtrace.h"

namespace standin {

bool ReadHandOverBlock(const char* name, CString& text)
{
    HANDLE h = OpenFileMapping(FILE_MAP_READ, FALSE, name);
    if (!h)
        return false;
    const char* view = (const char*)MapViewOfFile(h, FILE_MAP_READ, 0, 0, 0);
    if (!view) {
        CloseHandle(h);
        return false;
    }
    size_t n = 0;
    // Stops at the first zero or after AFX_SHM_BLOCK_SIZE bytes, whichever comes first, so a block
    // without a zero still yields bounded text.
    while (n < AFX_SHM_BLOCK_SIZE && view[n])
        ++n;
    text = CString(view, (int)n);
    UnmapViewOfFile(view);
    CloseHandle(h);
    return true;
}

bool WriteHandOverBlock(const char* name, const CString& text)
{
    // When a block of this name already exists, CreateFileMapping opens it rather than making a
    // new one, so text is written over what another program created.
    HANDLE h = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 256, name);
    if (!h)
        return false;
    char* view = (char*)MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        CloseHandle(h);
        return false;
    }
    // One byte is kept back for the terminating zero, so a text longer than the block is cut short
    // instead of losing its end marker.
    size_t n = std::min<size_t>((size_t)text.GetLength(), AFX_SHM_BLOCK_SIZE - 1);
    std::memcpy(view, (LPCTSTR)text, n);
    view[n] = '\0';
    UnmapViewOfFile(view);
    // The handle stays open for the rest of the program, so that a block this program
    // created lives until the reader it starts has read it.
    return true;
}

CString TraceStartWithBlock(const char* program, const char* blockName)
{
    CString text;
    // When there is no block, text stays empty and the trace records found "no".
    bool found = ReadHandOverBlock(blockName, text);
    platform::TraceEvent("standin_program", {{"program", program},
                                             {"source", CString("block:") + blockName},
                                             {"found", found ? "yes" : "no"},
                                             {"text", text}});
    return text;
}

CString TraceStartWithFile(const char* program, const char* fileName)
{
    CString text;
    bool found = ReadWholeFile(AfxGetProgramFolder() + fileName, text);
    platform::TraceEvent("standin_program", {{"program", program},
                                             {"source", CString("file:") + fileName},
                                             {"found", found ? "yes" : "no"},
                                             {"text", text}});
    return text;
}

void TraceStart(const char* program)
{
    platform::TraceEvent("standin_program", {{"program", program}, {"source", "none"}, {"found", "no"}, {"text", ""}});
}

} // namespace standin
