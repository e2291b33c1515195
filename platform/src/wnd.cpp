// CWnd: window records, message dispatch and the window operations.
#include "wndimpl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

#include "afxdlg.h"
#include "afxkbd.h"
#include "afxloop.h"
#include "afxmenu.h"
#include "screen.h"
#include "testdesktop.h"
#include "trace.h"

namespace platform {

namespace {

// How long after the member's last press of a mouse button or a key, or after the program's
// start, it may still take the keyboard.
constexpr qint64 kRecentInputMs = 3000;
constexpr qint64 kStartGraceMs = 5000;

// Notes when the member's own presses last reached the program.
class InputClock : public QObject {
public:
    InputClock()
    {
        started.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    QElapsedTimer started;
    QElapsedTimer lastInput;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->spontaneous() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
            lastInput.start();
            // A window shown without the keyboard takes it when the member presses in it.
            if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
                QWidget* top = static_cast<QWidget*>(o)->window();
                if (top->windowFlags() & Qt::WindowDoesNotAcceptFocus) {
                    KeepKeyboardAway(top, false);
                    top->activateWindow();
                }
            }
        }
        return false;
    }
};

InputClock* Clock()
{
    static InputClock* clock = QCoreApplication::instance() ? new InputClock : nullptr;
    return clock;
}

bool StartedInForeground()
{
    const char* given = std::getenv("VORNASIL_FOREGROUND");
    return !given || std::strcmp(given, "0") != 0;
}


std::vector<HWND__*>& Records()
{
    static std::vector<HWND__*> records;
    return records;
}

// The live records by their widgets: every event, paint and colour question of a window
// starts by finding its record, and a look-up by the widget's property name went through
// every property of the widget's classes first. Never destroyed: widgets may still take
// events while static objects go.
std::unordered_map<const QWidget*, HWND__*>& RecordsByWidget()
{
    static auto* byWidget = new std::unordered_map<const QWidget*, HWND__*>;
    return *byWidget;
}

// The live records themselves, for the question whether a handle still names a window
// (never destroyed either).
std::unordered_set<const HWND__*>& LiveRecords()
{
    static auto* live = new std::unordered_set<const HWND__*>;
    return *live;
}

// Destroyed windows' records, emptied and kept for good (see DestroyRecord); held here so
// that they stay reachable rather than lost.
std::vector<HWND__*>& RetiredRecords()
{
    static std::vector<HWND__*>* retired = new std::vector<HWND__*>;
    return *retired;
}

const QEvent::Type kPostedMessage = QEvent::Type(QEvent::User + 1);

