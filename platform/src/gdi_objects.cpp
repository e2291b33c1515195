// Drawing objects: pens, brushes, fonts and bitmaps, the stock objects and the fonts of
// windows.
#include "gdiimpl.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "afxloop.h"
#include "wndimpl.h"

namespace platform {

namespace {

// Records made by Create functions, deleted by DeleteObject.
std::set<GdiRecord*>& LiveRecords()
{
    // Holds the records that DeleteObject may delete. Stock records and system colour brushes are
    // never added, so they survive any DeleteObject.
    static std::set<GdiRecord*> live;
    return live;
}

template <class T>
T* NewRecord()
{
    T* r = new T;
    LiveRecords().insert(r);
    return r;
}

template <class T>
T* StockRecord()
{
    // A stock record is only flagged, not listed, so DeleteObject returns FALSE for it and it
    // lasts as long as the program.
    T* r = new T;
    r->stock = true;
    return r;
}

template <class T>
T* Rec(const CGdiObject* o, GdiKind kind)
{
    // Reads the handle as a record and returns it only if its kind matches, so a brush asked for
    // as a pen gives null.
    if (!o || !o->m_hObject)
        return nullptr;
    GdiRecord* r = FromHandle(o->m_hObject);
    return r->kind == kind ? static_cast<T*>(r) : nullptr;
}

} // namespace

StockObjects& Stocks()
{
    // Built once on first use and never destroyed. The brush array is indexed by the stock
    // constants WHITE_BRUSH through NULL_BRUSH (0 to 5), which StockObject relies on. Only the
    // NULL_BRUSH slot is marked null.
    static StockObjects* s = [] {
        EnsureApplication();
        auto* st = new StockObjects;
        const COLORREF colors[6] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                    RGB(64, 64, 64),    RGB(0, 0, 0),       RGB(0, 0, 0)};
        for (int i = 0; i < 6; i++) {
            auto* b = StockRecord<HBRUSH__>();
            b->color = colors[i];
            b->null = i == NULL_BRUSH;
            st->brushes[i].m_hObject = ToHandle(b);
        }
        auto pen = [](CPen& p, int style, COLORREF c) {
            auto* r = StockRecord<HPEN__>();
            r->style = style;
            r->color = c;
            p.m_hObject = ToHandle(r);
        };
        pen(st->whitePen, PS_SOLID, RGB(255, 255, 255));
        pen(st->blackPen, PS_SOLID, RGB(0, 0, 0));
        pen(st->nullPen, PS_NULL, 0);
        // The system font stands for the context's own default: its window's font.
        auto* sys = StockRecord<HFONT__>();
        // The system font record keeps a default font. CurrentFont tests for this object and uses
        // the window's font instead.
        st->systemFont.m_hObject = ToHandle(sys);
        auto* gui = StockRecord<HFONT__>();
        gui->font = TemplateFont("宋体", 9);
        gui->lf = LogFontOf(gui->font);
        st->guiFont.m_hObject = ToHandle(gui);
        auto* one = StockRecord<HBITMAP__>();
        one->image = QImage(1, 1, QImage::Format_RGB32);
        one->image.fill(Qt::black);
        st->oneByOne.m_hObject = ToHandle(one);
        return st;
    }();
    return *s;
}

void RegisterRecord(GdiRecord* rec)
{
    LiveRecords().insert(rec);
}

HPEN__* PenRecord(const CPen* p) { return Rec<HPEN__>(p, GdiKind::Pen); }
HBRUSH__* BrushRecord(const CBrush* b) { return Rec<HBRUSH__>(b, GdiKind::Brush); }
HFONT__* FontRecord(const CFont* f) { return Rec<HFONT__>(f, GdiKind::Font); }
HBITMAP__* BitmapRecord(const CBitmap* b) { return Rec<HBITMAP__>(b, GdiKind::Bitmap); }

