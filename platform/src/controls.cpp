// Template controls: the widget for each kind, its record and what the kinds share.
#include "controlsimpl.h"

#include <QApplication>

#include <algorithm>
#include <cstring>

#include "afxflash.h"
#include "afxloop.h"

namespace platform {

namespace {
// Set through SetFlashMaker. While it is null, CreateControl makes each Flash item with MakeEmpty
// instead.
HostedMaker g_flashMaker = nullptr;

// What a Flash item is in a program without the control: an area that shows nothing and
// takes no input, as a control that failed to load.
class EmptyOps : public WindowOps {
public:
    std::string Kind() const override { return "empty"; }
    CString GetText() const override { return CString(); }
    void SetText(const CString&) override {}
};

// The record takes ownership of the ops and of the plain CWnd made here. NoFocus keeps the area
// out of the tab order, and CreateControl's focus step never changes it.
ControlParts MakeEmpty(QWidget* parent)
{
    ControlParts parts;
    parts.widget = new Bridge<QWidget>(parent);
    parts.widget->setFocusPolicy(Qt::NoFocus);
    parts.ops = std::make_unique<EmptyOps>();
    parts.object = std::make_unique<CWnd>();
    return parts;
}
} // namespace

// Only controls created after this call are affected. Passing null goes back to empty areas.
void SetFlashMaker(HostedMaker maker)
{
    g_flashMaker = maker;
}

// False for a dead record, a record without ops, or ops whose Movie reports nothing.
bool MovieStateOf(HWND h, MovieState& state)
{
    return IsLiveRecord(h) && h->ops && h->ops->Movie(state);
}

// Returns null when the chosen maker gave no widget. Otherwise the record owns the maker's ops and
// object, and wnd points at that object until CreateControlFor attaches another. Enabled state,
// focus and visibility come from the item's style bits.
HWND__* CreateControl(const DlgItem& item, QWidget* parent, const QFont& font, const QRect& pixels)
{
    EnsureApplication();
    ControlParts parts;
    switch (item.kind) {
    case Ctl::Button: parts = MakeButton(item, parent); break;
    case Ctl::Edit: parts = MakeEdit(item, parent); break;
    case Ctl::Static: parts = MakeStatic(item, parent); break;
    case Ctl::ComboBox: parts = MakeComboBox(item, parent); break;
    case Ctl::ListView: parts = MakeListView(item, parent); break;
    case Ctl::Flash: parts = g_flashMaker ? g_flashMaker(item, parent) : MakeEmpty(parent); break;
    }
    if (!parts.widget)
        return nullptr;
    QWidget* w = parts.widget;
    w->setFont(font);
    QRect r = pixels;
    // Example: a template height of 100 px with a size hint of 22 px gives a 22 px widget.
    if (item.kind == Ctl::ComboBox) {
        // A combo box's template height includes its dropped list.
        r.setHeight(std::min(r.height(), w->sizeHint().height()));
    }
    w->setGeometry(r);
    // Windows puts each template control below the ones before it.
    w->lower();

    HWND__* rec = NewRecord(w, nullptr);
    rec->isControl = true;
    rec->id = item.id;
    rec->style = item.style;
    rec->ops = std::move(parts.ops);
    rec->ownObject = std::move(parts.object);
    rec->wnd = rec->ownObject.get();
    rec->wnd->m_hWnd = rec;

    w->setEnabled(!(item.style & WS_DISABLED));
    // Widgets made with NoFocus (group boxes, empty areas) stay out of focus. The others take Tab
    // focus only with WS_TABSTOP, and otherwise take focus only from a click.
    if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (item.style & WS_VISIBLE)
        w->show();
    else
        w->hide();
    return rec;
}

// Refuses a null object, an object already attached, and a parent that is not live or has no
// widget. The edges become a position and a size: {10,20,110,45} gives 100x25 at (10,20).
// PreSubclassWindow runs only after m_hWnd is set.
BOOL CreateControlFor(CWnd* object, Ctl kind, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!object || object->m_hWnd || !parent || !IsLiveRecord(parent->m_hWnd) || !parent->m_hWnd->widget)
        return FALSE;
    DlgItem item{kind, (int)id, text ? text : "", 0, 0, 0, 0, style};
    QWidget* pw = parent->m_hWnd->widget;
    HWND__* rec = CreateControl(item, pw, pw->font(),
                                QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    if (!rec)
        return FALSE;
    // A window made at run time goes on top of its siblings.
    rec->widget->raise();
    // The caller's object becomes wnd, while ownObject keeps the one the maker made.
    rec->wnd = object;
    object->m_hWnd = rec;
    object->PreSubclassWindow();
    return TRUE;
}

// Fills colors only when a brush came back. A parent handler gets the first say, then the control
// itself through the reflected message. The text and back colours of dc start at the system
// defaults, so a handler that only returns a brush still yields sensible colours.
bool AskCtlColors(HWND__* rec, UINT message, CtlColors& colors)
{
    if (!IsLiveRecord(rec) || !rec->widget || !rec->wnd)
        return false;
    HWND__* parent = RecordOf(rec->widget->parentWidget());
    HDC__* h = NewWindowDC(nullptr, rec->widget, rec->widget->rect());
    HBRUSH brush = nullptr;
    {
        CDC dc;
        dc.Attach(h);
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        // Edits default to the window colour, every other kind to the button face.
        dc.SetBkColor(GetSysColor(message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE));
        if (parent && parent->wnd)
            brush = (HBRUSH)parent->wnd->SendMessage(message, (WPARAM)&dc, (LPARAM)rec);
        // A parent that leaves the colours alone lets the control choose its own.
        if (!brush && IsLiveRecord(rec) && rec->wnd)
            brush = (HBRUSH)rec->wnd->SendMessage(WM_REFLECT_BASE + WM_CTLCOLORSTATIC, (WPARAM)&dc, 0);
        if (brush) {
            colors.text = dc.GetTextColor();
            colors.transparent = brush->null;
            colors.back = brush->color;
        }
        dc.Detach();
    }
    FreeWindowDC(h);
    return brush != nullptr;
}

bool ApplyCtlColors(QWidget* widget, UINT message, QPalette::ColorRole textRole, QPalette::ColorRole backRole)
{
    HWND__* rec = RecordOf(widget);
    if (!rec)
        return false;
    CtlColors c;
    bool got = AskCtlColors(rec, message, c);
    if (!IsLiveRecord(rec))
        return false;
    // Only a change touches the palette, so painting does not start painting again.
    qulonglong key = got ? ((qulonglong)c.text | ((qulonglong)c.back << 24) | ((qulonglong)(c.transparent ? 1 : 2) << 48)) : 0;
    if (rec->ctlColorKey == key)
        return false;
    rec->ctlColorKey = key;
    // No colours chosen: back to the default palette with no filled background.
    if (!got) {
        widget->setPalette(QPalette());
        widget->setAutoFillBackground(false);
        return true;
    }
    QPalette pal = widget->palette();
    pal.setColor(textRole, ToQColor(c.text));
    // A transparent brush leaves the back role as the widget had it.
    if (!c.transparent)
        pal.setColor(backRole, ToQColor(c.back));
    widget->setPalette(pal);
    // The widget fills its own background only for an opaque colour on the Window role.
    widget->setAutoFillBackground(!c.transparent && backRole == QPalette::Window);
    return true;
}

// Gives the innermost event being dispatched to rec, but only when it carries this message, has
// not yet been defaulted and is a mouse event.
QMouseEvent* CurrentMouseEvent(HWND__* rec, UINT msg)
{
    if (!IsLiveRecord(rec) || rec->current.empty())
        return nullptr;
    CurrentEvent& ce = rec->current.back();
    if (ce.message != msg || ce.defaulted || !IsMouseEvent(ce.event))
        return nullptr;
    return static_cast<QMouseEvent*>(ce.event);
}

// Marks the innermost event as defaulted with a true result, so the defaulted checks here and in
// CButton::DefWindowProc no longer act on it.
void SkipCurrentDefault(HWND__* rec, UINT msg)
{
    if (!IsLiveRecord(rec) || rec->current.empty())
        return;
    CurrentEvent& ce = rec->current.back();
    if (ce.message == msg && !ce.defaulted) {
        ce.defaulted = true;
        ce.baseResult = true;
    }
}

// Wheel and other events are not counted; null gives false.
bool IsMouseEvent(const QEvent* e)
{
    if (!e)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

namespace {
// Bytes of one character (or surrogate pair) in GBK.
int CharBytes(const QString& s, int i, int& width, bool crlf)
{
    // A high surrogate followed by another unit is taken as one two-unit character. ASCII costs 1
    // byte, or 2 for a newline when crlf counts it as CR LF.
    QChar c = s[i];
    width = (c.isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    if (c.unicode() < 0x80)
        return (crlf && c == QLatin1Char('\n')) ? 2 : 1;
    return FromQ(s.mid(i, width)).GetLength();
}
} // namespace

// Example: "a\nb" with crlf gives 3 converted bytes plus 1 for the newline, 4.
int GbkLength(const QString& s, bool crlf)
{
    int n = FromQ(s).GetLength();
    if (crlf)
        n += (int)s.count(QLatin1Char('\n'));
    return n;
}

// Stops before the first character that would pass the limit, so a character or surrogate pair is
// never split. Example: "a中b" with 2 bytes gives "a", since 中 would bring it to 3.
QString CutToGbkBytes(const QString& s, int bytes, bool crlf)
{
    int used = 0;
    int i = 0;
    while (i < s.size()) {
        int width = 1;
        int b = CharBytes(s, i, width, crlf);
        if (used + b > bytes)
            break;
        used += b;
        i += width;
    }
    return s.left(i);
}

// A byte count that falls inside a character rounds up past it. Example: "a中b" with 2 bytes gives
// index 2, after 中.
int GbkIndex(const QString& s, int bytes, bool crlf)
{
    int used = 0;
    int i = 0;
    while (i < s.size() && used < bytes) {
        int width = 1;
        used += CharBytes(s, i, width, crlf);
        i += width;
    }
    return i;
}

// Writes at most len-1 bytes plus a terminator and returns the bytes written. For a null buffer or
// len <= 0 it writes nothing and returns 0.
int CopyToBuffer(const CString& text, LPTSTR buf, int len)
{
    if (!buf || len <= 0)
        return 0;
    const std::string& s = text.str();
    int n = std::min<int>((int)s.size(), len - 1);
    // Back off a lead byte whose trail byte does not fit.
    int i = 0;
    while (i < n) {
        // A byte of 0x81 or above is taken as a lead byte with one trail byte. Example: "ab中" into
        // len 4 gives n = 3; 中 needs bytes 2..3, so it is dropped and "ab" is written, returning
        // 2.
        int w = ((unsigned char)s[i] >= 0x81 && i + 1 < (int)s.size()) ? 2 : 1;
        if (i + w > n)
            break;
        i += w;
    }
    std::memcpy(buf, s.data(), i);
    buf[i] = '\0';
    return i;
}

} // namespace platform