// A message queued by PostMessage.
class PostedMessageEvent : public QEvent {
public:
    PostedMessageEvent(UINT m, WPARAM w, LPARAM l) : QEvent(kPostedMessage), msg(m), wp(w), lp(l) {}
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// A window that default handling of a message it does not know leaves alone.
class GenericOps : public WindowOps {
public:
    explicit GenericOps(QWidget* w) : m_w(w) {}
    std::string Kind() const override { return "window"; }
    CString GetText() const override { return m_w ? FromQ(m_w->windowTitle()) : CString(); }
    void SetText(const CString& t) override
    {
        if (m_w)
            m_w->setWindowTitle(ToQ(t));
    }

private:
    QPointer<QWidget> m_w;
};

WPARAM MouseFlags(const QMouseEvent* me)
{
    WPARAM f = 0;
    if (me->buttons() & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (me->buttons() & Qt::RightButton)
        f |= MK_RBUTTON;
    if (me->modifiers() & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (me->modifiers() & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

int VirtualKey(const QKeyEvent* ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Delete: return 0x2E;
    default:
        if (ke->key() >= Qt::Key_0 && ke->key() <= Qt::Key_9)
            return ke->key();
        if (ke->key() >= Qt::Key_A && ke->key() <= Qt::Key_Z)
            return ke->key();
        return 0;
    }
}

// Runs a message through the window with the toolkit event as its default handling.
bool RunWithEvent(HWND__* rec, QEvent* e, const std::function<bool(QEvent*)>& base, UINT msg, WPARAM wp, LPARAM lp)
{
    rec->current.push_back(CurrentEvent{msg, e, base});
    CWnd* wnd = rec->wnd;
    wnd->WindowProc(msg, wp, lp);
    bool result = true;
    if (IsLiveRecord(rec) && !rec->current.empty()) {
        result = rec->current.back().defaulted ? rec->current.back().baseResult : true;
        rec->current.pop_back();
    }
    return result;
}

// Messages for events the toolkit handles first (the window already moved, resized...).
void AfterEvent(HWND__* rec, UINT msg, WPARAM wp, LPARAM lp)
{
    if (IsLiveRecord(rec) && rec->wnd)
        rec->wnd->WindowProc(msg, wp, lp);
}

} // namespace

HWND__* NewRecord(QWidget* widget, CWnd* wnd)
{
    Clock();
    auto* rec = new HWND__;
    rec->widget = widget;
    rec->wnd = wnd;
    rec->ops = std::make_unique<GenericOps>(widget);
    // A widget gone without its record may have left its address to this one.
    RecordsByWidget()[widget] = rec;
    // A window hears of the mouse moving over it with no button held, as every window
    // does on Windows (hover looks and pointer-following handlers wait for it); a
    // scrolling control's viewport is what the pointer moves over.
    widget->setMouseTracking(true);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->viewport()->setMouseTracking(true);
    Records().push_back(rec);
    LiveRecords().insert(rec);
    if (wnd)
        wnd->m_hWnd = rec;
    return rec;
}

HWND__* RecordOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto& byWidget = RecordsByWidget();
    auto it = byWidget.find(widget);
    // A record whose widget has gone names no newer widget at the same address.
    return it != byWidget.end() && it->second->widget.data() == widget ? it->second : nullptr;
}

std::vector<HWND__*> AllRecords()
{
    return Records();
}

bool IsLiveRecord(const HWND__* rec)
{
    return rec && LiveRecords().count(rec) != 0;
}

void DestroyRecord(HWND__* rec)
{
    if (!IsLiveRecord(rec) || rec->destroying)
        return;
    rec->destroying = true;
    // Children first know their parent is going, as Windows sends WM_DESTROY top-down.
    if (rec->wnd)
        rec->wnd->WindowProc(WM_DESTROY, 0, 0);
    std::vector<HWND__*> children;
    for (HWND__* r : Records())
        if (r != rec && r->widget && rec->widget && rec->widget->isAncestorOf(r->widget))
            children.push_back(r);
    for (HWND__* c : children)
        DestroyRecord(c);
    for (auto& t : rec->timers)
        delete t.second;
    rec->timers.clear();
    if (rec->widget && rec->widget->isWindow())
        trace::Write("window_closed", {{"template", (long long)rec->templateId},
                                       {"title", AfxGbkToUtf8(rec->ops->GetText().str())}});
    CWnd* wnd = rec->wnd;
    auto& r = Records();
    r.erase(std::find(r.begin(), r.end(), rec));
    LiveRecords().erase(rec);
    auto& byWidget = RecordsByWidget();
    auto entry = rec->widget ? byWidget.find(rec->widget.data()) : byWidget.end();
    if (entry == byWidget.end() || entry->second != rec)
        entry = std::find_if(byWidget.begin(), byWidget.end(), [rec](const auto& e) { return e.second == rec; });
    if (entry != byWidget.end())
        byWidget.erase(entry);
    if (QWidget* w = rec->widget) {
        w->hide();
        w->deleteLater();
    }
    // The main window's end is the program's, as with Windows' applications.
    CWinApp* app = AfxGetApp();
    if (app && wnd && app->m_pMainWnd == wnd) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    if (wnd && wnd->m_hWnd == rec) {
        wnd->m_hWnd = nullptr;
        wnd->PostNcDestroy();
    }
    delete rec->systemMenu;
    // The record's memory is kept, emptied, so that no later window ever gets the same
    // handle: a handle kept past its window's end then stays dead instead of naming a
    // newer window.
    rec->systemMenu = nullptr;
    rec->ownObject.reset();
    rec->ops.reset();
    rec->current.clear();
    rec->wnd = nullptr;
    rec->widget = nullptr;
    RetiredRecords().push_back(rec);
}

bool DispatchEvent(HWND__* rec, QEvent* e, const std::function<bool(QEvent*)>& base)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        UINT msg = 0;
        bool right = me->button() == Qt::RightButton;
        if (e->type() == QEvent::MouseMove)
            msg = WM_MOUSEMOVE;
        else if (me->button() != Qt::LeftButton && !right)
            return base(e);
        else if (e->type() == QEvent::MouseButtonPress)
            msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        else if (e->type() == QEvent::MouseButtonRelease)
            msg = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        else
            msg = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        QPoint p = me->position().toPoint();
        bool done = RunWithEvent(rec, e, base, msg, MouseFlags(me), MAKELPARAM(p.x(), p.y()));
        // A move is the business of the window under the pointer (or holding it) alone:
        // the toolkit would pass one its own handling ignored on to the parent. Statics
        // and group boxes are see-through to the mouse, so their parent does get it.
        if (msg == WM_MOUSEMOVE && IsLiveRecord(rec)) {
            std::string kind = rec->ops ? rec->ops->Kind() : std::string();
            bool seeThrough = kind == "static" || (kind == "button" && (rec->style & BS_TYPEMASK) == BS_GROUPBOX);
            if (!seeThrough)
                e->accept();
        }
        return done;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        int vk = VirtualKey(ke);
        bool down = e->type() == QEvent::KeyPress;
        if (vk == 0x11 || vk == 0x0D || vk == 0x10)
            platform::SetKeyDown(vk, down);
        if (ke->modifiers() & Qt::ControlModifier)
            platform::SetKeyDown(0x11, down || vk != 0x11);
        if (vk == 0 || !down)
            return base(e);
        MSG msg{rec, WM_KEYDOWN, (WPARAM)vk, 0, {}};
        if (WalkPreTranslate(rec, &msg))
            return true;
        return RunWithEvent(rec, e, base, WM_KEYDOWN, (WPARAM)vk, 0);
    }
    case QEvent::FocusIn:
        return RunWithEvent(rec, e, base, WM_SETFOCUS, 0, 0);
    case QEvent::FocusOut:
        return RunWithEvent(rec, e, base, WM_KILLFOCUS, 0, 0);
    case QEvent::Paint:
        return RunWithEvent(rec, e, base, WM_PAINT, 0, 0);
    case QEvent::Close:
        // The close box: the window decides through WM_SYSCOMMAND and WM_CLOSE.
        e->ignore();
        rec->wnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::Resize: {
        bool r = base(e);
        QSize s = rec->widget->size();
        UINT type = rec->widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
        AfterEvent(rec, WM_SIZE, type, MAKELPARAM(s.width(), s.height()));
        return r;
    }
    case QEvent::Move: {
        bool r = base(e);
        QPoint p = rec->widget->pos();
        if (rec->widget->isWindow())
            p = DesktopToScreen(p);
        AfterEvent(rec, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
        return r;
    }
    case QEvent::WindowStateChange: {
        bool r = base(e);
        if (!IsLiveRecord(rec))
            return r;
        // The desktop minimised the window (the member's press on its frame) or brought it
        // back; a minimise the program asked for has told the window already.
        if (rec->widget->isMinimized() && !rec->iconic) {
            rec->iconic = true;
            QSize s = rec->widget->size();
            AfterEvent(rec, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(s.width(), s.height()));
        } else if (!rec->widget->isMinimized() && e->spontaneous() && !rec->iconicPending) {
            rec->iconic = false;
        }
        return r;
    }
    default:
        if (e->type() == kPostedMessage) {
            auto* pm = static_cast<PostedMessageEvent*>(e);
            rec->wnd->WindowProc(pm->msg, pm->wp, pm->lp);
            return true;
        }
        return base(e);
    }
}

