// A program's end from outside: SIGTERM, SIGHUP and SIGINT end it as the desktop's log-off
// would. The handler only wakes the event loop (a byte down a pipe); there every top-level
// window hears WM_ENDSESSION, so that a program with something to say on leaving says it,
// and then WM_QUIT leaves every loop, so the program ends through its usual exit:
// ExitInstance, the layer's services stopped, the named blocks and sockets it made removed.
// A second signal while it ends ends it at once.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "quitimpl.h"
#include "wndimpl.h"

namespace platform {

void StopProgramServices();

namespace {

// The files to remove at once.
struct Removal {
    std::atomic<int> state{0}; // 0 free, 1 being written, 2 listed
    char path[256];
};
Removal g_removals[64];

volatile std::sig_atomic_t g_signalled = 0;
int g_wake[2] = {-1, -1};

void OnSignal(int sig)
{
    if (g_signalled) {
        RemoveAllAtOnce();
        _exit(128 + sig);
    }
    g_signalled = sig;
    int saved = errno;
    char c = (char)sig;
    ssize_t n = write(g_wake[1], &c, 1);
    (void)n;
    errno = saved;
}

// Tells the windows and quits; a program that runs no loop a quit ends (one that only
// pumps events) ends here, as it would have returned.
void EndSession()
{
    std::vector<HWND__*> tops;
    for (HWND__* r : AllRecords())
        if (!r->isControl && r->widget && r->widget->isWindow())
            tops.push_back(r);
    for (HWND__* r : tops)
        if (IsLiveRecord(r) && r->wnd)
            r->wnd->SendMessage(WM_ENDSESSION, TRUE, 0);
    PostQuitMessage(0);
    if (QuitEndsALoop())
        return;
    CWinApp* app = AfxGetApp();
    int code = app ? app->ExitInstance() : 0;
    StopProgramServices();
    std::exit(code);
}

} // namespace

void StartEndSessionSignals()
{
    if (g_wake[0] >= 0)
        return;
    if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    // Made once and kept for the program's life.
    auto* notifier = new QSocketNotifier(g_wake[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (read(g_wake[0], buf, sizeof buf) > 0) {
        }
        static bool ended = false;
        if (g_signalled && !ended) {
            ended = true;
            EndSession();
        }
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
}

int AddRemovalAtOnce(const char* path)
{
    size_t len = std::strlen(path);
    if (len >= sizeof g_removals[0].path)
        return -1;
    for (int i = 0; i < (int)(sizeof g_removals / sizeof g_removals[0]); i++) {
        int expected = 0;
        if (g_removals[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_removals[i].path, path, len + 1);
            g_removals[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void DropRemovalAtOnce(int entry)
{
    if (entry >= 0 && entry < (int)(sizeof g_removals / sizeof g_removals[0]))
        g_removals[entry].state.store(0);
}

void RemoveAllAtOnce()
{
    for (Removal& r : g_removals)
        if (r.state.load() == 2)
            unlink(r.path);
    // Then the listed folders, emptied of the listed files.
    for (Removal& r : g_removals)
        if (r.state.load() == 2)
            rmdir(r.path);
}

} // namespace platform

// Nothing by default: the program then ends through WM_QUIT.
void CWnd::OnEndSession(BOOL) {}
