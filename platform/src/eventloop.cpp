// The event loop, on the toolkit's application object.
#include "afxloop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform {

namespace {
int g_argc = 1;
char g_arg0[] = "vornasil";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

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

void PostCall(std::function<void()> fn)
{
    EnsureApplication();
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(fn));
}

} // namespace platform
