// CFile, CFileFind, file deletion, copying and moving, and the program's own path.
#include "afxfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "afxerr.h"
#include "oserror.h"
#include "winpath.h"

namespace platform {

namespace {

bool IsGbkLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

bool IsGbkTrail(unsigned char c)
{
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// The characters of a GBK text: one or two bytes each.
std::vector<std::string> GbkChars(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsGbkLead((unsigned char)s[i]) && i + 1 < s.size() && IsGbkTrail((unsigned char)s[i + 1])) {
            out.push_back(s.substr(i, 2));
            ++i;
        } else {
            out.push_back(s.substr(i, 1));
        }
    }
    return out;
}

// Wildcard match of a name against a pattern, character by character, without case.
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    std::vector<std::string> p = GbkChars(pattern);
    std::vector<std::string> n = GbkChars(name);
    size_t pi = 0, ni = 0;
    size_t starP = std::string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == "?" || EqualNoCase(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*")
        ++pi;
    return pi == p.size();
}

std::mutex g_folderMutex;
std::string g_testFolder;

std::string ExecutablePath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    std::string path(buf, (size_t)n);
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::string ModulePath()
{
    std::string exe = ExecutablePath();
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (g_testFolder.empty())
        return exe;
    return g_testFolder + exe.substr(exe.rfind('/') + 1);
}

int ExceptionCause(DWORD err)
{
    switch (err) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
    default: return CFileException::generic;
    }
}

// Takes the file at path for deletion or renaming: fails while any CFile has it open.
// Returns the descriptor holding the exclusive lock (or -1 when the file could not be
// opened to lock it, which does not stop the caller); false on a sharing violation.
bool TakeForRemoval(const std::string& path, int* fd)
{
    *fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return true;
        int f = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
        if (f < 0)
            return true;
        if (flock(f, LOCK_EX | LOCK_NB) != 0) {
            close(f);
            return false;
        }
        // As in OpenLocked: a lock on a file that was replaced under the name meanwhile
        // says nothing about the file the name leads to now.
        struct stat locked {}, named {};
        if (fstat(f, &locked) == 0 && lstat(path.c_str(), &named) == 0 && named.st_dev == locked.st_dev
            && named.st_ino == locked.st_ino) {
            *fd = f;
            return true;
        }
        close(f);
    }
    return false;
}

// Removes what stands under a name where a new file is to be made, when it is a plain file
// of the running user's own (a leftover of an earlier write) that no open holds; anything
// else stays. lstat: a link is looked at, never through. True when the name is free now.
bool RemoveOwnLeftover(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return false;
    int held;
    if (!TakeForRemoval(path, &held))
        return false;
    const int r = unlink(path.c_str());
    if (held >= 0)
        close(held);
    return r == 0;
}

// The layer's own open flag, for the hold of ReplaceFileWith: the name itself is opened, a
// link under it never followed and a pipe or a device never waited on; anything but a
// plain file fails the open.
constexpr UINT kOpenNameItself = 0x20000;

} // namespace

std::string SlashPath(const std::string& path)
{
    std::string out = path;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = (unsigned char)out[i];
        if (IsGbkLead(c) && i + 1 < out.size() && IsGbkTrail((unsigned char)out[i + 1]))
            ++i;
        else if (c == '\\')
            out[i] = '/';
    }
    return out;
}

namespace {

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
}

} // namespace

std::string SystemText(const std::string& gbk)
{
    return IsAscii(gbk) ? gbk : AfxGbkToUtf8(gbk);
}

std::string ProgramText(const std::string& native)
{
    return IsAscii(native) ? native : AfxUtf8ToGbk(native);
}