void NotifyParentCommand(HWND__* control, UINT code)
{
    if (!IsLiveRecord(control) || !control->widget)
        return;
    HWND__* parent = RecordOf(control->widget->parentWidget());
    if (parent && parent->wnd)
        parent->wnd->SendMessage(WM_COMMAND, MAKEWPARAM(control->id, code), (LPARAM)control);
}

LRESULT NotifyParent(HWND__* control, NMHDR* hdr)
{
    if (!IsLiveRecord(control) || !control->widget)
        return 0;
    hdr->hwndFrom = control;
    hdr->idFrom = control->id;
    HWND__* parent = RecordOf(control->widget->parentWidget());
    if (parent && parent->wnd)
        return parent->wnd->SendMessage(WM_NOTIFY, control->id, (LPARAM)hdr);
    return 0;
}

QString ToQ(const char* gbk)
{
    return QString::fromUtf8(AfxGbkToUtf8(std::string(gbk ? gbk : "")).c_str());
}

QString ToQ(const CString& gbk)
{
    return QString::fromUtf8(AfxGbkToUtf8(gbk.str()).c_str());
}

CString FromQ(const QString& s)
{
    return CString(AfxUtf8ToGbk(s.toUtf8().toStdString()));
}

bool WalkPreTranslate(HWND__* rec, MSG* msg)
{
    for (QWidget* w = rec->widget; w; w = w->parentWidget()) {
        HWND__* r = RecordOf(w);
        if (r && r->wnd && r->wnd->PreTranslateMessage(msg))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace platform

using namespace platform;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd && IsLiveRecord(m_hWnd)) {
        HWND__* rec = m_hWnd;
        if (rec->wnd == this && rec->isControl && rec->ownObject && rec->ownObject.get() != this) {
            // A subclassing object goes; the control carries on with its own object.
            rec->wnd = rec->ownObject.get();
        } else if (rec->wnd == this) {
            DestroyRecord(rec);
        }
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return IsLiveRecord(hWnd) ? hWnd->wnd : nullptr;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

namespace {
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT msg, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->thunk; e++) {
            if (e->nMessage != msg)
                continue;
            if (msg == WM_COMMAND || msg == WM_NOTIFY) {
                if (e->nCode == code && id >= e->nID && id <= e->nLastID)
                    return e;
            } else if (msg == WM_REFLECT_BASE + WM_COMMAND || msg == WM_REFLECT_BASE + WM_NOTIFY) {
                if (e->nCode == code)
                    return e;
            } else {
                return e;
            }
        }
    }
    return nullptr;
}
} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        *pResult = 0;
        return OnCommand(wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        *pResult = 0;
        return OnNotify(wParam, lParam, pResult);
    }
    UINT lookup = message;
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG)
        lookup = WM_CTLCOLORSTATIC;
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), lookup, 0, 0);
    if (!e)
        return FALSE;
    *pResult = e->thunk(this, message, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    // A control handles its own notification first when it reflects it.
    if (lParam) {
        CWnd* child = FromHandle((HWND)lParam);
        if (child && child != this) {
            const AFX_MSGMAP_ENTRY* r = FindEntry(child->GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, code, 0);
            if (r && r->thunk(child, WM_REFLECT_BASE + WM_COMMAND, wParam, lParam))
                return TRUE;
        }
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_COMMAND, code, id);
    if (!e)
        return FALSE;
    e->thunk(this, WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = (NMHDR*)lParam;
    if (!hdr)
        return FALSE;
    CWnd* child = FromHandle(hdr->hwndFrom);
    if (child && child != this) {
        const AFX_MSGMAP_ENTRY* r = FindEntry(child->GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, hdr->code, 0);
        if (r && r->thunk(child, WM_REFLECT_BASE + WM_NOTIFY, 0, lParam))
            return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_NOTIFY, hdr->code, (UINT)hdr->idFrom);
    if (!e)
        return FALSE;
    *pResult = e->thunk(this, WM_NOTIFY, 0, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec))
        return 0;
    // The toolkit's own handling of the event that brought this message.
    if (!rec->current.empty()) {
        size_t at = rec->current.size() - 1;
        if (rec->current[at].message == message && !rec->current[at].defaulted) {
            rec->current[at].defaulted = true;
            // The toolkit's handling may send this window further events (a repaint
            // inside a click), which grow rec->current: nothing of it is held across.
            std::function<bool(QEvent*)> base = rec->current[at].base;
            bool result = base(rec->current[at].event);
            if (IsLiveRecord(rec) && at < rec->current.size())
                rec->current[at].baseResult = result;
            return 0;
        }
    }
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(WM_CLOSE); break;
        case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); break;
        case SC_RESTORE: ShowWindow(SW_RESTORE); break;
        case SC_MAXIMIZE: ShowWindow(SW_SHOWMAXIMIZED); break;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT:
        return 0;
    }
    return 0;
}

