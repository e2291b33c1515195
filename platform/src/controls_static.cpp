// Statics: text, pictures (bitmaps and icons of the resources) and plain rectangles.
// Text statics ask their parent, or themselves, for their colours before painting.
#include "controlsimpl.h"

#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <list>

namespace platform {

namespace {

DWORD TypeOf(const HWND__* rec)
{
    return rec ? (rec->style & SS_TYPEMASK) : SS_LEFT;
}

class StaticOps : public WindowOps {
public:
    StaticOps(QLabel* l, const CString& t) : label(l), text(t) {}
    std::string Kind() const override { return "static"; }
    CString GetText() const override { return text; }
    void SetText(const CString& t) override
    {
        text = t;
        HWND__* rec = RecordOf(label);
        DWORD type = TypeOf(rec);
        if (!label || type == SS_ICON || type == SS_BITMAP)
            return;
        QString q = ToQ(t);
        label->setText((rec && (rec->style & SS_NOPREFIX)) ? q : WithoutPrefixes(q));
    }

    QPointer<QLabel> label;
    CString text;
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
};

// What the pixels of a text static on its own opaque background depend on: its text and
// how it is laid out, the font, the colours of the group it is drawn in, its size, and the
// device's resolution.
struct StaticLookKey {
    QSize size;
    QRgb text = 0;
    QRgb back = 0;
    QRgb light = 0;
    int group = 0;
    bool enabled = false;
    int alignment = 0;
    bool wordWrap = false;
    int indent = 0;
    int margin = 0;
    QMargins contents;
    int direction = 0;
    int dpiX = 0;
    int dpiY = 0;
    const QStyle* style = nullptr;
    QString shown;
    QFont font;

    bool operator==(const StaticLookKey& o) const = default;
};

// A look and the part of it that was painted: a static partly under a sibling is never
// painted there, and its look serves paints of no more than that part.
struct StaticLook {
    StaticLookKey key;
    QImage picture;
    QRegion painted;
};

// The looks painted last, newest first, shared by every static. A chat's display lines
// move their texts up a line with each message, so a line mostly shows what another line
// showed a moment ago: a look laid out once is copied after. A few dozen lines' worth at
// most, and larger statics are painted each time.
constexpr size_t kStaticLooksKept = 24;
constexpr qsizetype kStaticLookMostBytes = 32 * 1024;

std::list<StaticLook>& KeptStaticLooks()
{
    // Never destroyed: statics may still paint while static objects go.
    static auto* looks = new std::list<StaticLook>;
    return *looks;
}

// Set while a picture is taken that must be painted afresh.
bool g_paintStaticsAfresh = false;

class StaticWidget : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // New colours come after the toolkit filled the background in the old ones: the
        // paint that follows them (they ask for it) is the one to keep.
        bool recoloured = ApplyCtlColors(this, WM_CTLCOLORSTATIC, QPalette::WindowText, QPalette::Window);
        StaticLookKey key;
        bool keep = !recoloured && KeyOfLook(key);
        std::list<StaticLook>& looks = KeptStaticLooks();
        auto it = keep ? std::find_if(looks.begin(), looks.end(), [&](const StaticLook& l) { return l.key == key; })
                       : looks.end();
        if (it != looks.end() && !g_paintStaticsAfresh) {
            if ((e->region() - it->painted).isEmpty()) {
                looks.splice(looks.begin(), looks, it);
                QPainter p(this);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, it->picture);
                return;
            }
        }
        QLabel::paintEvent(e);
        // A look painted one pixel to a pixel is taken from where it was painted, in place of
        // one kept of less of it.
        QRegion painted = e->region() & rect();
        if (!keep || painted.isEmpty() || (it != looks.end() && (painted - it->painted).isEmpty()))
            return;
        QPainter p(this);
        QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
        QTransform at = p.deviceTransform();
        if (!device || device->devType() != QInternal::Image || at.type() > QTransform::TxTranslate
            || at.dx() != (int)at.dx() || at.dy() != (int)at.dy())
            return;
        const QImage* image = static_cast<const QImage*>(device);
        QRect from(QPoint((int)at.dx(), (int)at.dy()), size());
        if (image->devicePixelRatio() != 1.0 || !image->rect().contains(from))
            return;
        if (it != looks.end())
            looks.erase(it);
        looks.push_front(StaticLook{std::move(key), image->copy(from), std::move(painted)});
        if (looks.size() > kStaticLooksKept)
            looks.pop_back();
    }
    // Only an SS_NOTIFY static takes the mouse; it reports the press as a click.
    void mousePressEvent(QMouseEvent* e) override
    {
        QLabel::mousePressEvent(e);
        HWND__* rec = RecordOf(this);
        if (rec && (rec->style & SS_NOTIFY) && e->button() == Qt::LeftButton) {
            e->accept();
            NotifyParentCommand(rec, STN_CLICKED);
        }
    }