std::string NativePath(const char* path)
{
    std::string written = SystemText(path ? path : "");
    std::string slashed = SlashPath(written);
    if (slashed == written)
        return written;
    struct stat st {};
    if (lstat(written.c_str(), &st) == 0)
        return written;
    return slashed;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z')
            x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (unsigned char)(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

int OpenLocked(const std::string& path, int oflags, bool exclusive)
{
    // A file replaced under its name (CFile::ReplaceWith) while this open ran may have
    // been unlocked by its holder after we opened it: the lock then holds only a file
    // nobody finds any more. So the lock counts only when the name still leads to the
    // file locked, else the name is opened again and meets the new file's lock.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Never O_TRUNC here: emptying a file that another open excludes would destroy
        // its content before the lock says no. Callers cut the file after this returns.
        // A file made here is the member's own: nobody else reads it.
        int fd = open(path.c_str(), (oflags & ~O_TRUNC) | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0)
            return -1;
        struct stat st {};
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            close(fd);
            errno = EISDIR;
            return -1;
        }
        if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            errno = err;
            return -1;
        }
        struct stat named {};
        if (stat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            return fd;
        close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

namespace {

// The room a test gave the disk, in bytes; negative: as much as the disk has.
std::atomic<long long> g_testDiskRoom{-1};

// How many of count bytes fit on a test's disk, taking them from its room.
size_t TakeTestDiskRoom(size_t count)
{
    long long room = g_testDiskRoom.load();
    while (room >= 0) {
        long long taken = std::min<long long>(room, (long long)count);
        if (g_testDiskRoom.compare_exchange_weak(room, room - taken))
            return (size_t)taken;
    }
    return count;
}

// Pushes a rename in path's folder to the disk; a folder that cannot be synced (some file
// systems refuse) keeps what the rename did all the same.
void SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

void SetTestDiskRoom(long long bytes)
{
    g_testDiskRoom = bytes < 0 ? -1 : bytes;
}

void SetTestProgramFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_testFolder = folder ? folder : "";
    if (!g_testFolder.empty() && g_testFolder.back() != '/')
        g_testFolder += '/';
}

} // namespace platform

// ---- CFile ----

struct CFile::BackgroundSync {
    std::mutex mutex;
    std::condition_variable finished;
    bool running = false;
    int error = 0; // the system error of the first push that failed
};

CFile::~CFile()
{
    Close();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Close();
    auto fail = [&](DWORD err) {
        SetLastError(err);
        if (pError) {
            pError->m_cause = platform::ExceptionCause(err);
            pError->m_lOsError = (LONG)err;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };
    if (!lpszFileName || !*lpszFileName)
        return fail(ERROR_FILE_NOT_FOUND);
    int oflags;
    switch (nOpenFlags & 3) {
    case modeRead: oflags = O_RDONLY; break;
    case modeWrite: oflags = O_WRONLY; break;
    case modeReadWrite: oflags = O_RDWR; break;
    default: return fail(ERROR_INVALID_PARAMETER);
    }
    if (nOpenFlags & modeCreate)
        oflags |= O_CREAT;
    const bool createNew = (nOpenFlags & modeCreateNew) != 0;
    if (createNew)
        oflags |= O_CREAT | O_EXCL | O_NOFOLLOW;
    const bool nameItself = (nOpenFlags & platform::kOpenNameItself) != 0;
    if (nameItself)
        oflags |= O_NOFOLLOW | O_NONBLOCK;
    UINT share = nOpenFlags & 0x70;
    bool exclusive = share == shareExclusive || share == shareCompat;
    std::string path = platform::NativePath(lpszFileName);

    int fd = platform::OpenLocked(path, oflags, exclusive);
    if (fd < 0 && createNew && errno == EEXIST) {
        // Made anew only where the name held a leftover of the member's own; a link or a
        // file of someone else's there is neither written through nor removed.
        if (!platform::RemoveOwnLeftover(path))
            return fail(ERROR_FILE_EXISTS);
        fd = platform::OpenLocked(path, oflags, exclusive);
    }
    if (fd < 0)
        return fail(platform::WinErrorFromErrno(errno));
    struct stat opened {};
    if (nameItself && (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        close(fd);
        return fail(ERROR_ACCESS_DENIED);
    }
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate)) {
        int cut = ftruncate(fd, 0);
        if (cut != 0 && (errno == EBADF || errno == EINVAL)) {
            // Opened for reading only: cut it through a second description of the file.
            int w = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            cut = w >= 0 ? ftruncate(w, 0) : -1;
            if (w >= 0)
                close(w);
        }
        if (cut != 0) {
            DWORD err = platform::WinErrorFromErrno(errno);
            close(fd);
            return fail(err);
        }
    }
    m_fd = fd;
    m_strFileName = lpszFileName;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

void CFile::Close()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_strFileName.Empty();
    // A push still running keeps its own descriptor and its own hold on the state.
    m_sync.reset();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_fd < 0 || !lpBuf) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    char* p = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = read(m_fd, p + done, nCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            platform::SetLastErrorFromErrno();
            break;
        }
        if (n == 0)
            break;
        done += (UINT)n;
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_fd < 0 || (!lpBuf && nCount)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return;
    }
    const char* p = static_cast<const char*>(lpBuf);
    const UINT fits = (UINT)platform::TakeTestDiskRoom(nCount);
    UINT done = 0;
    while (done < fits) {
        ssize_t n = write(m_fd, p + done, fits - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            platform::SetLastErrorFromErrno();
            return;
        }
        done += (UINT)n;
    }
    if (fits < nCount)
        SetLastError(ERROR_HANDLE_DISK_FULL);
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    off_t pos = lseek(m_fd, (off_t)lOff, whence);
    if (pos < 0) {
        platform::SetLastErrorFromErrno();
        return -1;
    }
    return (LONG)pos;
}

