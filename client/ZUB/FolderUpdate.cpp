// The program folder's switch to a downloaded version.
#include "FolderUpdate.h"

#include <algorithm>

#include "afxerr.h"
#include "afxfile.h"

namespace {

// Copies the whole of old (open for reading) to path, every write checked and the copy
// on the disk before it counts. False, with nothing left at path, when any of it fails.
// A copy already there is the only old bytes of a file whose putting back failed: it is
// never written over, and the switch stops.
bool CopyAside(CFile& old, const CString& path)
{
    CFile kept;
    if (kept.Open(path, CFile::modeRead | CFile::shareDenyNone) || GetLastError() != ERROR_FILE_NOT_FOUND)
        return false;
    if (!kept.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return false;
    std::vector<char> buffer(65536);
    DWORD copied = 0;
    bool ok = true;
    old.SeekToBegin();
    for (;;) {
        const UINT n = old.Read(buffer.data(), (UINT)buffer.size());
        if (n == 0)
            break;
        SetLastError(ERROR_SUCCESS);
        kept.Write(buffer.data(), n);
        if (GetLastError() != ERROR_SUCCESS) {
            ok = false;
            break;
        }
        copied += n;
    }
    ok = ok && copied == old.GetLength() && kept.GetLength() == copied;
    if (ok)
        kept.Flush();
    kept.Close();
    if (!ok)
        DeleteFile(path);
    return ok;
}

// Puts target's part file over it, its old bytes copied aside first. False when any step
// fails; the target, its part file and the folder are then as they were.
bool ReplaceOne(const CString& target, bool& wasNew)
{
    const CString partPath = target + kDownloadTempSuffix;
    const CString keptPath = target + kKeptOldSuffix;
    // The old file is held exclusively from here to its replacement: nobody else opens,
    // changes or renames it meanwhile, and a file someone holds stops the switch here.
    CFile old;
    wasNew = false;
    if (!old.Open(target, CFile::modeRead | CFile::shareExclusive)) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            return false;
        if (!old.Open(target, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive))
            return false;
        wasNew = true;
    }
    auto undo = [&] {
        old.Close();
        if (wasNew)
            DeleteFile(target);
        else
            DeleteFile(keptPath);
    };
    if (!wasNew && !CopyAside(old, keptPath)) {
        old.Close();
        return false;
    }
    CFile part;
    if (!part.Open(partPath, CFile::modeReadWrite | CFile::shareExclusive) || !old.ReplaceWith(part)) {
        part.Close();
        undo();
        return false;
    }
    old.Close();
    return true;
}

// Gives target the bytes kept aside; false (the copy stays) when it cannot.
bool PutBackOne(const CString& target)
{
    const CString keptPath = target + kKeptOldSuffix;
    CFile now, kept;
    if (!now.Open(target, CFile::modeRead | CFile::shareExclusive)
        || !kept.Open(keptPath, CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    // The new file carries the old one's permissions, which the old bytes take back.
    return now.ReplaceWith(kept) != FALSE;
}

} // namespace

bool FolderUpdate::Replace(const std::vector<CString>& targets, CString& failedPath)
{
    for (size_t i = 0; i < targets.size(); i++) {
        Replaced done;
        done.target = targets[i];
        if (!ReplaceOne(done.target, done.wasNew)) {
            failedPath = done.target;
            for (size_t j = i; j < targets.size(); j++)
                DeleteFile(targets[j] + kDownloadTempSuffix);
            PutBack();
            return false;
        }
        m_replaced.push_back(done);
    }
    return true;
}

bool FolderUpdate::KeepAside(const CString& target)
{
    CFile old;
    if (!old.Open(target, CFile::modeRead | CFile::shareExclusive))
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    if (!CopyAside(old, target + kKeptOldSuffix))
        return false;
    m_replaced.push_back(Replaced{target, false});
    return true;
}

void FolderUpdate::PutBack()
{
    // Last replaced first: the folder steps back the way it came.
    for (auto it = m_replaced.rbegin(); it != m_replaced.rend(); ++it) {
        if (it->wasNew)
            DeleteFile(it->target);
        else
            PutBackOne(it->target);
    }
    m_replaced.clear();
}

void FolderUpdate::Keep()
{
    // In the order kept, up to the first that will not go: a copy left here, by a cut-off
    // or a failed deletion, is put back at the next start with the last one, setup.ini's,
    // which then records the old version again, so the shell fetches the new one whole
    // once more.
    for (const Replaced& done : m_replaced)
        if (!done.wasNew && !DeleteFile(done.target + kKeptOldSuffix) && GetLastError() != ERROR_FILE_NOT_FOUND)
            break;
    m_replaced.clear();
}

void FolderUpdate::PutBackLeftovers(const CString& folder, const CString& recordName)
{
    const CString suffix = kKeptOldSuffix;
    std::vector<CString> targets;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*" + suffix);
    while (more) {
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        if (!finder.IsDirectory() && name.GetLength() > suffix.GetLength() && name.Right(suffix.GetLength()) == suffix)
            targets.push_back(folder + name.Left(name.GetLength() - suffix.GetLength()));
    }
    finder.Close();
    // The record first: until its old bytes are back it may name the new version, under
    // which no file may be old again. When it cannot go back, every copy waits with its
    // own for the next start.
    const auto record = std::find(targets.begin(), targets.end(), folder + recordName);
    if (record != targets.end()) {
        if (!PutBackOne(*record))
            return;
        targets.erase(record);
    }
    for (const CString& target : targets)
        PutBackOne(target);
}
