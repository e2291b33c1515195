// The event loop, on the toolkit's application object, and WM_QUIT: the loops a posted
// quit ends.
#include "afxloop.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <vector>

#include "afxwnd.h"
#include "quitimpl.h"

namespace platform {

namespace {
int g_argc = 1;
char g_arg0[] = "vornasil";
char* g_argv[] = {g_arg0, nullptr};

bool g_quitPending = false;
int g_quitCode = 0;

// How each running loop that a quit ends is left, innermost last.
std::vector<std::function<void()>>& QuitLoops()
{
    static std::vector<std::function<void()>> loops;
    return loops;
}

// Runs run() as a loop that a quit ends through leave(); false without running it while a
// quit is pending.
bool RunQuittable(const std::function<void()>& run, std::function<void()> leave)
{
    if (g_quitPending)
        return false;
    QuitLoops().push_back(std::move(leave));
    size_t depth = QuitLoops().size();
    run();
    QuitLoops().resize(depth - 1);
    return true;
}
} // namespace

bool QuitPending()
{
    return g_quitPending;
}

int TakeQuit()
{
    int code = g_quitPending ? g_quitCode : 0;
    g_quitPending = false;
    g_quitCode = 0;
    return code;
}

bool QuitEndsALoop()
{
    return !QuitLoops().empty();
}

void ExecUntilQuit(QEventLoop& loop)
{
    RunQuittable([&] { loop.exec(QEventLoop::AllEvents); }, [&loop] { loop.exit(0); });
}

int ExecModalBox(QDialog* box)
{
    QPointer<QDialog> guard = box;
    int result = -1;
    RunQuittable([&] { result = box->exec(); },
                 [guard] {
                     if (guard)
                         guard->done(-1);
                 });
    return result;
}

QAction* ExecPopupMenu(QMenu* menu, const QPoint& at)
{
    QPointer<QMenu> guard = menu;
    QAction* chosen = nullptr;
    RunQuittable([&] { chosen = menu->exec(at); },
                 [guard] {
                     if (guard)
                         guard->close();
                 });
    return chosen;
}

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Qt's own event dispatcher delivers socket notifications faster than the glib one.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication::setDesktopSettingsAware(false);
    new QApplication(g_argc, g_argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

void EndApplication()
{
    // Windows destroyed late are deleted first, so nothing of theirs outlives the object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete QCoreApplication::instance();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    EnsureApplication();
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return done();
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(left, 5), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::AllEvents);
    }
    return true;
}

void PumpEvents(int ms)
{
    PumpUntil([] { return false; }, ms);
}

void FlushEvents()
{
    EnsureApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside any loop the deletions wait for one: send them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PostCall(std::function<void()> fn)
{
    EnsureApplication();
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

} // namespace platform

void PostQuitMessage(int nExitCode)
{
    using namespace platform;
    g_quitPending = true;
    g_quitCode = nExitCode;
    // Innermost first; each loop returns once those inside it have.
    std::vector<std::function<void()>> loops = QuitLoops();
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        (*it)();
}