DWORD CFile::GetPosition() const
{
    if (m_fd < 0)
        return 0;
    off_t pos = lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : (DWORD)pos;
}

DWORD CFile::GetLength() const
{
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return 0;
    return (DWORD)st.st_size;
}

void CFile::SetLength(DWORD dwNewLen)
{
    if (m_fd < 0 || ftruncate(m_fd, (off_t)dwNewLen) != 0)
        platform::SetLastErrorFromErrno();
}

void CFile::Flush()
{
    if (m_fd >= 0 && FinishBackgroundSync())
        fdatasync(m_fd);
}

void CFile::SyncInBackground()
{
    if (m_fd < 0)
        return;
    if (!m_sync)
        m_sync = std::make_shared<BackgroundSync>();
    {
        std::lock_guard<std::mutex> lock(m_sync->mutex);
        if (m_sync->running)
            return;
        m_sync->running = true;
    }
    // The thread syncs a descriptor of its own, so closing the file never cuts it short.
    const int fd = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0) {
        try {
            std::thread([fd, sync = m_sync] {
                const int err = fdatasync(fd) == 0 ? 0 : errno;
                close(fd);
                std::lock_guard<std::mutex> lock(sync->mutex);
                if (err && !sync->error)
                    sync->error = err;
                sync->running = false;
                sync->finished.notify_all();
            }).detach();
            return;
        } catch (const std::system_error&) {
            close(fd);
        }
    }
    // Without a thread the bytes wait for the sync at the end, as they would without this.
    std::lock_guard<std::mutex> lock(m_sync->mutex);
    m_sync->running = false;
}

