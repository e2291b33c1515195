// Named shared memory on files of one page each, in a folder of the member's alone.
//
// The blocks of a scope live in a folder /dev/shm/vornasil.<scope>.<random>, mode 0700,
// whose last part comes from the system's random source. The first program of a session
// draws it and names it in VORNASIL_BLOCK_FOLDER, which every program it starts inherits;
// so the programs that hand each other blocks meet there, and nobody else can make, read
// or rewrite a block in it. Names in the shared namespace itself are easy to guess: another
// user who made one first would deny every hand-over of that name. A folder that another
// user made under the name drawn (he may have seen it listed once it existed) is not
// used: the program draws another, and the programs it starts from then on follow it.
//
// A block lives while some process holds it, as the system's own named objects do: every
// handle holds a shared lock on its file, which the system drops with the process however
// it ends. So a block whose holders were all killed is taken for gone: the next program
// to create or open the name removes the leftover first, and so does a holder's last close.
#include "afxshm.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afxerr.h"
#include "oserror.h"
#include "quitimpl.h"

namespace {

struct Mapping {
    int fd = -1;
    std::string object; // the object's path; empty for a block without a name
    bool writable = false;
};

// What this process holds of one named object.
struct NameUse {
    int handles = 0;
    bool created = false;
    dev_t dev = 0;
    ino_t ino = 0;
    // The entries that remove a created name, and its folder once empty, if the program
    // must end at once.
    int removal = -1;
    int folderRemoval = -1;
};

struct Registry {
    std::mutex mutex;
    std::set<Mapping*> handles;
    std::map<std::string, NameUse> names;
    std::set<void*> views;
};

Registry& Reg()
{
    // Never destroyed: handles may still be closed by other objects' destructors at exit.
    static Registry* reg = new Registry;
    return *reg;
}

const char kSystemFolder[] = "/dev/shm/";
const char kFolderVariable[] = "VORNASIL_BLOCK_FOLDER";
// Hex digits of the random part of a folder's name.
const size_t kRandomDigits = 16;

// The folder of the object at path.
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

// Removes the object's name when it is still the object this process created (another
// process may have removed it and made a new one of the same name meanwhile), and then
// the folder, when nothing else is left in it.
void UnlinkIfOurs(const std::string& path, const NameUse& use)
{
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && st.st_dev == use.dev && st.st_ino == use.ino;
    close(fd);
    if (same) {
        unlink(path.c_str());
        rmdir(FolderOf(path).c_str());
    }
}

// Whether the name leaf in the folder dir is the object open as fd.
bool NameIsStill(int dir, const std::string& leaf, int fd)
{
    struct stat named {}, open {};
    return fstatat(dir, leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the object open as fd under the name leaf when no process holds it (its
// holders were killed, or the last of them has just let go), with the folder when that
// leaves it empty; true when it did. A process that opens it meanwhile waits for its lock,
// finds the name gone and starts again.
bool RemoveIfUnheld(int dir, const std::string& leaf, int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (!NameIsStill(dir, leaf, fd))
        return false;
    unlinkat(dir, leaf.c_str(), 0);
    return true;
}

// The same for a name given by its whole path, which this process no longer holds.
void RemovePathIfUnheld(const std::string& path, const NameUse& use)
{
    const std::string folder = FolderOf(path);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    const std::string leaf = path.substr(folder.size() + 1);
    int fd = openat(dir, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == use.dev && st.st_ino == use.ino
        && RemoveIfUnheld(dir, leaf, fd))
        rmdir(folder.c_str());
    if (fd >= 0)
        close(fd);
    close(dir);
}

// Takes a holder's lock on the object open as fd under the name leaf; false when the
// name went (or became another object) before the lock was had.
bool Hold(int dir, const std::string& leaf, int fd)
{
    while (flock(fd, LOCK_SH) != 0)
        if (errno != EINTR)
            return false;
    return NameIsStill(dir, leaf, fd);
}

// Ends what this process owns of a name it created: the name itself when it is still ours.
void ReleaseCreated(const std::string& path, NameUse& use)
{
    UnlinkIfOurs(path, use);
    platform::DropRemovalAtOnce(use.removal);
    platform::DropRemovalAtOnce(use.folderRemoval);
    use.removal = -1;
    use.folderRemoval = -1;
    use.created = false;
}

// At exit the names this process created go, as the system drops a process's handles,
// and so do those it only opened when nobody else holds them any more.
void UnlinkCreatedAtExit()
{
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (Mapping* m : reg.handles)
        if (m->fd >= 0) {
            close(m->fd);
            m->fd = -1;
        }
    for (auto& [path, use] : reg.names) {
        if (use.created)
            ReleaseCreated(path, use);
        else
            RemovePathIfUnheld(path, use);
    }
}

// One part of an object name: bytes other than letters, digits, '_' and '-' are written
// as %XX, so that no name can hold a '/' or run into the next part.
std::string Escape(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            out += (char)c;
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string ScopePrefix(const std::string& scope)
{
    return "vornasil." + Escape(scope) + ".";
}

std::string CurrentScopePrefix()
{
    const char* scope = std::getenv("VORNASIL_SCOPE");
    return ScopePrefix(scope && *scope ? std::string(scope) : std::to_string((unsigned long)getuid()));
}

// The folder the environment names for the scope of prefix, or "" when it names none or
// one of another scope.
std::string FolderInEnvironment(const std::string& prefix)
{
    const char* named = std::getenv(kFolderVariable);
    std::string folder = named ? named : "";
    if (folder.size() != prefix.size() + kRandomDigits || folder.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    for (size_t i = prefix.size(); i < folder.size(); ++i)
        if (!std::isxdigit((unsigned char)folder[i]))
            return std::string();
    return folder;
}

// A new folder name for the scope of prefix, its last part from the system's random source.
std::string DrawFolderName(const std::string& prefix)
{
    unsigned char bytes[kRandomDigits / 2] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += (size_t)n;
        else if (errno != EINTR)
            break;
    }
    std::string name = prefix;
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        name += hex;
    }
    return name;
}

// Opens a folder of blocks when it is the member's alone: made by his user, and nobody
// else may list, enter or write it. -1 with errno otherwise (EACCES: it is not).
int OpenOwnFolder(const std::string& folder)
{
    int fd = open((kSystemFolder + folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// The folder to make a block in: the one the environment names, made again when it has
// gone, or a new one when it names none or one that is not the member's alone. The
// environment then names it, so that the programs this one starts find their blocks
// there. -1 with errno when there is none.
int FolderForCreate(std::string& folder)
{
    const std::string prefix = CurrentScopePrefix();
    folder = FolderInEnvironment(prefix);
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (folder.empty())
            folder = DrawFolderName(prefix);
        if (mkdir((kSystemFolder + folder).c_str(), 0700) != 0 && errno != EEXIST)
            return -1;
        int fd = OpenOwnFolder(folder);
        if (fd >= 0) {
            const char* named = std::getenv(kFolderVariable);
            if (!named || folder != named)
                setenv(kFolderVariable, folder.c_str(), 1);
            return fd;
        }
        if (errno != ENOENT)
            folder.clear(); // someone else's: another name
    }
    errno = EACCES;
    return -1;
}

// Whether an object found under a name is the member's own: made by his user, and
// nobody else may read or write it.
bool OwnedPrivately(const struct stat& st)
{
    return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Gives a freshly opened object its page; false when it is smaller and cannot grow, or
// when it is not the member's own (see OwnedPrivately).
bool EnsurePage(int fd, bool writable)
{
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return false;
    if (!OwnedPrivately(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (st.st_size >= AFX_SHM_BLOCK_SIZE)
        return true;
    return writable && ftruncate(fd, AFX_SHM_BLOCK_SIZE) == 0;
}

HANDLE Register(Registry& reg, int fd, const std::string& path, bool writable, bool created)
{
    Mapping* m = new Mapping{fd, path, writable};
    reg.handles.insert(m);
    if (!path.empty()) {
        NameUse& use = reg.names[path];
        use.handles++;
        struct stat st {};
        fstat(fd, &st);
        if (use.dev != st.st_dev || use.ino != st.st_ino) {
            // Another object under the name than this process held before.
            use.created = false;
            use.dev = st.st_dev;
            use.ino = st.st_ino;
        }
        if (created) {
            use.created = true;
            if (use.removal < 0)
                use.removal = platform::AddRemovalAtOnce(path.c_str());
            if (use.folderRemoval < 0)
                use.folderRemoval = platform::AddRemovalAtOnce(FolderOf(path).c_str());
        }
        static bool atExitSet = false;
        if (!atExitSet) {
            atExitSet = true;
            std::atexit(UnlinkCreatedAtExit);
        }
    }
    return m;
}

// A new block of one page under the name leaf in the folder dir, held by this process
// before anybody can open it: made unnamed, then linked under the name. -1 with errno
// EEXIST when the name exists; the system without unnamed files makes it by name.
int MakeHeldBlock(int dir, const std::string& leaf)
{
    int fd = openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return -1;
        fd = openat(dir, leaf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (ftruncate(fd, AFX_SHM_BLOCK_SIZE) != 0 || flock(fd, LOCK_SH) != 0) {
            int err = errno;
            unlinkat(dir, leaf.c_str(), 0);
            close(fd);
            errno = err;
            return -1;
        }
        return fd;
    }
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (ftruncate(fd, AFX_SHM_BLOCK_SIZE) != 0 || flock(fd, LOCK_SH) != 0
        || linkat(AT_FDCWD, self, dir, leaf.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// Creates or opens the block called name in the session's folder; null with the last
// error set when it can do neither. A block nobody holds any more is a leftover: it is
// removed and made anew.
HANDLE CreateNamed(Registry& reg, const std::string& name, bool writable)
{
    const std::string leaf = Escape(name);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string folder;
        int dir = FolderForCreate(folder);
        if (dir < 0) {
            platform::SetLastErrorFromErrno();
            return nullptr;
        }
        const std::string path = kSystemFolder + folder + "/" + leaf;
        int fd = MakeHeldBlock(dir, leaf);
        if (fd >= 0) {
            close(dir);
            SetLastError(ERROR_SUCCESS);
            return Register(reg, fd, path, writable, true);
        }
        int err = errno;
        if (err == EEXIST) {
            fd = openat(dir, leaf.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            err = errno;
            if (fd >= 0 && (RemoveIfUnheld(dir, leaf, fd) || !Hold(dir, leaf, fd))) {
                close(fd);
                close(dir);
                continue; // a leftover, or the name went meanwhile: again
            }
        }
        close(dir);
        if (fd < 0 && (err == ENOENT || err == EEXIST))
            continue; // the folder or the block went between the calls: again
        if (fd < 0) {
            SetLastError(platform::WinErrorFromErrno(err));
            return nullptr;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        if (!EnsurePage(fd, true)) {
            close(fd);
            return nullptr;
        }
        HANDLE h = Register(reg, fd, path, writable, false);
        SetLastError(ERROR_ALREADY_EXISTS);
        return h;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

} // namespace

void platform::NameBlockFolder()
{
    const std::string prefix = CurrentScopePrefix();
    if (FolderInEnvironment(prefix).empty())
        setenv(kFolderVariable, DrawFolderName(prefix).c_str(), 1);
}

HANDLE CreateFileMapping(HANDLE hFile, void*, DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                         LPCSTR lpName)
{
    if (hFile != INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DWORD protect = flProtect & 0xFF;
    if ((protect != PAGE_READWRITE && protect != PAGE_READONLY) || dwMaximumSizeHigh != 0 || dwMaximumSizeLow == 0
        || dwMaximumSizeLow > AFX_SHM_BLOCK_SIZE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = protect == PAGE_READWRITE;
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);

    if (!lpName || !*lpName) {
        int fd = memfd_create("vornasil-block", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, AFX_SHM_BLOCK_SIZE) != 0) {
            platform::SetLastErrorFromErrno();
            if (fd >= 0)
                close(fd);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return Register(reg, fd, std::string(), writable, false);
    }

    return CreateNamed(reg, lpName, writable);
}

HANDLE OpenFileMapping(DWORD dwDesiredAccess, BOOL, LPCSTR lpName)
{
    if (!lpName || !*lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool writable = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    std::string folder = FolderInEnvironment(CurrentScopePrefix());
    int dir = folder.empty() ? -1 : OpenOwnFolder(folder);
    if (dir < 0) {
        if (folder.empty())
            errno = ENOENT;
        platform::SetLastErrorFromErrno();
        return nullptr;
    }
    const std::string leaf = Escape(lpName);
    int fd = -1;
    int err = ENOENT;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        fd = openat(dir, leaf.c_str(), (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
        err = errno;
        if (fd < 0)
            break;
        if (RemoveIfUnheld(dir, leaf, fd)) {
            // What killed holders left: the block is gone.
            close(fd);
            fd = -1;
            err = ENOENT;
            rmdir((kSystemFolder + folder).c_str());
            break;
        }
        if (!Hold(dir, leaf, fd)) {
            close(fd);
            fd = -1;
            err = ENOENT;
        }
    }
    close(dir);
    if (fd < 0) {
        SetLastError(platform::WinErrorFromErrno(err));
        return nullptr;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    if (!EnsurePage(fd, writable)) {
        close(fd);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return Register(reg, fd, kSystemFolder + folder + "/" + leaf, writable, false);
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     size_t dwNumberOfBytesToMap)
{
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    Mapping* m = static_cast<Mapping*>(hFileMappingObject);
    if (!reg.handles.count(m)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (dwFileOffsetHigh != 0 || dwFileOffsetLow != 0 || dwNumberOfBytesToMap > AFX_SHM_BLOCK_SIZE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool copy = dwDesiredAccess == FILE_MAP_COPY;
    bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    if (write && !m->writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int prot = PROT_READ | (write || copy ? PROT_WRITE : 0);
    void* p = mmap(nullptr, AFX_SHM_BLOCK_SIZE, prot, copy ? MAP_PRIVATE : MAP_SHARED, m->fd, 0);
    if (p == MAP_FAILED) {
        platform::SetLastErrorFromErrno();
        return nullptr;
    }
    reg.views.insert(p);
    SetLastError(ERROR_SUCCESS);
    return p;
}

BOOL UnmapViewOfFile(const void* lpBaseAddress)
{
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.views.find(const_cast<void*>(lpBaseAddress));
    if (it == reg.views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(*it, AFX_SHM_BLOCK_SIZE);
    reg.views.erase(it);
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject)
{
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    Mapping* m = static_cast<Mapping*>(hObject);
    if (!reg.handles.count(m)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    reg.handles.erase(m);
    close(m->fd);
    if (!m->object.empty()) {
        auto it = reg.names.find(m->object);
        if (it != reg.names.end() && --it->second.handles <= 0) {
            if (it->second.created)
                ReleaseCreated(m->object, it->second);
            else
                RemovePathIfUnheld(m->object, it->second);
            reg.names.erase(it);
        }
    }
    delete m;
    return TRUE;
}

std::vector<std::string> platform::NamedBlocksInScope(const std::string& scope)
{
    std::vector<std::string> names;
    const std::string prefix = ScopePrefix(scope);
    DIR* dir = opendir(kSystemFolder);
    if (!dir)
        return names;
    while (dirent* e = readdir(dir)) {
        std::string file = e->d_name;
        if (file.compare(0, prefix.size(), prefix) != 0)
            continue;
        DIR* folder = opendir((kSystemFolder + file).c_str());
        if (!folder) {
            // Not a folder: an object of the scope's in the shared namespace.
            names.push_back(errno == ENOTDIR ? file.substr(prefix.size()) : file + "/");
            continue;
        }
        bool any = false;
        while (dirent* b = readdir(folder)) {
            std::string block = b->d_name;
            if (block != "." && block != "..") {
                names.push_back(block);
                any = true;
            }
        }
        closedir(folder);
        if (!any)
            names.push_back(file + "/");
    }
    closedir(dir);
    return names;
}

void platform::RemoveNamedBlocksInScope(const std::string& scope)
{
    const std::string prefix = ScopePrefix(scope);
    DIR* dir = opendir(kSystemFolder);
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        std::string path = kSystemFolder + std::string(e->d_name);
        if (std::string(e->d_name).compare(0, prefix.size(), prefix) != 0)
            continue;
        if (DIR* folder = opendir(path.c_str())) {
            while (dirent* b = readdir(folder))
                unlinkat(dirfd(folder), b->d_name, 0);
            closedir(folder);
            rmdir(path.c_str());
        } else {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}

void platform::RemoveUnheldBlocksInScope(const std::string& scope)
{
    const std::string prefix = ScopePrefix(scope);
    DIR* dir = opendir(kSystemFolder);
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        int folder = open((kSystemFolder + name).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        if (DIR* blocks = fdopendir(dup(folder))) {
            while (dirent* b = readdir(blocks)) {
                const std::string leaf = b->d_name;
                if (leaf == "." || leaf == "..")
                    continue;
                int fd = openat(folder, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0) {
                    RemoveIfUnheld(folder, leaf, fd);
                    close(fd);
                }
            }
            closedir(blocks);
        }
        close(folder);
        rmdir((kSystemFolder + name).c_str());
    }
    closedir(dir);
}
