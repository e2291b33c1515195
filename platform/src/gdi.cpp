// Device contexts on the toolkit's painter: memory contexts on bitmaps, painting
// contexts on windows, and the shapes, images and copies drawn into them.
#include "gdiimpl.h"

#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "wndimpl.h"

namespace platform {

namespace {

// Every context made by NewDC is listed here until FreeDC removes it; IsLiveDC checks against this
// set, so a handle that was freed, or never made here, is refused instead of being read.
std::set<HDC__*>& LiveDCs()
{
    static std::set<HDC__*> live;
    return live;
}

// A new context starts with the stock black pen, the stock white brush and the stock system font
// selected. It is listed as live before it is returned.
HDC__* NewDC()
{
    auto* d = new HDC__;
    StockObjects& s = Stocks();
    d->pen = &s.blackPen;
    d->brush = &s.brushes[WHITE_BRUSH];
    d->font = &s.systemFont;
    LiveDCs().insert(d);
    return d;
}

// Deletes the painter only when the context owns it. Otherwise it just forgets it, so the next
// DcPainter call makes a new painter on whatever the context now draws into.
void EndPainter(HDC__* d)
{
    if (d->painter && d->ownsPainter) {
        if (d->painter->isActive())
            d->painter->end();
        delete d->painter;
    }
    d->painter = nullptr;
    d->ownsPainter = false;
}

// Does nothing for a context that is not live. The temporary CDC is moved out and its handles
// cleared before the record is deleted. It is destroyed when the function returns, and because its
// handles are null its destructor finds no live context to touch.
void FreeDC(HDC__* d)
{
    if (!IsLiveDC(d))
        return;
    EndPainter(d);
    LiveDCs().erase(d);
    d->dc = nullptr;
    std::unique_ptr<CDC> temp = std::move(d->tempDC);
    if (temp)
        temp->m_hDC = temp->m_hAttribDC = nullptr;
    delete d;
}

} // namespace

// Makes the painter the first time it is needed. A memory context paints on its selected bitmap's
// image; with no bitmap, or an empty image, there is nothing to paint on and the result is null. A
// window context without a painter of its own paints on a scratch image the size of its clip (at
// least 1x1), which is never shown.
QPainter* DcPainter(HDC__* d)
{
    if (!IsLiveDC(d))
        return nullptr;
    if (!d->painter) {
        QPaintDevice* device = nullptr;
        if (d->memory) {
            HBITMAP__* b = BitmapRecord(d->bitmap);
            if (!b || b->image.isNull())
                return nullptr;
            device = &b->image;
        } else {
            if (d->scratch.isNull()) {
                QSize s = d->clip.size().expandedTo(QSize(1, 1));
                d->scratch = QImage(s, QImage::Format_RGB32);
            }
            device = &d->scratch;
        }
        d->painter = new QPainter(device);
        d->ownsPainter = true;
    }
    // The translation is set again on every call, so a SetWindowOrg made since the last drawing
    // takes effect. For example, with origin (10,5) a point drawn at (10,5) lands on device pixel
    // (0,0).
    d->painter->setTransform(QTransform::fromTranslate(-d->org.x(), -d->org.y()));
    return d->painter;
}

namespace {

QPen PenOf(const HDC__* d)
{
    // A missing record or PS_NULL gives no pen. The width is at least 1, and any style other than
    // dot or dash draws solid.
    HPEN__* p = PenRecord(d->pen);
    if (!p || p->style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(p->color));
    pen.setWidth(std::max(1, p->width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (p->style == PS_DOT)
        pen.setStyle(Qt::DotLine);
    else if (p->style == PS_DASH)
        pen.setStyle(Qt::DashLine);
    return pen;
}

QBrush BrushOf(const CBrush* b)
{
    // A brush with no record, or the null stock brush, gives NoBrush, so callers can test the
    // style to skip filling.
    HBRUSH__* r = BrushRecord(b);
    if (!r || r->null)
        return QBrush(Qt::NoBrush);
    return QBrush(ToQColor(r->color));
}

int Sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Each pixel becomes a grey between 128 and 255 at half its alpha. An opaque black pixel (grey 0,
// alpha 255) becomes grey 128 at alpha 127.
QImage Greyed(const QImage& src)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); y++) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); x++) {
            int g = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return img;
}

} // namespace

bool IsLiveDC(const HDC__* d)
{
    // The const_cast is needed only for the lookup, because the set holds non-const pointers.
    return d && LiveDCs().count(const_cast<HDC__*>(d)) > 0;
}