QColor ToQColor(COLORREF c)
{
    // Only the three colour bytes are used.
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

HGDIOBJ ToHandle(GdiRecord* rec)
{
    return static_cast<void*>(rec);
}

GdiRecord* FromHandle(HGDIOBJ h)
{
    return static_cast<GdiRecord*>(h);
}

void SetFontRecord(CFont& font, const QFont& qfont)
{
    // An existing font record is changed in place. Any other handle is deleted first and replaced
    // by a new font record.
    HFONT__* f = FontRecord(&font);
    if (!f) {
        font.DeleteObject();
        f = NewRecord<HFONT__>();
        font.m_hObject = ToHandle(f);
    }
    f->font = qfont;
    f->lf = LogFontOf(qfont);
}

QFont FontOf(const CFont* font)
{
    HFONT__* f = FontRecord(font);
    // A missing or non-font record gives the application's font.
    return f ? f->font : QApplication::font();
}

LOGFONT LogFontOf(const QFont& font)
{
    LOGFONT lf;
    // A size given in points becomes pixels at 96 per inch, rounded: 9 points gives 12 pixels. The
    // height is stored negative, and the face name is cut to LF_FACESIZE-1 characters.
    int px = font.pixelSize() > 0 ? font.pixelSize() : (int)(font.pointSizeF() * 96 / 72 + 0.5);
    lf.lfHeight = -px;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic();
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
    lf.lfCharSet = DEFAULT_CHARSET;
    CString face = FromQ(font.families().isEmpty() ? font.family() : font.families().first());
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

int LiveBrushCount()
{
    // Counts only listed brushes, so stock and system colour brushes are left out.
    int n = 0;
    for (GdiRecord* r : LiveRecords())
        if (r->kind == GdiKind::Brush)
            n++;
    return n;
}

} // namespace platform

using namespace platform;

// Drawing objects.

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject || !hObject)
        return FALSE;
    // Refuses a null handle, or any handle while one is already held.
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    // Gives up the handle without deleting its record.
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    // The handle is cleared even when the global DeleteObject keeps a stock record.
    if (!m_hObject)
        return FALSE;
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return TRUE;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (m_hObject)
        return FALSE;
    auto* r = NewRecord<HPEN__>();
    r->style = nPenStyle;
    r->width = nWidth;
    r->color = crColor;
    m_hObject = ToHandle(r);
    return TRUE;
}

CPen::operator HPEN() const
{
    return PenRecord(this);
}

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_hObject)
        return FALSE;
    // The global function lists the record, so DeleteObject frees it later.
    m_hObject = ToHandle(::CreateSolidBrush(crColor));
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    // Unlike GetSysColorBrush, this makes a new brush that DeleteObject frees, with the colour as
    // it is now.
    return CreateSolidBrush(GetSysColor(nIndex));
}