LRESULT CWnd::Default()
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec) || rec->current.empty())
        return 0;
    return DefWindowProc(rec->current.back().message, 0, 0);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveRecord(m_hWnd))
        return 0;
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return FALSE;
    QCoreApplication::postEvent(m_hWnd->widget, new PostedMessageEvent(message, wParam, lParam));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent)
        return FALSE;
    CWnd* item = pParent->GetDlgItem((int)nID);
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!IsLiveRecord(hWnd) || m_hWnd)
        return FALSE;
    hWnd->wnd = this;
    m_hWnd = hWnd;
    PreSubclassWindow();
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND h = m_hWnd;
    if (IsLiveRecord(h) && h->wnd == this)
        h->wnd = h->ownObject ? h->ownObject.get() : nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (!IsLiveRecord(hWnd) || m_hWnd)
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::DestroyWindow()
{
    if (!IsLiveRecord(m_hWnd))
        return FALSE;
    DestroyRecord(m_hWnd);
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return nullptr;
    for (HWND__* r : Records())
        if (r->isControl && r->id == nID && r->widget && r->widget->parentWidget() == m_hWnd->widget)
            return r->wnd;
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return IsLiveRecord(m_hWnd) ? m_hWnd->id : 0;
}

CWnd* CWnd::GetParent() const
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return nullptr;
    HWND__* p = RecordOf(m_hWnd->widget->parentWidget());
    return p ? p->wnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return nullptr;
    HWND__* p = RecordOf(m_hWnd->widget->window());
    return p ? p->wnd : nullptr;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    if (IsLiveRecord(m_hWnd))
        m_hWnd->ops->SetText(CString(text));
}

void CWnd::GetWindowText(CString& text) const
{
    text = IsLiveRecord(m_hWnd) ? m_hWnd->ops->GetText() : CString();
}

int CWnd::GetWindowText(LPTSTR buf, int nMaxCount) const
{
    if (!buf || nMaxCount <= 0)
        return 0;
    CString t;
    GetWindowText(t);
    int n = std::min(t.GetLength(), nMaxCount - 1);
    std::copy_n(t.str().data(), n, buf);
    buf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString t;
    GetWindowText(t);
    return t.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCTSTR text)
{
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(text);
}

int CWnd::GetDlgItemText(int nID, CString& text) const
{
    text.Empty();
    if (CWnd* w = GetDlgItem(nID))
        w->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned)
{
    CString s;
    if (bSigned)
        s.Format("%d", (int)value);
    else
        s.Format("%u", value);
    SetDlgItemText(nID, s);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* pTrans, BOOL) const
{
    CString s;
    GetDlgItemText(nID, s);
    s.TrimLeft();
    s.TrimRight();
    bool ok = !s.IsEmpty();
    for (int i = 0; i < s.GetLength(); i++)
        if (!((s[i] >= '0' && s[i] <= '9') || (i == 0 && s[i] == '-')))
            ok = false;
    if (pTrans)
        *pTrans = ok;
    return ok ? (UINT)AfxAtoi(s) : 0;
}

void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    if (CWnd* w = GetDlgItem(nID))
        w->m_hWnd->ops->SetChecked(nCheck != 0);
}

