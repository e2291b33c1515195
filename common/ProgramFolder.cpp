/*
 * Holds the program folder in one function-local static, so every caller shares one CString.
 */
#include "ProgramFolder.h"

namespace {

CString& Folder()
{
    static CString folder;
    return folder;
}

} // namespace

const CString& ProgramFolder()
{
    return Folder();
}

void SetProgramFolder(const CString& folder)
{
    Folder() = folder;
}
