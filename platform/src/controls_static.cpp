// Statics: text, pictures (bitmaps and icons of the resources) and plain rectangles.
// Text statics ask their parent, or themselves, for their colours before painting.
#include "controlsimpl.h"

#include <QLabel>
#include <QPaintEvent>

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

class StaticWidget : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyCtlColors(this, WM_CTLCOLORSTATIC, QPalette::WindowText, QPalette::Window);
        QLabel::paintEvent(e);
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
};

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