UINT CWnd::IsDlgButtonChecked(int nID) const
{
    CWnd* w = GetDlgItem(nID);
    return w && w->m_hWnd->ops->Checked() ? 1 : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec) || !rec->widget)
        return 0;
    QTimer*& t = rec->timers[nIDEvent];
    if (!t) {
        t = new QTimer(rec->widget);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [rec, nIDEvent] {
            if (IsLiveRecord(rec) && rec->wnd)
                rec->wnd->SendMessage(WM_TIMER, nIDEvent, 0);
        });
    }
    t->start((int)std::max<UINT>(nElapse, 1));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec))
        return FALSE;
    auto it = rec->timers.find(nIDEvent);
    if (it == rec->timers.end())
        return FALSE;
    it->second->stop();
    it->second->deleteLater();
    rec->timers.erase(it);
    return TRUE;
}

namespace {

// Hands the toolkit what the turn asked last, once the turn is over: a hide no later
// show undid, and a minimise no later request undid.
void HandOverAtTurnEnd(HWND__* rec)
{
    rec->turnEndQueued = false;
    QWidget* w = rec->widget;
    if (!w)
        return;
    if (rec->hidePending) {
        rec->hidePending = false;
        rec->iconicPending = false;
        if (w->isVisible()) {
            w->hide();
            trace::Write("window_hidden", {{"template", (long long)rec->templateId},
                                           {"title", AfxGbkToUtf8(rec->ops->GetText().str())}});
        }
        return;
    }
    if (!rec->iconicPending)
        return;
    rec->iconicPending = false;
    if (!rec->iconic || !w->isVisible() || w->isMinimized())
        return;
    w->setWindowState((w->windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

// A window manager handles a window's requests in its own time: it may handle a minimise
// after the restore that followed it in the same turn, leaving the window on its icon, or
// a hide after the show that followed it, leaving it off the screen. So a top-level
// window's hide and minimise wait until the program has returned to the event loop, and
// what the turn asked last is all the window manager hears.
void QueueTurnEnd(HWND__* rec)
{
    if (rec->turnEndQueued)
        return;
    rec->turnEndQueued = true;
    QTimer::singleShot(0, rec->widget, [rec] {
        if (IsLiveRecord(rec))
            HandOverAtTurnEnd(rec);
    });
}

} // namespace

BOOL CWnd::ShowWindow(int nCmdShow)
{
    HWND__* rec = m_hWnd;
    if (!IsLiveRecord(rec) || !rec->widget)
        return FALSE;
    QPointer<QWidget> w = rec->widget;
    BOOL wasVisible = w->isVisible() && !rec->hidePending;
    if (rec->inInit)
        rec->visibilitySetInInit = true;
    if (nCmdShow == SW_HIDE) {
        if (w->isWindow() && w->isVisible()) {
            rec->hidePending = true;
            QueueTurnEnd(rec);
        } else {
            w->hide();
        }
        return wasVisible;
    }
    // Shown again in the turn it was hidden in: it never left the screen.
    rec->hidePending = false;
    const bool onScreen = w->isVisible();
    switch (nCmdShow) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        // As on Windows, the window is shown before it reports being minimised (WM_SIZE),
        // so a handler that hides it then (a program that lives in the tray) keeps it
        // hidden.
        if (!w->isVisible())
            ShowByForegroundRule(w);
        const bool wasIconic = rec->iconic;
        rec->iconic = true;
        rec->iconicPending = true;
        QueueTurnEnd(rec);
        if (!wasIconic) {
            QSize s = w->size();
            AfterEvent(rec, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(s.width(), s.height()));
            if (!IsLiveRecord(rec) || !w)
                return wasVisible;
        }
        break;
    }
    case SW_SHOWMAXIMIZED:
        rec->iconic = false;
        PrepareShowByForegroundRule(w);
        w->showMaximized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // A window manager gives the keyboard to a window brought back from its icon,
        // whoever asked: one that may not take it is marked before it comes back.
        rec->iconic = false;
        PrepareShowByForegroundRule(w);
        w->showNormal();
        break;
    default:
        ShowByForegroundRule(w);
        // A minimised window shown comes back minimised.
        if (rec->iconic) {
            rec->iconicPending = true;
            QueueTurnEnd(rec);
        }
        break;
    }
    if (w->isWindow() && onScreen != w->isVisible())
        trace::Write(w->isVisible() ? "window_shown" : "window_hidden",
                     {{"template", (long long)rec->templateId}, {"title", AfxGbkToUtf8(rec->ops->GetText().str())}});
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->widget->isVisible() && !m_hWnd->hidePending;
}

BOOL CWnd::IsIconic() const
{
    return IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->iconic;
}

BOOL CWnd::IsZoomed() const
{
    return IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->widget->isMaximized();
}

BOOL CWnd::IsWindowEnabled() const
{
    return IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->widget->isEnabled();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return FALSE;
    BOOL wasDisabled = !m_hWnd->widget->isEnabled();
    m_hWnd->widget->setEnabled(bEnable != FALSE);
    if (bEnable)
        m_hWnd->style &= ~WS_DISABLED;
    else
        m_hWnd->style |= WS_DISABLED;
    return wasDisabled;
}

namespace {
// Frame thickness of a top-level window: the window rectangle less the client one.
// The frame a top-level window's size and rectangle count: the one a Windows dialog with
// a caption has (a 3-pixel border and a 19-pixel caption), whatever the desktop draws
// around it. Programs size their windows as whole windows, and the client area they mean
// must be the same before the window manager has framed the window, under any window
// manager's theme, and offscreen, where nothing frames it.
QMargins FrameOf(HWND hWnd)
{
    QWidget* w = hWnd->widget;
    if (!w->isWindow() || (hWnd->style & WS_CAPTION) != WS_CAPTION)
        return {};
    return QMargins(3, 22, 3, 3);
}
} // namespace

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MoveWindow(LPCRECT r, BOOL bRepaint)
{
    if (r)
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return FALSE;
    QWidget* w = m_hWnd->widget;
    QMargins m = FrameOf(m_hWnd);
    if (!(nFlags & SWP_NOSIZE)) {
        QSize size(std::max(0, cx - m.left() - m.right()), std::max(0, cy - m.top() - m.bottom()));
        // A window the member cannot resize is still resized by its program.
        if (w->isWindow() && w->minimumSize() == w->maximumSize())
            w->setFixedSize(size);
        else
            w->resize(size);
    }
    if (!(nFlags & SWP_NOMOVE)) {
        if (w->isWindow()) {
            // Its rectangle here counts the frame of FrameOf, whatever frame the desktop
            // draws (or will draw, once the window is shown): the client area goes where
            // that rectangle puts it, so that a window moved to its own rectangle stays
            // where it is.
            w->setGeometry(QRect(ScreenToDesktop(QPoint(x + m.left(), y + m.top())), w->size()));
        } else {
            w->move(x, y);
        }
    }
    if (!(nFlags & SWP_NOZORDER) && w->isWindow()) {
        // HWND_TOPMOST and HWND_NOTOPMOST come cast to a window pointer: never read through them.
        const bool special = pWndInsertAfter == (const CWnd*)HWND_TOPMOST || pWndInsertAfter == (const CWnd*)HWND_NOTOPMOST;
        HWND after = pWndInsertAfter && !special ? pWndInsertAfter->m_hWnd : HWND_TOP;
        if (pWndInsertAfter == (const CWnd*)HWND_TOPMOST || after == HWND_TOPMOST) {
            SetWindowFlagInPlace(w, Qt::WindowStaysOnTopHint, true);
            m_hWnd->exStyle |= WS_EX_TOPMOST;
        } else if (pWndInsertAfter == (const CWnd*)HWND_NOTOPMOST || after == HWND_NOTOPMOST) {
            SetWindowFlagInPlace(w, Qt::WindowStaysOnTopHint, false);
            m_hWnd->exStyle &= ~WS_EX_TOPMOST;
        } else {
            w->raise();
        }
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT r) const
{
    if (!r)
        return;
    *r = RECT{};
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return;
    QWidget* w = m_hWnd->widget;
    QRect g = w->isWindow() ? w->geometry().marginsAdded(FrameOf(m_hWnd)) : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    g.moveTopLeft(DesktopToScreen(g.topLeft()));
    *r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::GetClientRect(LPRECT r) const
{
    if (!r)
        return;
    *r = RECT{};
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        *r = RECT{0, 0, m_hWnd->widget->width(), m_hWnd->widget->height()};
}

void CWnd::ClientToScreen(LPPOINT p) const
{
    if (!p || !IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return;
    QPoint g = DesktopToScreen(m_hWnd->widget->mapToGlobal(QPoint(p->x, p->y)));
    p->x = g.x();
    p->y = g.y();
}

void CWnd::ClientToScreen(LPRECT r) const
{
    if (!r)
        return;
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(LPPOINT p) const
{
    if (!p || !IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return;
    QPoint c = m_hWnd->widget->mapFromGlobal(ScreenToDesktop(QPoint(p->x, p->y)));
    p->x = c.x();
    p->y = c.y();
}

void CWnd::ScreenToClient(LPRECT r) const
{
    if (!r)
        return;
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::CenterWindow(CWnd*)
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return;
    QWidget* w = m_hWnd->widget;
    QRect area = w->isWindow() ? ScreenRect() : w->parentWidget()->rect();
    QSize s = w->isWindow() ? w->frameGeometry().size() : w->size();
    if (w->isWindow() && w->frameGeometry() == w->geometry())
        s = w->geometry().marginsAdded(FrameOf(m_hWnd)).size();
    w->move(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2);
}

void CWnd::Invalidate(BOOL)
{
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        m_hWnd->widget->update();
}

void CWnd::InvalidateRect(LPCRECT r, BOOL bErase)
{
    if (!r) {
        Invalidate(bErase);
        return;
    }
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        m_hWnd->widget->update(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top));
}

void CWnd::UpdateWindow()
{
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->widget->isVisible())
        m_hWnd->widget->repaint();
}

BOOL CWnd::RedrawWindow()
{
    UpdateWindow();
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus()
{
    HWND__* r = RecordOf(QApplication::focusWidget());
    return r ? r->wnd : nullptr;
}

namespace platform {
namespace {

// The window holding the mouse. The record is the layer's own: the toolkit's grab (on X a
// grab of the pointer for the whole display) is taken only while a mouse button is held,
// which is when a capture matters on Windows; a window holding the mouse with no button
// held hears of the pointer leaving it instead. The mouse is let go when its holder is
// disabled, hidden or destroyed, since such a window never hears the move that would
// make it let go, and when a modal box or a menu opens.
class CaptureHolder : public QObject {
public:
    QPointer<QWidget> holder;
    bool toolkitGrab = false;

    void Take(QWidget* w)
    {
        if (holder != w) {
            LetGo(false);
            holder = w;
            w->installEventFilter(this);
        }
        if (QGuiApplication::mouseButtons() != Qt::NoButton && !toolkitGrab) {
            w->grabMouse();
            toolkitGrab = true;
        }
    }

    // Drops the record and the toolkit's grab; the holder hears WM_CAPTURECHANGED when
    // tell is set. Returns the widget that held the mouse, or null.
    QWidget* LetGo(bool tell)
    {
        QPointer<QWidget> was = holder;
        holder = nullptr;
        if (was) {
            was->removeEventFilter(this);
            if (toolkitGrab && QWidget::mouseGrabber() == was)
                was->releaseMouse();
        }
        toolkitGrab = false;
        if (tell && was) {
            HWND__* r = RecordOf(was);
            if (r && r->wnd)
                r->wnd->SendMessage(WM_CAPTURECHANGED, 0, 0);
        }
        return was;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != holder)
            return false;
        switch (e->type()) {
        case QEvent::EnabledChange:
            if (!holder->isEnabled())
                LetGo(true);
            break;
        case QEvent::Hide:
            LetGo(true);
            break;
        case QEvent::MouseButtonRelease:
            if (toolkitGrab && static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) {
                holder->releaseMouse();
                toolkitGrab = false;
            }
            break;
        case QEvent::Leave:
            // Without the toolkit's grab the pointer leaving is told as the move a
            // Windows capture would have delivered, once the leave is done and only if
            // the window holds the mouse still.
            if (!toolkitGrab) {
                QPointer<QWidget> w = holder;
                QTimer::singleShot(0, w, [this, w] {
                    if (!w || holder != w)
                        return;
                    QPoint at = QCursor::pos();
                    QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(at)), QPointF(at), Qt::NoButton,
                                     QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
                    QCoreApplication::sendEvent(w, &move);
                });
            }
            break;
        default: break;
        }
        return false;
    }
};

CaptureHolder& Capture()
{
    static CaptureHolder* capture = new CaptureHolder;
    return *capture;
}

} // namespace

void LetPointerGo()
{
    Capture().LetGo(true);
}

void RestartForegroundClock(bool justStarted, bool memberJustActed)
{
    InputClock* clock = Clock();
    if (!clock)
        return;
    if (memberJustActed)
        clock->lastInput.start();
    else
        clock->lastInput.invalidate();
    if (justStarted)
        clock->started.start();
    else
        clock->started.invalidate();
}

bool MayTakeForeground()
{
    if (QApplication::activeWindow())
        return true;
    InputClock* clock = Clock();
    if (!clock)
        return true;
    if (clock->lastInput.isValid() && clock->lastInput.elapsed() < kRecentInputMs)
        return true;
    return StartedInForeground() && clock->started.isValid() && clock->started.elapsed() < kStartGraceMs;
}

bool MayGiveForeground()
{
    InputClock* clock = Clock();
    return !clock || (clock->lastInput.isValid() && clock->lastInput.elapsed() < kRecentInputMs);
}

void KeepKeyboardAway(QWidget* w, bool away)
{
    // Offscreen there is no window manager, and the toolkit's own activation follows
    // WA_ShowWithoutActivating alone.
    if (!w->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    SetWindowFlagInPlace(w, Qt::WindowDoesNotAcceptFocus, away);
}

void SetWindowFlagInPlace(QWidget* w, Qt::WindowType flag, bool on)
{
    const Qt::WindowFlags had = w->windowFlags();
    const Qt::WindowFlags want = on ? had | flag : had & ~flag;
    if (want == had)
        return;
    // Setting a shown widget's flags the usual way hides it and shows it anew, and a
    // window manager still busy with the hiding may then keep it hidden.
    w->overrideWindowFlags(want);
    if (QWindow* handle = w->windowHandle())
        handle->setFlags(want);
}

void PrepareShowByForegroundRule(QWidget* w)
{
    if (!w->isWindow() || (w->isVisible() && !w->isMinimized()))
        return;
    const bool take = MayTakeForeground();
    w->setAttribute(Qt::WA_ShowWithoutActivating, !take);
    // The user time the toolkit sets for a window shown without activating keeps a window
    // manager from focusing it as it maps, but not as it comes back from its icon, nor
    // when the toolkit asks for a modal box to be activated: a window that takes no focus
    // at all is refused in every one of these ways, until the member presses in it.
    KeepKeyboardAway(w, !take);
}

void ShowByForegroundRule(QWidget* w)
{
    PrepareShowByForegroundRule(w);
    w->show();
}

} // namespace platform

CWnd* CWnd::SetCapture()
{
    CWnd* old = GetCapture();
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget && m_hWnd->widget->isVisible() && m_hWnd->widget->isEnabled())
        Capture().Take(m_hWnd->widget);
    return old;
}

CWnd* CWnd::GetCapture()
{
    HWND__* r = RecordOf(Capture().holder);
    return r ? r->wnd : nullptr;
}

BOOL ReleaseCapture()
{
    if (Capture().LetGo(true)) {
        // As on Windows, the window now under the pointer hears of it with a move, so
        // that the pointer need not move again for it to know (a page whose button let
        // the mouse go, a button the pointer was left on).
        QPoint at = QCursor::pos();
        if (QWidget* under = QApplication::widgetAt(at)) {
            auto* move = new QMouseEvent(QEvent::MouseMove, QPointF(under->mapFromGlobal(at)), QPointF(at),
                                         Qt::NoButton, QGuiApplication::mouseButtons(),
                                         QGuiApplication::keyboardModifiers());
            QCoreApplication::postEvent(under, move);
        }
    }
    return TRUE;
}

BOOL CWnd::SetForegroundWindow()
{
    if (!IsLiveRecord(m_hWnd) || !m_hWnd->widget)
        return FALSE;
    // It comes to the front either way; it takes the keyboard only by the foreground rule.
    QWidget* top = m_hWnd->widget->window();
    top->raise();
    if (MayTakeForeground()) {
        KeepKeyboardAway(top, false);
        top->activateWindow();
    }
    return TRUE;
}

void CWnd::BringWindowToTop()
{
    if (IsLiveRecord(m_hWnd) && m_hWnd->widget)
        m_hWnd->widget->window()->raise();
}

CWnd* CWnd::GetActiveWindow()
{
    HWND__* r = RecordOf(QApplication::activeWindow());
    return r ? r->wnd : nullptr;
}

CWnd* CWnd::GetForegroundWindow()
{
    return GetActiveWindow();
}

CWnd* CWnd::WindowFromPoint(POINT p)
{
    HWND__* r = RecordOf(QApplication::widgetAt(ScreenToDesktop(QPoint(p.x, p.y))));
    return r ? r->wnd : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    if (!IsLiveRecord(m_hWnd))
        return nullptr;
    HICON old = m_hWnd->icons[bBigIcon ? 1 : 0];
    m_hWnd->icons[bBigIcon ? 1 : 0] = hIcon;
    return old;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return IsLiveRecord(m_hWnd) ? m_hWnd->icons[bBigIcon ? 1 : 0] : nullptr;
}

DWORD CWnd::GetStyle() const
{
    if (!IsLiveRecord(m_hWnd))
        return 0;
    DWORD s = m_hWnd->style;
    if (m_hWnd->widget) {
        s = m_hWnd->widget->isVisible() ? (s | WS_VISIBLE) : (s & ~WS_VISIBLE);
        s = m_hWnd->widget->isEnabled() ? (s & ~WS_DISABLED) : (s | WS_DISABLED);
    }
    return s;
}

DWORD CWnd::GetExStyle() const
{
    return IsLiveRecord(m_hWnd) ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!IsLiveRecord(m_hWnd))
        return FALSE;
    DWORD old = m_hWnd->style;
    m_hWnd->style = (old & ~dwRemove) | dwAdd;
    return old != m_hWnd->style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (!IsLiveRecord(m_hWnd))
        return FALSE;
    DWORD old = m_hWnd->exStyle;
    m_hWnd->exStyle = (old & ~dwRemove) | dwAdd;
    return old != m_hWnd->exStyle;
}

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return nullptr; }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return nullptr; }

void CWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

// Desktop-wide functions.

int GetSystemMetrics(int nIndex)
{
    EnsureApplication();
    QRect g = ScreenRect();
    switch (nIndex) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    default: return 0;
    }
}

BOOL GetCursorPos(LPPOINT p)
{
    if (!p)
        return FALSE;
    QPoint c = DesktopToScreen(QCursor::pos());
    p->x = c.x();
    p->y = c.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(ScreenToDesktop(QPoint(x, y)));
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->PostMessage(message, wParam, lParam) : FALSE;
}

BOOL IsWindow(HWND hWnd)
{
    return IsLiveRecord(hWnd);
}

BOOL SetForegroundWindow(HWND hWnd)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SetForegroundWindow() : FALSE;
}

HWND GetDesktopWindow()
{
    return nullptr;
}

DWORD GetSysColor(int nIndex)
{
    COLORREF scheme;
    if (platform::TestDesktop::SysColor(nIndex, scheme))
        return scheme;
    switch (nIndex) {
    case COLOR_BTNFACE: return RGB(236, 233, 216);
    case COLOR_BTNTEXT:
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_BTNSHADOW: return RGB(172, 168, 153);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(113, 111, 100);
    case COLOR_3DLIGHT: return RGB(241, 239, 226);
    case COLOR_GRAYTEXT: return RGB(172, 168, 153);
    case COLOR_HIGHLIGHT: return RGB(49, 106, 197);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    default: return RGB(192, 192, 192);
    }
}

void Sleep(DWORD ms)
{
    usleep((useconds_t)ms * 1000);
}

CWaitCursor::CWaitCursor()
{
    EnsureApplication();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