private:
    bool KeyOfLook(StaticLookKey& key) const;
};

// A static whose pixels are its own alone: a text on a solid opaque background, without
// frame or picture. One painted over its parent's background is painted each time.
bool StaticWidget::KeyOfLook(StaticLookKey& key) const
{
    if (!autoFillBackground() || frameShape() != QFrame::NoFrame || textFormat() != Qt::PlainText
        || !pixmap().isNull() || devicePixelRatio() != 1.0
        || (qsizetype)width() * height() * 4 > kStaticLookMostBytes || width() <= 0 || height() <= 0)
        return false;
    const QPalette& pal = palette();
    QPalette::ColorGroup group = pal.currentColorGroup();
    const QBrush& back = pal.brush(group, backgroundRole());
    if (back.style() != Qt::SolidPattern || back.color().alpha() != 255)
        return false;
    key.size = size();
    key.text = pal.brush(group, foregroundRole()).color().rgba();
    key.back = back.color().rgba();
    key.light = pal.color(group, QPalette::Light).rgba();
    key.group = group;
    key.enabled = isEnabled();
    key.alignment = (int)alignment();
    key.wordWrap = wordWrap();
    key.indent = indent();
    key.margin = margin();
    key.contents = contentsMargins();
    key.direction = layoutDirection();
    key.dpiX = logicalDpiX();
    key.dpiY = logicalDpiY();
    key.style = style();
    key.shown = text();
    key.font = font();
    return true;
}

StaticOps* OpsOfStatic(const CWnd* w)
{
    return OpsOf<StaticOps>(w->m_hWnd);
}

void ShowPixmap(QLabel* label, const QPixmap& pm, bool scaled)
{
    label->setScaledContents(scaled);
    label->setPixmap(pm);
}

} // namespace

PaintStaticsAfresh::PaintStaticsAfresh() : before(g_paintStaticsAfresh)
{
    g_paintStaticsAfresh = true;
}

PaintStaticsAfresh::~PaintStaticsAfresh()
{
    g_paintStaticsAfresh = before;
}

ControlParts MakeStatic(const DlgItem& item, QWidget* parent)
{
    ControlParts parts;
    auto* label = new Bridge<StaticWidget>(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    DWORD style = item.style;
    DWORD type = style & SS_TYPEMASK;
    auto ops = std::make_unique<StaticOps>(label, CString(item.text ? item.text : ""));
    switch (type) {
    case SS_BITMAP: {
        // A picture fills its template rectangle.
        QImage img;
        if (item.image && ResourceBitmap(item.image, img))
            ShowPixmap(label, QPixmap::fromImage(img), true);
        break;
    }
    case SS_ICON: {
        HICON icon = item.image ? LoadIcon(nullptr, item.image) : nullptr;
        if (icon) {
            ShowPixmap(label, IconPixmap(icon), false);
            ops->icon = icon;
        }
        label->setAlignment((style & SS_CENTERIMAGE) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
        break;
    }
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
        label->setPalette(pal);
        label->setAutoFillBackground(true);
        break;
    }
    case SS_BLACKFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    default: {
        Qt::Alignment h = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(h | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        // The system wraps the text of the left, centred and right kinds.
        label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        QString q = ToQ(item.text ? item.text : "");
        label->setText((style & SS_NOPREFIX) ? q : WithoutPrefixes(q));
        break;
    }
    }
    if (style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without SS_NOTIFY a static lets the mouse through to the window under it.
    if (!(style & SS_NOTIFY))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    parts.widget = label;
    parts.ops = std::move(ops);
    parts.object = std::make_unique<CStatic>();
    return parts;
}

} // namespace platform

using namespace platform;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlFor(this, Ctl::Static, lpszText, dwStyle, rect, pParentWnd, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    StaticOps* o = OpsOfStatic(this);
    if (!o || !o->label)
        return nullptr;
    HBITMAP old = o->bitmap;
    o->bitmap = hBitmap;
    if (hBitmap)
        ShowPixmap(o->label, QPixmap::fromImage(BitmapImage(hBitmap)), true);
    else
        o->label->clear();
    return old;
}

HBITMAP CStatic::GetBitmap() const
{
    StaticOps* o = OpsOfStatic(this);
    return o ? o->bitmap : nullptr;
}

HICON CStatic::SetIcon(HICON hIcon)
{
    StaticOps* o = OpsOfStatic(this);
    if (!o || !o->label)
        return nullptr;
    HICON old = o->icon;
    o->icon = hIcon;
    if (hIcon)
        ShowPixmap(o->label, IconPixmap(hIcon), false);
    else
        o->label->clear();
    return old;
}

HICON CStatic::GetIcon() const
{
    StaticOps* o = OpsOfStatic(this);
    return o ? o->icon : nullptr;
}
