// The records behind drawing handles and device contexts. Internal to the layer.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

#include "afxgdi.h"
#include "afxres.h"

namespace platform {

enum class GdiKind { Pen, Brush, Font, Bitmap };

// Every pen, brush, font and bitmap handle points at one of these.
struct GdiRecord {
    explicit GdiRecord(GdiKind k) : kind(k) {}
    virtual ~GdiRecord() = default;
    GdiKind kind;
    bool stock = false;
};

} // namespace platform

struct HPEN__ : platform::GdiRecord {
    HPEN__() : GdiRecord(platform::GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct HBRUSH__ : platform::GdiRecord {
    HBRUSH__() : GdiRecord(platform::GdiKind::Brush) {}
    COLORREF color = 0;
    bool null = false;
};

struct HFONT__ : platform::GdiRecord {
    HFONT__() : GdiRecord(platform::GdiKind::Font) {}
    QFont font;
    LOGFONT lf;
};

struct HBITMAP__ : platform::GdiRecord {
    HBITMAP__() : GdiRecord(platform::GdiKind::Bitmap) {}
    QImage image;
};

struct HICON__ {
    QPixmap pixmap;
    // A resource icon is drawn the first time its picture is asked for (IconPixmap): a
    // window's own icon is kept, not drawn, and drawing one loads a font of its own.
    std::unique_ptr<platform::IconResource> undrawn;
    int hotX = 0;
    int hotY = 0;
    bool shared = false; // loaded from the resources: one handle per id, never destroyed
    UINT id = 0;         // the icon resource it was drawn from (0: none)
};

// A device context: where it draws and the state drawing uses.
struct HDC__ {
    CDC* dc = nullptr;                // the object FromHandle returns
    std::unique_ptr<CDC> tempDC;      // made by FromHandle when no object was attached
    QPainter* painter = nullptr;      // active painter, or null (memory DCs begin lazily)
    bool ownsPainter = false;
    QPointer<QWidget> widget;         // the window it belongs to (its font is the default)
    QImage scratch;                   // device of contexts that only measure
    bool memory = false;
    QRect clip;                       // device coordinates
    QPoint org;                       // logical point at the device's top left
    QPoint pos;                       // current position of MoveTo/LineTo
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;
    COLORREF text = 0;
    COLORREF bk = 0xFFFFFF;
    int bkMode = OPAQUE;
};

namespace platform {

// Drawing objects.

// Registers a record made by a Create function, so that DeleteObject may delete it.
void RegisterRecord(GdiRecord* rec);
// The record of an object's handle when it is of that kind, else null.
HPEN__* PenRecord(const CPen* pen);
HBRUSH__* BrushRecord(const CBrush* brush);
HFONT__* FontRecord(const CFont* font);
HBITMAP__* BitmapRecord(const CBitmap* bitmap);

// The objects every context starts with, and GetStockObject's.
struct StockObjects {
    CBrush brushes[6];
    CPen whitePen, blackPen, nullPen;
    CFont systemFont, guiFont;
    CBitmap oneByOne;
};
StockObjects& Stocks();
// The stock object of a GetStockObject index, or null.
CGdiObject* StockObject(int nIndex);

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
HGDIOBJ ToHandle(GdiRecord* rec);
GdiRecord* FromHandle(HGDIOBJ h);

// A context drawing with painter on a window (a paint event's or a drawing item's), or,
// with painter null, one that only measures with the window's font.
HDC__* NewWindowDC(QPainter* painter, QWidget* widget, const QRect& clip);
// Ends a context made by NewWindowDC (its painter stays with the caller).
void FreeWindowDC(HDC__* dc);
bool IsLiveDC(const HDC__* dc);
// The painter of a context with its window origin applied, begun on demand; null when
// the context cannot draw (a memory context without a bitmap).
QPainter* DcPainter(HDC__* dc);
// Text shown for a caption with "&" prefixes: "&&" is "&", a single "&" is dropped.
QString WithoutPrefixes(const QString& s);

// The font a context draws with.
QFont CurrentFont(const HDC__* dc);
// The font record of a window font, for CFont objects that stand for it.
void SetFontRecord(CFont& font, const QFont& qfont);
QFont FontOf(const CFont* font);
LOGFONT LogFontOf(const QFont& font);

// Images of the running program's resources.
bool ResourceBitmap(UINT id, QImage& image);
QPixmap IconPixmap(HICON icon);
QImage BitmapImage(HBITMAP bitmap);
// A new, non-shared icon of an image (ExtractIcon of image lists).
HICON NewIcon(const QPixmap& pixmap);
// Drawing an icon or image into a context (grey when disabled).
void DrawPixmap(HDC__* dc, const QPoint& pt, const QSize& size, const QPixmap& pixmap, bool disabled);

} // namespace platform

// An image list's images.
struct HIMAGELIST__ {
    int cx = 16;
    int cy = 16;
    COLORREF bk = 0xFFFFFFFF;
    std::vector<QImage> images;
    // One icon per image, made when a list row first shows it and shared by every row
    // after; emptied whenever the images change.
    std::vector<QIcon> icons;
    // Lists showing these images, refreshed when the images change.
    std::vector<QPointer<QWidget>> users;
};