CBrush::operator HBRUSH() const
{
    return BrushRecord(this);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC*)
{
    LOGFONT lf;
    // Tenths of a point become pixels at 96 per inch, rounded half up and then truncated by
    // integer division: 90 gives (8640+360)/720 = 12, stored as -12.
    lf.lfHeight = -((nPointSize * 96 + 360) / 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (m_hObject || !lpLogFont)
        return FALSE;
    auto* r = NewRecord<HFONT__>();
    r->lf = *lpLogFont;
    // The face name is cut to its last slot whatever the caller passed. The sign of the height is
    // ignored, and a height of 0 gives 12 pixels. A positive weight is clamped to 1..1000; width,
    // escapement and orientation are kept only in the stored description.
    r->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    QFont f;
    f.setFamilies(FontFamilies(r->lf.lfFaceName));
    int px = r->lf.lfHeight < 0 ? -r->lf.lfHeight : r->lf.lfHeight;
    f.setPixelSize(px > 0 ? px : 12);
    if (r->lf.lfWeight > 0)
        f.setWeight(QFont::Weight(std::clamp<int>(r->lf.lfWeight, 1, 1000)));
    f.setItalic(r->lf.lfItalic != 0);
    f.setUnderline(r->lf.lfUnderline != 0);
    f.setStrikeOut(r->lf.lfStrikeOut != 0);
    r->font = f;
    m_hObject = ToHandle(r);
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    HFONT__* f = FontRecord(this);
    if (!f || !pLogFont)
        return 0;
    *pLogFont = f->lf;
    return (int)sizeof(LOGFONT);
}

CFont::operator HFONT() const
{
    return FontRecord(this);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    QImage img;
    // Fails if a handle is already held or the resource id has no bitmap.
    if (m_hObject || !ResourceBitmap(nIDResource, img))
        return FALSE;
    auto* r = NewRecord<HBITMAP__>();
    r->image = img;
    m_hObject = ToHandle(r);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight)
{
    if (m_hObject)
        return FALSE;
    auto* r = NewRecord<HBITMAP__>();
    // The context is ignored, a size that is not positive becomes 1x1, and the image starts black.
    if (nWidth <= 0 || nHeight <= 0)
        nWidth = nHeight = 1;
    r->image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    r->image.fill(Qt::black);
    m_hObject = ToHandle(r);
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    HBITMAP__* b = BitmapRecord(this);
    if (!b || !pBitMap)
        return 0;
    *pBitMap = BITMAP{0, b->image.width(), b->image.height(), b->image.width() * 4, 1, 32, nullptr};
    return (int)sizeof(BITMAP);
}

CBitmap::operator HBITMAP() const
{
    return BitmapRecord(this);
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    auto* r = NewRecord<HBRUSH__>();
    r->color = crColor;
    return r;
}

HBRUSH GetSysColorBrush(int nIndex)
{
    // One lasting brush per system colour, as Windows keeps them; the table is never
    // destroyed, so they stay reachable to the program's end.
    static auto& brushes = *new std::map<int, HBRUSH__*>;
    // Each system colour gets one brush made on its first request, keeping the colour it had then.
    HBRUSH__*& b = brushes[nIndex];
    if (!b) {
        b = new HBRUSH__;
        b->stock = true;
        b->color = GetSysColor(nIndex);
    }
    return b;
}

CGdiObject* platform::StockObject(int nIndex)
{
    StockObjects& s = Stocks();
    switch (nIndex) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: return &s.brushes[nIndex];
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case SYSTEM_FONT: return &s.systemFont;
    case DEFAULT_GUI_FONT: return &s.guiFont;
    default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int nIndex)
{
    CGdiObject* o = StockObject(nIndex);
    return o ? o->m_hObject : nullptr;
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    // Only a listed record is deleted, and it is removed from the set first, so deleting it a
    // second time returns FALSE.
    if (!hObject)
        return FALSE;
    GdiRecord* r = FromHandle(hObject);
    auto& live = LiveRecords();
    auto it = live.find(r);
    if (it == live.end())
        return FALSE; // a stock object, or one deleted already
    live.erase(it);
    delete r;
    return TRUE;
}

// Fonts of windows.

namespace {
struct WindowFont {
    // The widget pointer shows whether the window still has the same widget. The set font belongs
    // to the caller; own is kept for GetFont when no font was set.
    QPointer<QWidget> widget;
    CFont* set = nullptr;
    std::unique_ptr<CFont> own;
};
std::map<const HWND__*, WindowFont>& WindowFonts()
{
    // The entries' fonts delete their records from the live set when the map goes at exit:
    // made first, the set is gone last. A window's font may be asked for before any
    // drawing object is made.
    LiveRecords();
    static std::map<const HWND__*, WindowFont> fonts;
    return fonts;
}
// The entry of a live window (dropping entries of windows that are gone).
WindowFont* FontEntry(const HWND__* rec, bool make)
{
    // Every call first drops the entries of windows that are gone or whose widget has changed.
    // This keeps a reused window record from getting a stale font.
    auto& fonts = WindowFonts();
    for (auto it = fonts.begin(); it != fonts.end();)
        it = (!IsLiveRecord(it->first) || it->second.widget != it->first->widget) ? fonts.erase(it) : std::next(it);
    if (!IsLiveRecord(rec) || !rec->widget)
        return nullptr;
    auto it = fonts.find(rec);
    if (it != fonts.end())
        return &it->second;
    if (!make)
        return nullptr;
    WindowFont& f = fonts[rec];
    f.widget = rec->widget;
    return &f;
}
} // namespace

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    WindowFont* f = FontEntry(m_hWnd, true);
    if (!f || !pFont)
        return;
    // Only the pointer is kept; the widget gets a copy of the font as it is now.
    f->set = pFont;
    m_hWnd->widget->setFont(FontOf(pFont));
    if (bRedraw)
        m_hWnd->widget->update();
}

CFont* CWnd::GetFont() const
{
    WindowFont* f = FontEntry(m_hWnd, true);
    if (!f)
        return nullptr;
    // A set font is returned while it still holds a handle. Otherwise the entry's own font is
    // refreshed from the widget's font on every call.
    if (f->set && f->set->m_hObject)
        return f->set;
    if (!f->own)
        f->own = std::make_unique<CFont>();
    SetFontRecord(*f->own, m_hWnd->widget->font());
    return f->own.get();
}
