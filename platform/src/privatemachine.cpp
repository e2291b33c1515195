// A machine of its own for a process-level test: private network, host name and hosts
// file, so a test can run programs as on a stock machine without meeting the tests that
// run beside it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "afxsock.h"

namespace {

bool Failed(const char* what, std::string& why)
{
    why = std::string(what) + ": " + std::strerror(errno);
    return false;
}

// A new network namespace has its loopback interface down.
bool BringLoopbackUp(std::string& why)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Failed("socket", why);
    ifreq req{};
    std::strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &req) == 0;
    if (ok) {
        req.ifr_flags = (short)(req.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ::ioctl(fd, SIOCSIFFLAGS, &req) == 0;
    }
    if (!ok)
        Failed("bringing lo up", why);
    ::close(fd);
    return ok;
}

// Puts hostsText over /etc/hosts; the mount is private to this mount namespace.
bool ReplaceHostsFile(const std::string& hostsText, std::string& why)
{
    char path[] = "/tmp/vornasil-hosts-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0)
        return Failed("mkstemp", why);
    bool ok = ::write(fd, hostsText.data(), hostsText.size()) == (ssize_t)hostsText.size();
    ::fchmod(fd, 0644);
    ::close(fd);
    if (!ok) {
        ::unlink(path);
        return Failed("writing the hosts file", why);
    }
    ok = ::mount(path, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
    if (!ok)
        Failed("mounting the hosts file", why);
    // The mount keeps the file; its name is no longer needed.
    ::unlink(path);
    return ok;
}

} // namespace

namespace platform {

bool EnterPrivateMachine(const char* hostName, const std::string& hostsText, std::string& why)
{
    if (::unshare(CLONE_NEWNET | CLONE_NEWUTS | CLONE_NEWNS) != 0)
        return Failed("unshare", why);
    // Mounts made from here on stay in this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("making the mounts private", why);
    if (::sethostname(hostName, std::strlen(hostName)) != 0)
        return Failed("sethostname", why);
    return ReplaceHostsFile(hostsText, why) && BringLoopbackUp(why);
}

} // namespace platform
