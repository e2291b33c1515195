// Pictures of windows.
#include "afxgrab.h"

#include <QImage>
#include <QPixmap>

#include <optional>

#include "controlsimpl.h"
#include "wndimpl.h"

namespace platform {

// The path is read in the local 8-bit encoding. The result is false for a missing window, widget
// or path, an empty grab, or a failed PNG write.
bool SaveWindowImage(CWnd* window, const char* path)
{
    if (!window || !IsLiveRecord(window->m_hWnd) || !window->m_hWnd->widget || !path)
        return false;
    QPixmap picture = window->m_hWnd->widget->grab();
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(path), "PNG");
}

bool GrabWindowPixels(CWnd* window, WindowPixels& out, bool afresh)
{
    // out is reset first, so every false return leaves an empty WindowPixels.
    out = WindowPixels();
    if (!window || !IsLiveRecord(window->m_hWnd) || !window->m_hWnd->widget)
        return false;
    // The optional builds PaintStaticsAfresh only when afresh is set and keeps it alive until
    // return, which spans the grab.
    std::optional<PaintStaticsAfresh> fresh;
    if (afresh)
        fresh.emplace();
    QPixmap picture = window->m_hWnd->widget->grab();
    if (picture.isNull())
        return false;
    // One pixel per logical pixel, as the programs draw in.
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QSize logical = window->m_hWnd->widget->size();
    // On a scaled screen the grab holds device pixels; scaling to the widget's size gives one
    // entry per logical pixel.
    if (image.size() != logical)
        image = image.scaled(logical);
    out.width = image.width();
    out.height = image.height();
    // Pixels are stored row-major at index y * width + x, each a COLORREF made with RGB.
    out.pixels.resize((size_t)out.width * out.height);
    for (int y = 0; y < out.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x)
            out.pixels[(size_t)y * out.width + x] = RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
    return true;
}

} // namespace platform
