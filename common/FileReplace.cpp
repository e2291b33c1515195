// Whole-file rewrites through a temporary file and one rename.
#include "FileReplace.h"

#include "afxerr.h"
#include "afxfile.h"

bool ReplaceFileBytes(const CString& path, const CString& bytes)
{
    CFile file;
    // modeNoTruncate creates a missing file without emptying an existing one. The share mode keeps
    // others out of the file until the rename.
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    const CString temporary = path + ".new";
    CFile next;
    if (!next.Open(temporary, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    const UINT n = (UINT)bytes.GetLength();
    // The last error is cleared, so the check after Write sees only what the write itself set. The
    // written length is compared as well.
    SetLastError(ERROR_SUCCESS);
    next.Write((LPCTSTR)bytes, n);
    if (GetLastError() != ERROR_SUCCESS || next.GetLength() != n || !file.ReplaceWith(next)) {
        next.Close();
        DeleteFile(temporary);
        return false;
    }
    return true;
}
