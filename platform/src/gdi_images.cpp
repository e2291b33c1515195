// Icons and bitmaps of the program's resources, drawn from their descriptions.
#include "gdiimpl.h"

#include <QApplication>
#include <QFontMetrics>

#include <map>
#include <set>

#include "afxloop.h"
#include "wndimpl.h"

namespace platform {

namespace {

// Icons made one per handle (image list extracts): the ones DestroyIcon may delete.
std::set<HICON__*>& OwnIcons()
{
    // NewIcon lists each icon it makes here, and DestroyIcon deletes only listed icons.
    static std::set<HICON__*> icons;
    return icons;
}

QFont GlyphFont(int pixelSize, bool antialias)
{
    // The pixel size is at least 1. Turning off antialiasing keeps glyph edges in exact colours.
    QFont f;
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(true);
    if (!antialias)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// An icon: a rounded tile of its back colour with its glyph in the fore colour.
QPixmap RenderIcon(const IconResource& r, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(r.back));
    // The corner radius is a fifth of the size. The glyph's size depends on its character count:
    // for 32 pixels, one character is 19, two are 12 and more are 9 (integer arithmetic on 60, 40
    // and 30 percent).
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    QString glyph = ToQ(r.glyph ? r.glyph : "");
    if (!glyph.isEmpty()) {
        int chars = (int)glyph.size();
        p.setFont(GlyphFont(chars <= 1 ? size * 6 / 10 : chars == 2 ? size * 4 / 10 : size * 3 / 10, true));
        p.setPen(ToQColor(r.fore));
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    }
    p.end();
    return QPixmap::fromImage(img);
}

// The shared icon of a resource id at a size (0: its own).
HICON SharedIcon(UINT id, int size)
{
    // One icon exists per id and size; size 0 means the resource's own size, or 32 if it has none.
    // The same handle is returned every time, marked shared so DestroyIcon keeps it. It holds a
    // copy of its description and is drawn only when first needed.
    EnsureApplication();
    // Never destroyed: the icons last as long as the program, and stay reachable to its end.
    static auto& cache = *new std::map<std::pair<UINT, int>, HICON__*>;
    const IconResource* r = FindIconResource(id);
    // IDI_APPLICATION uses this built-in description only when the resources do not hold that id.
    IconResource generic{IDI_APPLICATION, 32, RGB(0, 84, 166), RGB(255, 255, 255), "V"};
    if (!r && id == IDI_APPLICATION)
        r = &generic;
    if (!r)
        return nullptr;
    int s = size > 0 ? size : (r->size > 0 ? r->size : 32);
    HICON__*& icon = cache[{id, s}];
    if (!icon) {
        icon = new HICON__;
        icon->undrawn = std::make_unique<IconResource>(*r);
        icon->undrawn->size = s;
        icon->hotX = icon->hotY = s / 2;
        icon->shared = true;
        icon->id = id;
    }
    return icon;
}

HBITMAP NewBitmap(const QImage& image)
{
    HBITMAP b = nullptr;
    // The bitmap object makes and registers a live record. Detaching it keeps the holder's
    // destructor from deleting that record, so the caller gets a record that DeleteObject can
    // free.
    CBitmap holder;
    holder.CreateCompatibleBitmap(nullptr, 1, 1);
    b = holder;
    b->image = image;
    holder.Detach();
    return b;
}

} // namespace

bool ResourceBitmap(UINT id, QImage& image)
{
    EnsureApplication();
    const BitmapResource* r = FindBitmapResource(id);
    if (!r || r->cx <= 0 || r->cy <= 0)
        return false;
    image = QImage(r->cx, r->cy, QImage::Format_RGB32);
    // A vertical gradient from the top colour to the bottom one.
    for (int y = 0; y < r->cy; y++) {
        // Each row mixes the two colours linearly with integer division. For three rows from 0 to
        // 255, den is 2, giving 0, 127 and 255. A single row gets only the top colour.
        int den = std::max(1, r->cy - 1);
        auto mix = [&](int a, int b) { return a + (b - a) * y / den; };
        QRgb c = qRgb(mix(GetRValue(r->top), GetRValue(r->bottom)), mix(GetGValue(r->top), GetGValue(r->bottom)),
                      mix(GetBValue(r->top), GetBValue(r->bottom)));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + r->cx, c);
    }
    if (r->cellWidth > 0 && !r->cells.empty()) {
        // Each cell's glyph in its colour, drawn without smoothing so a mask colour stays exact.
        QPainter p(&image);
        // The font is three quarters of the smaller of cell width and height. Cell i starts at
        // i*cellWidth, and a cell with no glyph gets a square of its colour inset by 2 pixels.
        p.setFont(GlyphFont(std::min(r->cellWidth, r->cy) * 3 / 4, false));
        for (size_t i = 0; i < r->cells.size(); i++) {
            QRect cell((int)i * r->cellWidth, 0, r->cellWidth, r->cy);
            QString glyph = ToQ(r->cells[i].glyph ? r->cells[i].glyph : "");
            if (glyph.isEmpty()) {
                p.fillRect(cell.adjusted(2, 2, -2, -2), ToQColor(r->cells[i].color));
            } else {
                p.setPen(ToQColor(r->cells[i].color));
                p.drawText(cell, Qt::AlignCenter, glyph);
            }
        }
    }
    return true;
}

