// Pictures of windows.
#include "afxgrab.h"

#include <QPixmap>

#include "wndimpl.h"

namespace platform {

bool SaveWindowImage(CWnd* window, const char* path)
{
    if (!window || !IsLiveRecord(window->m_hWnd) || !window->m_hWnd->widget || !path)
        return false;
    QPixmap picture = window->m_hWnd->widget->grab();
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(path), "PNG");
}

} // namespace platform
