// Named shared memory on POSIX shared-memory objects, one page per block.
#include "afxshm.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afxerr.h"
#include "oserror.h"
#include "quitimpl.h"

namespace {

struct Mapping {
    int fd = -1;
    std::string object; // empty for a block without a name
    bool writable = false;
};

// What this process holds of one named object.
struct NameUse {
    int handles = 0;
    bool created = false;
    dev_t dev = 0;
    ino_t ino = 0;
    int removal = -1; // the entry that removes a created name if the program must end at once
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

// Removes the object's name when it is still the object this process created (another
// process may have removed it and made a new one of the same name meanwhile).
void UnlinkIfOurs(const std::string& object, const NameUse& use)
{
    int fd = shm_open(object.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return;
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && st.st_dev == use.dev && st.st_ino == use.ino;
    close(fd);
    if (same)
        shm_unlink(object.c_str());
}

// Ends what this process owns of a name it created: the name itself when it is still ours.
void ReleaseCreated(const std::string& object, NameUse& use)
{
    UnlinkIfOurs(object, use);
    platform::DropRemovalAtOnce(use.removal);
    use.removal = -1;
    use.created = false;
}

// At exit the names this process created go, as the system drops a process's handles.
void UnlinkCreatedAtExit()
{
    Registry& reg = Reg();
    std::lock_guard<std::mutex> lock(reg.mutex);
    for (auto& [object, use] : reg.names)
        if (use.created)
            ReleaseCreated(object, use);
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

std::string ObjectName(const char* name)
{
    const char* scope = std::getenv("VORNASIL_SCOPE");
    std::string s = scope && *scope ? std::string(scope) : std::to_string((unsigned long)getuid());
    return "/vornasil." + Escape(s) + "." + Escape(name);
}

// Whether an object found under a name is the member's own: made by his user, and
// nobody else may read or write it. Names are easy to guess, so another user could make
// one first and read or rewrite what the member's programs hand each other there.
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

HANDLE Register(Registry& reg, int fd, const std::string& object, bool writable, bool created)
{
    Mapping* m = new Mapping{fd, object, writable};
    reg.handles.insert(m);
    if (!object.empty()) {
        NameUse& use = reg.names[object];
        use.handles++;
        if (created) {
            struct stat st {};
            fstat(fd, &st);
            use.created = true;
            use.dev = st.st_dev;
            use.ino = st.st_ino;
            // Where the system keeps the named objects.
            if (use.removal < 0)
                use.removal = platform::AddRemovalAtOnce(("/dev/shm" + object).c_str());
            static bool atExitSet = false;
            if (!atExitSet) {
                atExitSet = true;
                std::atexit(UnlinkCreatedAtExit);
            }
        }
    }
    return m;
}

} // namespace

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

    std::string object = ObjectName(lpName);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (ftruncate(fd, AFX_SHM_BLOCK_SIZE) != 0) {
                platform::SetLastErrorFromErrno();
                close(fd);
                shm_unlink(object.c_str());
                return nullptr;
            }
            SetLastError(ERROR_SUCCESS);
            return Register(reg, fd, object, writable, true);
        }
        if (errno != EEXIST) {
            platform::SetLastErrorFromErrno();
            return nullptr;
        }
        fd = shm_open(object.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd < 0 && errno == ENOENT)
            continue; // removed between the two calls: try creating again
        if (fd < 0) {
            platform::SetLastErrorFromErrno();
            return nullptr;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        if (!EnsurePage(fd, true)) {
            close(fd);
            return nullptr;
        }
        HANDLE h = Register(reg, fd, object, writable, false);
        SetLastError(ERROR_ALREADY_EXISTS);
        return h;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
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
    std::string object = ObjectName(lpName);
    int fd = shm_open(object.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC, 0);
    if (fd < 0) {
        platform::SetLastErrorFromErrno();
        return nullptr;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    if (!EnsurePage(fd, writable)) {
        close(fd);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return Register(reg, fd, object, writable, false);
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
            reg.names.erase(it);
        }
    }
    delete m;
    return TRUE;
}

std::vector<std::string> platform::NamedBlocksInScope(const std::string& scope)
{
    std::vector<std::string> names;
    std::string prefix = "vornasil." + Escape(scope) + ".";
    DIR* dir = opendir("/dev/shm");
    if (!dir)
        return names;
    while (dirent* e = readdir(dir)) {
        std::string file = e->d_name;
        if (file.compare(0, prefix.size(), prefix) == 0)
            names.push_back(file.substr(prefix.size()));
    }
    closedir(dir);
    return names;
}

void platform::RemoveNamedBlocksInScope(const std::string& scope)
{
    for (const std::string& name : NamedBlocksInScope(scope))
        shm_unlink(("/vornasil." + Escape(scope) + "." + name).c_str());
}