// The painter is stored as given; the caller decides whether the context owns it by setting
// ownsPainter.
HDC__* NewWindowDC(QPainter* painter, QWidget* widget, const QRect& clip)
{
    HDC__* d = NewDC();
    d->painter = painter;
    d->widget = widget;
    d->clip = clip;
    return d;
}

void FreeWindowDC(HDC__* dc)
{
    FreeDC(dc);
}

QFont CurrentFont(const HDC__* d)
{
    // The stock system font stands for the window's own font. A context with neither a chosen font
    // nor a window falls back to the template font.
    HFONT__* f = d ? FontRecord(d->font) : nullptr;
    if (f && !(d->font == &Stocks().systemFont))
        return f->font;
    if (d && d->widget)
        return d->widget->font();
    return TemplateFont("宋体", 9);
}

void DrawPixmap(HDC__* d, const QPoint& pt, const QSize& size, const QPixmap& pixmap, bool disabled)
{
    QPainter* p = DcPainter(d);
    if (!p || pixmap.isNull())
        return;
    // An empty size draws the pixmap at its own size; any other size scales it to fit. A disabled
    // image is drawn greyed.
    QSize s = size.isEmpty() ? pixmap.size() : size;
    if (disabled)
        p->drawImage(QRect(pt, s), Greyed(pixmap.toImage()));
    else
        p->drawPixmap(QRect(pt, s), pixmap);
}

} // namespace platform

using namespace platform;

// Device contexts.

CDC::CDC() = default;

CDC::~CDC()
{
    // A CDC that does not own its handle only unlinks itself, so that FromHandle never returns
    // this destroyed object.
    if (m_bOwnsDC)
        DeleteDC();
    else if (IsLiveDC(m_hDC) && m_hDC->dc == this)
        m_hDC->dc = nullptr;
}

CDC* CDC::FromHandle(HDC hDC)
{
    // A context that has no attached CDC gets one temporary CDC, which it owns. That CDC is made
    // once and returned on every later call until the context is freed.
    if (!IsLiveDC(hDC))
        return nullptr;
    if (hDC->dc)
        return hDC->dc;
    if (!hDC->tempDC) {
        hDC->tempDC = std::make_unique<CDC>();
        hDC->tempDC->m_hDC = hDC->tempDC->m_hAttribDC = hDC;
    }
    hDC->dc = hDC->tempDC.get();
    return hDC->dc;
}

BOOL CDC::Attach(HDC hDC)
{
    // Fails if this CDC already holds a context. The new CDC becomes the one FromHandle returns
    // only if no CDC, or just the temporary one, was linked before.
    if (m_hDC || !IsLiveDC(hDC))
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bOwnsDC = false;
    if (!hDC->dc || hDC->dc == hDC->tempDC.get())
        hDC->dc = this;
    return TRUE;
}

HDC CDC::Detach()
{
    // Gives up the context without freeing it. The back link is cleared only when it points to
    // this object.
    HDC h = m_hDC;
    if (IsLiveDC(h) && h->dc == this)
        h->dc = nullptr;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC)
        return FALSE;
    // A memory context starts with the stock 1x1 black bitmap selected. It takes the window of
    // pDC, if any, so that CurrentFont can use that window's font.
    HDC__* d = NewDC();
    d->memory = true;
    d->bitmap = &Stocks().oneByOne;
    if (pDC && IsLiveDC(pDC->m_hDC))
        d->widget = pDC->m_hDC->widget;
    d->dc = this;
    m_hDC = m_hAttribDC = d;
    m_bOwnsDC = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // The fields are cleared before FreeDC runs, so this object never holds a handle to the freed
    // record.
    if (!m_bOwnsDC || !IsLiveDC(m_hDC))
        return FALSE;
    HDC__* d = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    FreeDC(d);
    return TRUE;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (!IsLiveDC(m_hDC) || !pPen)
        return nullptr;
    // The context keeps the CPen pointer, not its handle, so drawing reads whatever the object
    // holds at that time. The object must therefore outlive its selection. The brush and font
    // overloads below work the same way.
    CPen* old = m_hDC->pen;
    m_hDC->pen = pPen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (!IsLiveDC(m_hDC) || !pBrush)
        return nullptr;
    CBrush* old = m_hDC->brush;
    m_hDC->brush = pBrush;
    return old;
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (!IsLiveDC(m_hDC) || !pFont)
        return nullptr;
    CFont* old = m_hDC->font;
    m_hDC->font = pFont;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Only a memory context takes a bitmap, and only one that has a bitmap record.
    if (!IsLiveDC(m_hDC) || !m_hDC->memory || !BitmapRecord(pBitmap))
        return nullptr;
    // The painter was on the old bitmap; the next drawing begins one on the new.
    EndPainter(m_hDC);
    CBitmap* old = m_hDC->bitmap;
    m_hDC->bitmap = pBitmap;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject || !pObject->m_hObject)
        return nullptr;
    // Dispatches on the record's kind to the typed overloads, so the old object returned has the
    // same kind as the one selected.
    switch (platform::FromHandle(pObject->m_hObject)->kind) {
    case GdiKind::Pen: return SelectObject(static_cast<CPen*>(pObject));
    case GdiKind::Brush: return SelectObject(static_cast<CBrush*>(pObject));
    case GdiKind::Font: return SelectObject(static_cast<CFont*>(pObject));
    case GdiKind::Bitmap: return SelectObject(static_cast<CBitmap*>(pObject));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    // An unknown stock index selects nothing and returns null.
    CGdiObject* o = StockObject(nIndex);
    return o ? SelectObject(o) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return IsLiveDC(m_hDC) ? m_hDC->pen : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return IsLiveDC(m_hDC) ? m_hDC->brush : nullptr; }