BOOL CFile::FinishBackgroundSync()
{
    if (!m_sync)
        return TRUE;
    std::unique_lock<std::mutex> lock(m_sync->mutex);
    m_sync->finished.wait(lock, [&] { return !m_sync->running; });
    // A failed push has told the kernel's error to its descriptor alone: a later sync, of
    // this descriptor or of a fresh one, may no longer report it.
    if (m_sync->error) {
        SetLastError(platform::WinErrorFromErrno(m_sync->error));
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::ReplaceWith(CFile& replacement, ReplacedPermissions permissions)
{
    if (m_fd < 0 || replacement.m_fd < 0 || &replacement == this) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::string from = platform::NativePath(replacement.m_strFileName);
    std::string to = platform::NativePath(m_strFileName);
    // Only the file this object holds may be replaced: a file put under the path by
    // anyone else since the open is not ours to overwrite.
    struct stat held {}, named {};
    if (fstat(m_fd, &held) != 0) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    if (stat(to.c_str(), &named) == 0 && (named.st_dev != held.st_dev || named.st_ino != held.st_ino)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    // The new file takes the old one's permissions, so a replaced program still runs, and
    // its bytes are on the disk before its name is: else a crash after the rename could
    // leave an empty file where the old one was whole.
    const mode_t kept = permissions == ReplacedPermissions::KeepAll ? 07777 : 0666;
    if (!replacement.FinishBackgroundSync())
        return FALSE;
    if (fchmod(replacement.m_fd, held.st_mode & kept) != 0 || fsync(replacement.m_fd) != 0 ||
        rename(from.c_str(), to.c_str()) != 0) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    platform::SyncFolderOf(to);
    close(m_fd);
    m_fd = replacement.m_fd;
    replacement.m_fd = -1;
    replacement.m_strFileName.Empty();
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

CString CFile::GetFileName() const
{
    std::string p = platform::SlashPath(m_strFileName.str());
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? m_strFileName : m_strFileName.Mid((int)slash + 1);
}

namespace {

// Gives the file replacement has open, written whole, the name path, which no file has:
// its bytes reach the disk before the rename, and the rename never takes a name someone
// gave a file meanwhile (with overName it replaces what stands there, a link itself and
// not what it leads to). The replacement stays open, now under path.
BOOL MoveToName(CFile& replacement, const CString& path, bool overName = false)
{
    if (!replacement.FinishBackgroundSync())
        return FALSE;
    const std::string from = platform::NativePath(replacement.GetFilePath());
    const std::string to = platform::NativePath(path);
    const int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    int r = fd < 0 ? -1 : fsync(fd);
    if (r == 0 && overName) {
        r = rename(from.c_str(), to.c_str());
    } else if (r == 0) {
        r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (r != 0 && errno == EINVAL) {
            // A file system without the no-replace rename: check, then rename.
            struct stat st {};
            if (lstat(to.c_str(), &st) == 0)
                errno = EEXIST;
            else
                r = rename(from.c_str(), to.c_str());
        }
    }
    const int err = errno;
    if (fd >= 0)
        close(fd);
    if (r != 0) {
        SetLastError(err == EEXIST ? ERROR_SHARING_VIOLATION : platform::WinErrorFromErrno(err));
        return FALSE;
    }
    platform::SyncFolderOf(to);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Writes bytes to path + ".new" and puts it in place of the file held under path, or,
// when path is missing (held not open), gives it that name.
BOOL ReplaceHeldFile(CFile& held, const CString& path, const CString& bytes)
{
    const CString temporary = path + ".new";
    CFile next;
    BOOL ok = next.Open(temporary, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    if (ok) {
        const UINT n = (UINT)bytes.GetLength();
        SetLastError(ERROR_SUCCESS);
        next.Write((LPCTSTR)bytes, n);
        if (GetLastError() != ERROR_SUCCESS || next.GetLength() != n) {
            if (GetLastError() == ERROR_SUCCESS)
                SetLastError(ERROR_WRITE_FAULT);
            ok = FALSE;
        }
    }
    ok = ok && (held.IsOpen() ? held.ReplaceWith(next) : MoveToName(next, path));
    if (!ok) {
        DWORD error = GetLastError();
        if (next.IsOpen()) {
            next.Close();
            DeleteFile(temporary);
        }
        SetLastError(error);
    }
    return ok;
}

// Opens path to be replaced, held exclusively until the rename so no other writer slips
// in. A missing file is not made: an empty file under the name, even for a moment, is
// what a crash before the rename would leave in place of the new content. TRUE with held
// open, or with held closed when path is missing; FALSE when a file there cannot be held.
// extraFlags are further open flags (the layer's own kOpenNameItself).
BOOL HoldForReplacement(CFile& held, const CString& path, UINT extraFlags = 0)
{
    if (held.Open(path, CFile::modeRead | CFile::shareExclusive | extraFlags))
        return TRUE;
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Whether what stands under path is a link, a pipe, a device or a socket: a name to be
// replaced itself, never opened.
bool IsSpecialName(const CString& path)
{
    struct stat st {};
    return lstat(platform::NativePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

} // namespace

BOOL ReplaceFileBytes(const CString& path, const CString& bytes)
{
    CFile held;
    return HoldForReplacement(held, path) && ReplaceHeldFile(held, path, bytes);
}

BOOL ReplaceFileWith(const CString& path, CFile& replacement, ReplacedPermissions permissions)
{
    // Where the name leads is not the caller's to read, lock or take permissions from, and
    // a pipe there would hold the open for ever: such a name is replaced itself. The hold
    // opens the name itself too, so a link put there meanwhile fails it.
    const bool special = IsSpecialName(path);
    CFile held;
    if (!special && !HoldForReplacement(held, path, platform::kOpenNameItself))
        return FALSE;
    if (held.IsOpen())
        return held.ReplaceWith(replacement, permissions);
    if (!replacement.IsOpen()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!MoveToName(replacement, path, special))
        return FALSE;
    replacement.Close();
    return TRUE;
}

BOOL PatchFileBytes(const CString& path, DWORD offset, const CString& bytes, char fill)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive))
        return FALSE;
    const DWORD length = file.GetLength();
    std::string content(length, '\0');
    if (length && file.Read(content.data(), length) != length) {
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    if (content.size() < (size_t)offset)
        content.resize(offset, fill);
    if (content.size() < (size_t)offset + (size_t)bytes.GetLength())
        content.resize((size_t)offset + (size_t)bytes.GetLength());
    content.replace(offset, (size_t)bytes.GetLength(), (LPCTSTR)bytes, (size_t)bytes.GetLength());
    return ReplaceHeldFile(file, path, CString(content));
}

// ---- CFileFind ----

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    std::string pattern = platform::NativePath(pstrName && *pstrName ? pstrName : "*.*");
    size_t slash = pattern.rfind('/');
    std::string root = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    // Names are matched as the program reads them, a GBK character to a '?'.
    std::string namePattern = platform::ProgramText(slash == std::string::npos ? pattern : pattern.substr(slash + 1));
    m_root = CString(platform::ProgramText(root));
    DIR* dir = opendir(root.empty() ? "." : root.c_str());
    if (!dir) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    int dfd = dirfd(dir);
    while (struct dirent* e = readdir(dir)) {
        std::string name = platform::ProgramText(e->d_name);
        if (namePattern.empty() || !platform::WildcardMatch(namePattern, name))
            continue;
        Entry entry;
        entry.name = name;
        struct stat st {};
        if (fstatat(dfd, e->d_name, &st, 0) == 0) {
            entry.directory = S_ISDIR(st.st_mode);
            entry.length = entry.directory ? 0 : (ULONGLONG)st.st_size;
            entry.written = st.st_mtime;
        }
        m_entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    if (m_entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_index + 1 < (int)m_entries.size())
        ++m_index;
    if (m_index + 1 >= (int)m_entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

CString CFileFind::GetFileName() const
{
    if (m_index < 0 || m_index >= (int)m_entries.size())
        return CString();
    return CString(m_entries[m_index].name);
}

CString CFileFind::GetFilePath() const
{
    if (m_index < 0 || m_index >= (int)m_entries.size())
        return CString();
    return m_root + CString(m_entries[m_index].name);
}

ULONGLONG CFileFind::GetLength() const
{
    return m_index >= 0 && m_index < (int)m_entries.size() ? m_entries[m_index].length : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    if (m_index < 0 || m_index >= (int)m_entries.size())
        return FALSE;
    refTime = CTime(m_entries[m_index].written);
    return TRUE;
}

BOOL CFileFind::IsDirectory() const
{
    return m_index >= 0 && m_index < (int)m_entries.size() && m_entries[m_index].directory;
}

BOOL CFileFind::IsDots() const
{
    if (m_index < 0 || m_index >= (int)m_entries.size())
        return FALSE;
    const std::string& n = m_entries[m_index].name;
    return n == "." || n == "..";
}

void CFileFind::Close()
{
    m_entries.clear();
    m_index = -1;
    m_root.Empty();
}

// ---- Deleting, copying, moving ----

BOOL DeleteFile(LPCTSTR lpFileName)
{
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::string path = platform::NativePath(lpFileName);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    int held;
    if (!platform::TakeForRemoval(path, &held)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    int r = unlink(path.c_str());
    int err = errno;
    if (held >= 0)
        close(held);
    if (r != 0) {
        SetLastError(platform::WinErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists)
{
    if (!lpExistingFileName || !lpNewFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string from = platform::NativePath(lpExistingFileName);
    std::string to = platform::NativePath(lpNewFileName);
    int in = platform::OpenLocked(from, O_RDONLY, false);
    if (in < 0) {
        platform::SetLastErrorFromErrno();
        return FALSE;
    }
    int out = platform::OpenLocked(to, O_WRONLY | O_CREAT | (bFailIfExists ? O_EXCL : 0), true);
    if (out < 0) {
        platform::SetLastErrorFromErrno();
        close(in);
        return FALSE;
    }
    bool ok = ftruncate(out, 0) == 0;
    char buf[65536];
    while (ok) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(out, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (!ok)
        platform::SetLastErrorFromErrno();
    close(out);
    close(in);
    return ok ? TRUE : FALSE;
}

BOOL MoveFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName)
{
    if (!lpExistingFileName || !lpNewFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string from = platform::NativePath(lpExistingFileName);
    std::string to = platform::NativePath(lpNewFileName);
    int held;
    if (!platform::TakeForRemoval(from, &held)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    int r = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && errno == EINVAL) {
        // A file system without the no-replace rename: check, then rename.
        struct stat st {};
        if (lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
        } else {
            r = rename(from.c_str(), to.c_str());
        }
    }
    int err = errno;
    if (held >= 0)
        close(held);
    if (r != 0) {
        SetLastError(err == EEXIST ? ERROR_ALREADY_EXISTS : platform::WinErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

// ---- The program's own path ----

DWORD GetModuleFileName(HINSTANCE, LPSTR lpFilename, DWORD nSize)
{
    std::string path = platform::ProgramText(platform::ModulePath());
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() < nSize) {
        std::memcpy(lpFilename, path.c_str(), path.size() + 1);
        SetLastError(ERROR_SUCCESS);
        return (DWORD)path.size();
    }
    std::memcpy(lpFilename, path.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
}

CString AfxGetProgramFolder()
{
    std::string path = platform::ProgramText(platform::ModulePath());
    size_t slash = path.rfind('/');
    return CString(slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1));
}

BOOL AfxIsSameFile(LPCTSTR lpPathA, LPCTSTR lpPathB)
{
    if (!lpPathA || !lpPathB || !*lpPathA || !*lpPathB)
        return FALSE;
    struct stat a {}, b {};
    if (stat(platform::NativePath(lpPathA).c_str(), &a) != 0 || stat(platform::NativePath(lpPathB).c_str(), &b) != 0)
        return FALSE;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

BOOL AfxIsInFolder(LPCTSTR lpPath, LPCTSTR lpFolder)
{
    if (!lpPath || !lpFolder || !*lpPath || !*lpFolder)
        return FALSE;
    const std::string path = platform::NativePath(lpPath);
    const size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char* resolvedParent = realpath(parent.c_str(), nullptr);
    char* resolvedFolder = realpath(platform::NativePath(lpFolder).c_str(), nullptr);
    bool inside = false;
    if (resolvedParent && resolvedFolder) {
        const std::string p = resolvedParent, f = resolvedFolder;
        inside = p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && (f == "/" || p[f.size()] == '/'));
    }
    std::free(resolvedParent);
    std::free(resolvedFolder);
    return inside ? TRUE : FALSE;
}

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const struct passwd* pw = getpwuid(geteuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// The download folder the desktop's user-dirs.dirs names: a line XDG_DOWNLOAD_DIR="..."
// whose value is an absolute path or one starting with $HOME.
std::string UserDirsDownloadFolder(const std::string& home)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_DOWNLOAD_DIR=";
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        std::string value = line.substr(at + key.size());
        if (!value.empty() && value.front() == '"') {
            size_t end = value.find('"', 1);
            value = end == std::string::npos ? std::string() : value.substr(1, end - 1);
        }
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return std::string();
}

} // namespace

CString AfxGetDownloadFolder()
{
    const std::string home = HomeFolder();
    const char* set = std::getenv("XDG_DOWNLOAD_DIR");
    std::string folder;
    for (const std::string& candidate : {std::string(set ? set : ""), UserDirsDownloadFolder(home), home}) {
        if (!candidate.empty() && candidate.front() == '/' && IsFolder(candidate)) {
            folder = candidate;
            break;
        }
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return CString(AfxUtf8ToGbk(folder));
}
