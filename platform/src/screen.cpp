// The screen a program's windows live on: the primary screen, or the part of the desktop
// that VORNASIL_SCREEN gives.
#include "screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "testscreen.h"
#include "wndimpl.h"

namespace platform {

namespace {

// Beyond any desktop, and far from where sums of coordinates overflow.
constexpr long kFarthest = 1L << 24;

// Four integers "x,y,width,height", width and height at least 1; anything else is none.
std::optional<QRect> ParseScreen(const char* value)
{
    if (!value)
        return std::nullopt;
    long n[4];
    const char* at = value;
    for (int i = 0; i < 4; i++) {
        if (i > 0 && *at++ != ',')
            return std::nullopt;
        if (!(*at == '-' || (*at >= '0' && *at <= '9')))
            return std::nullopt;
        char* end = nullptr;
        errno = 0;
        n[i] = std::strtol(at, &end, 10);
        if (end == at || errno != 0 || n[i] < -kFarthest || n[i] > kFarthest)
            return std::nullopt;
        at = end;
    }
    if (*at != '\0' || n[2] < 1 || n[3] < 1)
        return std::nullopt;
    return QRect((int)n[0], (int)n[1], (int)n[2], (int)n[3]);
}

// Read from the environment once, when first asked; a test may set it instead.
std::optional<QRect>& Given()
{
    static std::optional<QRect> given = ParseScreen(std::getenv("VORNASIL_SCREEN"));
    return given;
}

} // namespace

QRect ScreenRect()
{
    if (Given())
        return *Given();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Without a given screen, screen coordinates are the desktop's own, as they always were.
QPoint ScreenToDesktop(QPoint p)
{
    return Given() ? p + Given()->topLeft() : p;
}

QPoint DesktopToScreen(QPoint p)
{
    return Given() ? p - Given()->topLeft() : p;
}

bool ScreenGiven()
{
    return Given().has_value();
}

void CentreOnScreen(QWidget* dialog)
{
    if (!dialog || !ScreenGiven())
        return;
    dialog->ensurePolished();
    QSize size = dialog->sizeHint();
    QRect screen = ScreenRect();
    dialog->move(screen.left() + (screen.width() - size.width()) / 2, screen.top() + (screen.height() - size.height()) / 2);
}

void SetTestScreen(const char* value)
{
    Given() = ParseScreen(value ? value : std::getenv("VORNASIL_SCREEN"));
}

bool DesktopClientRect(CWnd* window, RECT& r)
{
    if (!window || !IsLiveRecord(window->m_hWnd) || !window->m_hWnd->widget)
        return false;
    QWidget* w = window->m_hWnd->widget;
    QPoint at = w->mapToGlobal(QPoint(0, 0));
    r = RECT{at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
    return true;
}

} // namespace platform