CFont* CDC::GetCurrentFont() const { return IsLiveDC(m_hDC) ? m_hDC->font : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const { return IsLiveDC(m_hDC) ? m_hDC->bitmap : nullptr; }

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    if (!IsLiveDC(m_hDC))
        return CLR_INVALID;
    COLORREF old = m_hDC->text;
    m_hDC->text = crColor;
    return old;
}

COLORREF CDC::GetTextColor() const
{
    return IsLiveDC(m_hDC) ? m_hDC->text : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    if (!IsLiveDC(m_hDC))
        return CLR_INVALID;
    COLORREF old = m_hDC->bk;
    m_hDC->bk = crColor;
    return old;
}

COLORREF CDC::GetBkColor() const
{
    return IsLiveDC(m_hDC) ? m_hDC->bk : CLR_INVALID;
}

int CDC::SetBkMode(int nBkMode)
{
    if (!IsLiveDC(m_hDC))
        return 0;
    int old = m_hDC->bkMode;
    m_hDC->bkMode = nBkMode;
    return old;
}

int CDC::GetBkMode() const
{
    return IsLiveDC(m_hDC) ? m_hDC->bkMode : 0;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    if (!IsLiveDC(m_hDC))
        return CPoint();
    CPoint old(m_hDC->org.x(), m_hDC->org.y());
    m_hDC->org = QPoint(x, y);
    return old;
}

CPoint CDC::GetWindowOrg() const
{
    return IsLiveDC(m_hDC) ? CPoint(m_hDC->org.x(), m_hDC->org.y()) : CPoint();
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    if (!lpRect)
        return 0;
    *lpRect = RECT{};
    if (!IsLiveDC(m_hDC))
        return 0;
    QRect r = m_hDC->clip;
    // A memory context clips to its bitmap, a window context to its paint rectangle. Either is
    // moved into logical coordinates by the origin: a clip of (0,0) 100x50 with origin (10,20)
    // gives RECT{10,20,110,70}.
    if (m_hDC->memory) {
        HBITMAP__* b = BitmapRecord(m_hDC->bitmap);
        r = b ? b->image.rect() : QRect();
    }
    r.translate(m_hDC->org);
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return r.isEmpty() ? NULLREGION : SIMPLEREGION;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (lpRect)
        FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // As the original, this leaves the background colour set to clr.
    SetBkColor(clr);
    if (QPainter* p = DcPainter(m_hDC))
        p->fillRect(QRect(x, y, cx, cy).normalized(), ToQColor(clr));
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    // Unlike FillSolidRect, the rectangle is not normalized, and a null brush draws nothing.
    QPainter* p = DcPainter(m_hDC);
    HBRUSH__* b = BrushRecord(pBrush);
    if (!p || !lpRect || !b || b->null)
        return;
    p->fillRect(QRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top),
                ToQColor(b->color));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    // Draws four one-pixel strips inside the rectangle. For (0,0,10,4) that is row 0, row 3,
    // column 0 and column 9.
    QPainter* p = DcPainter(m_hDC);
    HBRUSH__* b = BrushRecord(pBrush);
    if (!p || !lpRect || !b || b->null)
        return;
    QColor c = ToQColor(b->color);
    int w = lpRect->right - lpRect->left, h = lpRect->bottom - lpRect->top;
    if (w <= 0 || h <= 0)
        return;
    p->fillRect(QRect(lpRect->left, lpRect->top, w, 1), c);
    p->fillRect(QRect(lpRect->left, lpRect->bottom - 1, w, 1), c);
    p->fillRect(QRect(lpRect->left, lpRect->top, 1, h), c);
    p->fillRect(QRect(lpRect->right - 1, lpRect->top, 1, h), c);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    if (lpRect)
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
                   clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The top and left edges stop one pixel short, and the right and bottom edges run full length.
    // For (0,0) 10x5 this gives top x 0..8, left y 0..3, right column 9 with y 0..4, and bottom
    // row 4 with x 0..9. Because FillSolidRect sets the background colour, it is left at
    // clrBottomRight.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CPoint CDC::MoveTo(int x, int y)
{
    if (!IsLiveDC(m_hDC))
        return CPoint();
    CPoint old(m_hDC->pos.x(), m_hDC->pos.y());
    m_hDC->pos = QPoint(x, y);
    return old;
}