UINT IconResourceId(HICON icon)
{
    return icon ? icon->id : 0;
}

QPixmap IconPixmap(HICON icon)
{
    if (!icon)
        return QPixmap();
    // The first call draws the icon and drops its description; later calls return the stored
    // pixmap.
    if (icon->undrawn) {
        icon->pixmap = RenderIcon(*icon->undrawn, icon->undrawn->size);
        icon->undrawn.reset();
    }
    return icon->pixmap;
}

QImage BitmapImage(HBITMAP bitmap)
{
    return bitmap ? bitmap->image : QImage();
}

HICON NewIcon(const QPixmap& pixmap)
{
    auto* icon = new HICON__;
    icon->pixmap = pixmap;
    // The hotspot is the centre of the pixmap.
    icon->hotX = pixmap.width() / 2;
    icon->hotY = pixmap.height() / 2;
    OwnIcons().insert(icon);
    return icon;
}

} // namespace platform

using namespace platform;

HICON LoadIcon(HINSTANCE, UINT nIDResource)
{
    // The instance is ignored, and the icon is made at its resource's own size.
    return SharedIcon(nIDResource, 0);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIcon(m_hInstance, nIDResource);
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    if (!hIcon || !piconinfo)
        return FALSE;
    // The colour bitmap keeps RGB only. The mask is white where alpha is below 128 and black
    // elsewhere. Both bitmaps are new live records that DeleteObject can free.
    QImage color = IconPixmap(hIcon).toImage().convertToFormat(QImage::Format_ARGB32);
    // The mask is white where the icon is transparent, as the system's masks are.
    QImage mask(color.size(), QImage::Format_RGB32);
    for (int y = 0; y < color.height(); y++)
        for (int x = 0; x < color.width(); x++)
            mask.setPixel(x, y, qAlpha(color.pixel(x, y)) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    piconinfo->fIcon = TRUE;
    piconinfo->xHotspot = (DWORD)hIcon->hotX;
    piconinfo->yHotspot = (DWORD)hIcon->hotY;
    piconinfo->hbmColor = NewBitmap(color.convertToFormat(QImage::Format_RGB32));
    piconinfo->hbmMask = NewBitmap(mask);
    return TRUE;
}

BOOL DestroyIcon(HICON hIcon)
{
    if (!hIcon)
        return FALSE;
    // A shared icon reports success but is kept. An icon NewIcon did not list, or one already
    // destroyed, gives FALSE.
    if (hIcon->shared)
        return TRUE;
    if (!OwnIcons().erase(hIcon))
        return FALSE;
    delete hIcon;
    return TRUE;
}

HANDLE LoadImage(HINSTANCE, LPCTSTR name, UINT type, int cx, int cy, UINT)
{
    // Only integer resource names are looked up; a named resource gives null. The icon size is cx,
    // or cy when cx is not positive. A bitmap is scaled only when both sizes are positive, and the
    // load flags are ignored.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    UINT id = (UINT)(UINT_PTR)name;
    if (type == IMAGE_ICON)
        return SharedIcon(id, cx > 0 ? cx : cy);
    if (type == IMAGE_BITMAP) {
        QImage img;
        if (!ResourceBitmap(id, img))
            return nullptr;
        if (cx > 0 && cy > 0)
            img = img.scaled(cx, cy);
        return ToHandle(NewBitmap(img));
    }
    return nullptr;
}

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    // Both arguments are ignored; the one resource handle is always returned.
    return AfxGetResourceHandle();
}
