// Driving controls with real toolkit input events, as a person's mouse and keyboard
// would, for in-process tests and the drive socket.
#include "controlsimpl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "testdesktop.h"
#include "testpointer.h"

namespace platform {

namespace {

// Null for a null window or a record IsLiveRecord rejects, so no caller reads a destroyed record's
// widget.
QWidget* WidgetOf(CWnd* w)
{
    return (w && IsLiveRecord(w->m_hWnd)) ? w->m_hWnd->widget.data() : nullptr;
}

bool Usable(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled();
}

// A mouse event at a point of the control; a scrolling control's viewport takes it.
void SendMouse(const QPointer<QWidget>& control, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The control is held by a guarded pointer: a handler of an earlier event may have destroyed
    // it, and then nothing is sent.
    if (!control)
        return;
    QWidget* target = control;
    QPoint p = local;
    // A scroll area's viewport is the widget that gets the mouse, so the point is mapped from
    // control coordinates into the viewport's and lands on the same screen pixel.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control.data())) {
        target = area->viewport();
        p = target->mapFrom(control.data(), local);
    }
    QMouseEvent e(type, QPointF(p), QPointF(target->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

// The mouse arriving at the point: the window holding the mouse sees the move first, as a
// window with the capture does on Windows.
void MoveTo(const QPointer<QWidget>& control, const QPoint& local)
{
    // The control must be live here, and callers check that first. The real cursor moves too, so
    // later queries of the pointer position agree with the events.
    QPoint global = control->mapToGlobal(local);
    QCursor::setPos(global);
    CWnd* holder = CWnd::GetCapture();
    // A window holding the capture through CWnd::GetCapture is preferred over the toolkit's own
    // grabber. When the grabber is the control itself, it gets one move, not two.
    QWidget* grabber = holder ? WidgetOf(holder) : QWidget::mouseGrabber();
    if (grabber && grabber != control) {
        QPoint gp = grabber->mapFromGlobal(global);
        QMouseEvent e(QEvent::MouseMove, QPointF(gp), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grabber, &e);
    }
    SendMouse(control, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
}

// A press takes the focus for controls that take it from the mouse.
void FocusForClick(QWidget* w)
{
    if (w && (w->focusPolicy() & Qt::ClickFocus))
        w->setFocus(Qt::MouseFocusReason);
}

// The press reports the button as held and the release reports none held, matching the button
// state after each.
void Click(const QPointer<QWidget>& w, const QPoint& p, Qt::MouseButton button)
{
    SendMouse(w, QEvent::MouseButtonPress, p, button, button);
    SendMouse(w, QEvent::MouseButtonRelease, p, button, Qt::NoButton);
}

// An out-of-range index changes nothing. Otherwise the entry is set and activated is emitted, as a
// choice made by hand would signal.
bool ChooseEntry(QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

struct KeySpec {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers mods;
};

// Modifier prefixes come in any order and may repeat. The rest is a lower-case name from the
// table, or a single letter or digit. For example, "shift+b" gives Key_B with text "B", and
// "ctrl+a" gives Key_A with its text cleared.
bool ParseKey(std::string name, KeySpec& k)
{
    for (;;) {
        if (name.rfind("ctrl+", 0) == 0) {
            k.mods |= Qt::ControlModifier;
            name = name.substr(5);
        } else if (name.rfind("shift+", 0) == 0) {
            k.mods |= Qt::ShiftModifier;
            name = name.substr(6);
        } else if (name.rfind("alt+", 0) == 0) {
            k.mods |= Qt::AltModifier;
            name = name.substr(4);
        } else {
            break;
        }
    }
    struct Named {
        const char* name;
        int key;
        const char* text;
    };
    static const Named named[] = {
        {"enter", Qt::Key_Return, "\r"}, {"escape", Qt::Key_Escape, "\x1b"}, {"tab", Qt::Key_Tab, "\t"},
        {"space", Qt::Key_Space, " "},   {"delete", Qt::Key_Delete, ""},     {"backspace", Qt::Key_Backspace, "\b"},
        {"up", Qt::Key_Up, ""},          {"down", Qt::Key_Down, ""},         {"left", Qt::Key_Left, ""},
        {"right", Qt::Key_Right, ""},    {"home", Qt::Key_Home, ""},         {"end", Qt::Key_End, ""},
    };
    for (const Named& n : named) {
        if (name == n.name) {
            k.key = n.key;
            k.text = QString::fromLatin1(n.text);
            break;
        }
    }
    if (!k.key && name.size() == 1 && std::isalnum((unsigned char)name[0])) {
        char c = name[0];
        // Digits count up from Key_0 and letters from Key_A, so "7" is Key_0 + 7 and both "Q" and
        // "q" give Key_Q.
        k.key = std::isdigit((unsigned char)c) ? Qt::Key_0 + (c - '0') : Qt::Key_A + (std::tolower(c) - 'a');
        k.text = QString(QChar(k.mods & Qt::ShiftModifier ? std::toupper(c) : c));
    }
    if (!k.key)
        return false;
    // With Ctrl or Alt held a key types nothing, so its text is dropped.
    if (k.mods & (Qt::ControlModifier | Qt::AltModifier))
        k.text.clear();
    return true;
}

void SendKey(const QPointer<QWidget>& target, const KeySpec& k)
{
    if (!target)
        return;
    // Ctrl and Shift are pressed before the key and released after it, as a person's
    // fingers do, so the modelled keyboard holds them exactly while the key goes down.
    struct Modifier {
        Qt::KeyboardModifier mod;
        int key;
    };
    const Modifier modifiers[] = {{Qt::ControlModifier, Qt::Key_Control}, {Qt::ShiftModifier, Qt::Key_Shift}};
    // Each modifier press carries the modifiers held so far, so for ctrl+shift the Shift press
    // already reports Ctrl and Shift. Alt is never pressed on its own; it only rides on the key's
    // own modifiers.
    Qt::KeyboardModifiers held;
    for (const Modifier& m : modifiers) {
        if (!(k.mods & m.mod) || !target)
            continue;
        held |= m.mod;
        QKeyEvent down(QEvent::KeyPress, m.key, held);
        QCoreApplication::sendEvent(target, &down);
    }
    // Each send may run code that destroys the target, so the guarded pointer is checked again
    // before the next send.
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.text);
    QCoreApplication::sendEvent(target, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, k.text);
    QCoreApplication::sendEvent(target, &release);
    // Released in reverse order, Shift before Ctrl, with each release carrying only the modifiers
    // still held after it.
    for (int i = (int)std::size(modifiers) - 1; i >= 0; --i) {
        if (!(k.mods & modifiers[i].mod) || !target)
            continue;
        held &= ~modifiers[i].mod;
        QKeyEvent up(QEvent::KeyRelease, modifiers[i].key, held);
        QCoreApplication::sendEvent(target, &up);
    }
}

// Text typed over the whole of an edit, as an input method commits it.
void TypeOver(QWidget* edit, const QString& text)
{
    QPointer<QWidget> target(edit);
    FocusForClick(edit);
    // Selecting everything first makes the commit replace the whole text rather than insert at the
    // cursor. Empty text instead deletes the selection with a Delete key.
    if (auto* l = qobject_cast<QLineEdit*>(edit))
        l->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(edit))
        m->selectAll();
    if (text.isEmpty()) {
        KeySpec del;
        del.key = Qt::Key_Delete;
        SendKey(target, del);
        return;
    }
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(edit, &e);
}

// Notes the toolkit handing out the desktop's move of the pointer to a screen point.
class PointerMoveWatch : public QObject {
public:
    explicit PointerMoveWatch(const QPoint& global) : m_global(global)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PointerMoveWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;

protected:
    // Spontaneous marks events from the window system, so moves this file sends itself are
    // ignored. The filter returns false, so every event still reaches its receiver.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && e->spontaneous() &&
            static_cast<QMouseEvent*>(e)->globalPosition().toPoint() == m_global)
            seen = true;
        return false;
    }

private:
    QPoint m_global;
};

// The desktop's pointer to a screen point; true once the toolkit has delivered the move
// and what it set off at once (a move posted when a window let the mouse go).
bool PointerToGlobal(const QPoint& global)
{
    PointerMoveWatch watch(global);
    QCursor::setPos(global);
    QElapsedTimer clock;
    clock.start();
    // Waits at most a second, processing events in slices of up to 10 ms. It then processes once
    // more, so whatever the move set off is delivered before returning.
    while (!watch.seen && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return watch.seen;
}

bool PointerTo(QWidget* w, const QPoint& local)
{
    QPoint global = w->mapToGlobal(local);
    // A pointer left there by an earlier move would not move, and no window would hear
    // of it: it is nudged a pixel aside first, as a hand never keeps quite still.
    if (QCursor::pos() == global && !PointerToGlobal(global + QPoint(1, 0)))
        return false;
    return PointerToGlobal(global);
}

} // namespace

// x and y are in the window's own coordinates. A hidden window or a dead record gives false
// without moving anything.
bool MovePointer(CWnd* window, int x, int y)
{
    QWidget* w = WidgetOf(window);
    return w && w->isVisible() && PointerTo(w, QPoint(x, y));
}

bool MovePointerTo(CWnd* control)
{
    QWidget* w = WidgetOf(control);
    return w && w->isVisible() && PointerTo(w, w->rect().center());
}

bool MovePointerAway(CWnd* control)
{
    QWidget* w = WidgetOf(control);
    QWidget* parent = w ? w->parentWidget() : nullptr;
    if (!w || !parent || !parent->isVisible())
        return false;
    // Rings around the control, ever wider, until one touches the parent's own surface.
    QRect r = w->geometry();
    QPoint c = r.center();
    int most = std::max(parent->width(), parent->height());
    for (int d = 1; d <= most; d++) {
        const QPoint tries[] = {{r.left() - d, c.y()},  {r.right() + d, c.y()},  {c.x(), r.top() - d},
                                {c.x(), r.bottom() + d}, {r.left() - d, r.top() - d}, {r.right() + d, r.top() - d},
                                {r.left() - d, r.bottom() + d}, {r.right() + d, r.bottom() + d}};
        for (const QPoint& p : tries)
            if (parent->rect().contains(p) && !parent->childAt(p))
                return PointerTo(parent, p);
    }
    return false;
}

bool ToolkitGrabsPointer()
{
    return QWidget::mouseGrabber() != nullptr;
}

// True only for a top-level window marked to show without activation.
bool ShownWithoutTakingKeyboard(CWnd* window)
{
    QWidget* w = WidgetOf(window);
    return w && w->isWindow() && w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// A null how means a click. Release sends only a left release at the centre, with no move or
// focus. Press moves, focuses and presses. Dblclick follows the press and release with the
// double-click event and a second release.
bool ClickControl(CWnd* control, const char* how)
{
    QPointer<QWidget> w(WidgetOf(control));
    std::string kind = how ? how : "click";
    if (!Usable(w) || (kind != "click" && kind != "dblclick" && kind != "rclick" && kind != "press" && kind != "release"))
        return false;
    QPoint centre = w->rect().center();
    if (kind == "release") {
        SendMouse(w, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        return true;
    }
    MoveTo(w, centre);
    if (!w)
        return false;
    FocusForClick(w);
    if (kind == "press") {
        SendMouse(w, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        return true;
    }
    Click(w, centre, kind == "rclick" ? Qt::RightButton : Qt::LeftButton);
    if (kind == "dblclick") {
        SendMouse(w, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    }
    return true;
}

bool SelectListRow(CWnd* control, int row, const char* how)
{
    QPointer<QWidget> w(WidgetOf(control));
    if (!Usable(w))
        return false;
    // A combo box takes the row as an entry index directly, without mouse events.
    if (auto* combo = qobject_cast<QComboBox*>(w.data())) {
        FocusForClick(combo);
        return ChooseEntry(combo, row);
    }
    auto* tree = qobject_cast<QTreeWidget*>(w.data());
    if (!tree || row < 0 || row >= tree->topLevelItemCount())
        return false;
    // The row is scrolled into view first. The point RowPoint gives is then used as a point in the
    // tree widget's own coordinates, which SendMouse maps into the viewport.
    tree->scrollToItem(tree->topLevelItem(row));
    POINT pt;
    if (!control->m_hWnd->ops->RowPoint(row, pt))
        return false;
    QPoint p(pt.x, pt.y);
    std::string kind = how ? how : "click";
    if (kind != "click" && kind != "dblclick" && kind != "rclick")
        return false;
    MoveTo(w, p);
    if (!w)
        return false;
    FocusForClick(w);
    if (kind == "rclick") {
        Click(w, p, Qt::RightButton);
        return true;
    }
    Click(w, p, Qt::LeftButton);
    if (kind == "dblclick") {
        SendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    return true;
}

bool PressKey(CWnd* window, const char* key)
{
    QWidget* w = WidgetOf(window);
    KeySpec k;
    if (!w || !w->isVisible() || !key || !ParseKey(key, k))
        return false;
    QWidget* target = w;
    // A top-level window passes the key to its focus widget when it has one. A child control must
    // be enabled and is given the focus first.
    if (w->isWindow()) {
        if (QWidget* f = w->focusWidget())
            target = f;
    } else {
        if (!w->isEnabled())
            return false;
        w->setFocus(Qt::OtherFocusReason);
    }
    SendKey(QPointer<QWidget>(target), k);
    return true;
}

// The GBK text is turned into a QString by ToQ. A non-editable combo takes no typing: it chooses
// the entry whose data under Qt::UserRole + 10 equals the GBK bytes exactly. It returns false when
// none does, and false for any other kind of control.
bool SetControlText(CWnd* control, const char* gbk)
{
    QWidget* w = WidgetOf(control);
    if (!Usable(w) || !gbk)
        return false;
    QString text = ToQ(gbk);
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        if (l->isReadOnly())
            return false;
        TypeOver(l, text);
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        if (m->isReadOnly())
            return false;
        // Windows line breaks become single newlines, the form a plain-text edit holds.
        TypeOver(m, text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable() && combo->lineEdit()) {
            TypeOver(combo->lineEdit(), text);
            return true;
        }
        for (int i = 0; i < combo->count(); i++)
            if (combo->itemData(i, Qt::UserRole + 10).toByteArray() == QByteArray(gbk))
                return ChooseEntry(combo, i);
        return false;
    }
    return false;
}

bool ControlColors(CWnd* control, COLORREF& text, COLORREF& back)
{
    if (!control || !IsLiveRecord(control->m_hWnd))
        return false;
    HWND__* rec = control->m_hWnd;
    // Only an edit that is writable and enabled asks with WM_CTLCOLOREDIT. Read-only or disabled
    // edits and every other kind ask with WM_CTLCOLORSTATIC.
    UINT message = WM_CTLCOLORSTATIC;
    if (rec->ops->Kind() == "edit" && !(rec->style & ES_READONLY) && rec->widget && rec->widget->isEnabled())
        message = WM_CTLCOLOREDIT;
    CtlColors c;
    // False when AskCtlColors gives no colours; text and back are then left unchanged.
    if (!AskCtlColors(rec, message, c))
        return false;
    text = c.text;
    back = c.back;
    return true;
}

} // namespace platform