BOOL CDC::LineTo(int x, int y)
{
    if (!IsLiveDC(m_hDC))
        return FALSE;
    // The current position moves to the end point even when nothing is drawn: with no painter, no
    // pen, or a zero-length line.
    QPoint from = m_hDC->pos;
    QPoint to(x, y);
    m_hDC->pos = to;
    QPainter* p = DcPainter(m_hDC);
    QPen pen = PenOf(m_hDC);
    if (!p || pen.style() == Qt::NoPen || from == to)
        return TRUE;
    // Windows leaves the end point out: stop one pixel short along the major axis.
    int dx = to.x() - from.x(), dy = to.y() - from.y();
    QPoint last = to;
    // The line is shortened along its longer axis, and the other coordinate is rounded on the
    // line. From (0,0) to (10,4): dx 10 is at least dy 4, so last x is 9 and last y is
    // lround(9*4/10=3.6)=4, drawing (0,0) to (9,4). A one-step line such as (0,0) to (1,0) leaves
    // last equal to from and draws one point.
    if (std::abs(dx) >= std::abs(dy)) {
        last.setX(to.x() - Sign(dx));
        last.setY(from.y() + (int)std::lround((double)(last.x() - from.x()) * dy / dx));
    } else {
        last.setY(to.y() - Sign(dy));
        last.setX(from.x() + (int)std::lround((double)(last.y() - from.y()) * dx / dy));
    }
    // A square cap makes the last pixel itself part of the drawn line.
    pen.setCapStyle(Qt::SquareCap);
    p->setPen(pen);
    if (last == from)
        p->drawPoint(from);
    else
        p->drawLine(from, last);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* p = DcPainter(m_hDC);
    if (!p)
        return FALSE;
    // The rectangle covers x1..x2-1 and y1..y2-1. Without a pen the fill is one pixel smaller at
    // the right and bottom. With a pen the outline is drawn after the fill, over its edge.
    QRect r = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized();
    QBrush brush = BrushOf(m_hDC->brush);
    QPen pen = PenOf(m_hDC);
    if (brush.style() != Qt::NoBrush)
        p->fillRect(pen.style() == Qt::NoPen ? r.adjusted(0, 0, -1, -1) : r, brush);
    if (pen.style() != Qt::NoPen) {
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    return TRUE;
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter* p = DcPainter(m_hDC);
    if (!p)
        return FALSE;
    p->setPen(PenOf(m_hDC));
    p->setBrush(BrushOf(m_hDC->brush));
    // The painter takes the pen and brush of the context as they are selected now.
    p->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)).normalized());
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    QPainter* p = DcPainter(m_hDC);
    if (!p)
        return CLR_INVALID;
    // Returns the colour asked for; it does not read back the pixel.
    p->fillRect(QRect(x, y, 1, 1), ToQColor(crColor));
    return crColor;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    // Only a memory context can be read. The point moves back by the origin into bitmap
    // coordinates, and a point outside the bitmap gives CLR_INVALID.
    if (!IsLiveDC(m_hDC) || !m_hDC->memory)
        return CLR_INVALID;
    HBITMAP__* b = BitmapRecord(m_hDC->bitmap);
    QPoint d = QPoint(x, y) - m_hDC->org;
    if (!b || !b->image.rect().contains(d))
        return CLR_INVALID;
    return FromQColor(QColor::fromRgb(b->image.pixel(d)));
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    if (!hIcon || !IsLiveDC(m_hDC))
        return FALSE;
    QPixmap pm = IconPixmap(hIcon);
    DrawPixmap(m_hDC, QPoint(x, y), pm.size(), pm, false);
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH)
{
    if (!hIcon || !IsLiveDC(m_hDC))
        return FALSE;
    // The flags are only tested for DSS_DISABLED, and the brush is ignored.
    DrawPixmap(m_hDC, QPoint(pt.x, pt.y), QSize(size.cx, size.cy), IconPixmap(hIcon), (nFlags & DSS_DISABLED) != 0);
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush*)
{
    return DrawState(pt, size, hIcon, nFlags, (HBRUSH) nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH)
{
    if (!hBitmap || !IsLiveDC(m_hDC))
        return FALSE;
    DrawPixmap(m_hDC, QPoint(pt.x, pt.y), QSize(size.cx, size.cy), QPixmap::fromImage(BitmapImage(hBitmap)),
               (nFlags & DSS_DISABLED) != 0);
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush*)
{
    return pBitmap ? DrawState(pt, size, (HBITMAP)*pBitmap, nFlags, (HBRUSH) nullptr) : FALSE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD)
{
    QPainter* p = DcPainter(m_hDC);
    // The source must be a live memory context with a bitmap; the raster operation is ignored. The
    // source point moves back by the source's origin, while the destination point goes through the
    // destination painter's transform.
    if (!p || !pSrcDC || !IsLiveDC(pSrcDC->m_hDC) || !pSrcDC->m_hDC->memory)
        return FALSE;
    HDC__* src = pSrcDC->m_hDC;
    HBITMAP__* b = BitmapRecord(src->bitmap);
    if (!b)
        return FALSE;
    QPoint from = QPoint(xSrc, ySrc) - src->org;
    // A copy, so a context may copy within its own bitmap.
    QImage part = b->image.copy(QRect(from, QSize(nWidth, nHeight)));
    p->save();
    // Source composition replaces the destination pixels, alpha included. The save and restore
    // keep that mode from lasting into later drawing.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(QPoint(x, y), part);
    p->restore();
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd)
{
    m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    QWidget* w = IsLiveRecord(m_hWnd) ? m_hWnd->widget.data() : nullptr;
    // By default the clip is the whole widget and there is no painter, so drawing goes to the
    // scratch image.
    QPainter* painter = nullptr;
    QRect clip = w ? w->rect() : QRect();
    // Inside the window's paint event the painter may draw on it; elsewhere nothing shows.
    if (w && !m_hWnd->current.empty() && m_hWnd->current.back().message == WM_PAINT &&
        m_hWnd->current.back().event && m_hWnd->current.back().event->type() == QEvent::Paint) {
        // Only the innermost message, if it is WM_PAINT carrying a paint event, gives a painter on
        // the widget, clipped to the event's rectangle.
        clip = static_cast<QPaintEvent*>(m_hWnd->current.back().event)->rect();
        painter = new QPainter(w);
    }
    HDC__* d = NewWindowDC(painter, w, clip);
    d->ownsPainter = painter != nullptr;
    d->dc = this;
    m_hDC = m_hAttribDC = d;
    m_ps.hdc = d;
    // The erase flag is always set, and the paint rectangle is the clip in window coordinates.
    m_ps.fErase = TRUE;
    m_ps.rcPaint = RECT{clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height()};
}

CPaintDC::~CPaintDC()
{
    // The handle is cleared before freeing, so the base destructor finds none. Freeing ends and
    // deletes the owned painter, which closes the painting on the widget.
    HDC__* d = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    FreeWindowDC(d);
}

CClientDC::CClientDC(CWnd* pWnd)
{
    m_hWnd = pWnd ? pWnd->m_hWnd : nullptr;
    QWidget* w = IsLiveRecord(m_hWnd) ? m_hWnd->widget.data() : nullptr;
    // No painter is given, so a client context always draws on its scratch image; without a window
    // the clip is 1x1.
    HDC__* d = NewWindowDC(nullptr, w, w ? w->rect() : QRect(0, 0, 1, 1));
    d->dc = this;
    m_hDC = m_hAttribDC = d;
}

CClientDC::~CClientDC()
{
    HDC__* d = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    FreeWindowDC(d);
}
