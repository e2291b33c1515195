// What the control kinds share: their parts, the colour questions before painting, the
// current mouse event, GBK byte counting, and the bridge for scrolling widgets. Internal
// to the layer.
#pragma once

#include <QAbstractScrollArea>
#include <QMouseEvent>

#include <memory>

#include "afxctrl.h"
#include "gdiimpl.h"
#include "wndimpl.h"

namespace platform {

// What a kind's maker returns; CreateControl finishes the record around it.
struct ControlParts {
    QWidget* widget = nullptr;
    std::unique_ptr<WindowOps> ops;
    std::unique_ptr<CWnd> object;
};
ControlParts MakeButton(const DlgItem& item, QWidget* parent);
ControlParts MakeEdit(const DlgItem& item, QWidget* parent);
ControlParts MakeStatic(const DlgItem& item, QWidget* parent);
// While one lives, statics paint afresh rather than copy a look they kept.
class PaintStaticsAfresh {
public:
    PaintStaticsAfresh();
    ~PaintStaticsAfresh();
    PaintStaticsAfresh(const PaintStaticsAfresh&) = delete;
    PaintStaticsAfresh& operator=(const PaintStaticsAfresh&) = delete;

private:
    bool before;
};
ControlParts MakeComboBox(const DlgItem& item, QWidget* parent);
ControlParts MakeListView(const DlgItem& item, QWidget* parent);
// The maker of Flash items, set by the library that hosts the control when a program
// links it; without one such an item is an empty area.
using HostedMaker = ControlParts (*)(const DlgItem& item, QWidget* parent);
void SetFlashMaker(HostedMaker maker);

// The operations of a live control of kind Ops, or null.
template <class Ops>
Ops* OpsOf(const HWND__* h)
{
    return IsLiveRecord(h) ? dynamic_cast<Ops*>(h->ops.get()) : nullptr;
}

// Makes a control for an object's Create: the object is attached to the new window.
BOOL CreateControlFor(CWnd* object, Ctl kind, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

// The colours a control paints with: the parent is asked (WM_CTLCOLORSTATIC or
// WM_CTLCOLOREDIT) and, when it gives no brush, the control's own reflected handler.
struct CtlColors {
    COLORREF text = 0;
    COLORREF back = 0;
    bool transparent = false; // a null brush: the parent shows through
};
bool AskCtlColors(HWND__* rec, UINT message, CtlColors& colors);
// Asks and puts the answer into the widget's palette (text and background roles); true
// when the palette changed, after the background of the paint under way was filled.
bool ApplyCtlColors(QWidget* widget, UINT message, QPalette::ColorRole textRole, QPalette::ColorRole backRole);

// The mouse event that is being turned into msg for the window now, its default not run
// yet; null when the message did not come from one.
QMouseEvent* CurrentMouseEvent(HWND__* rec, UINT msg);
// Marks the event of the message being handled as done without the toolkit's handling.
void SkipCurrentDefault(HWND__* rec, UINT msg);

// GBK byte counts of text crossing from the toolkit; a line break counts as CR LF when
// crlf is set (multi-line edits).
int GbkLength(const QString& s, bool crlf = false);
// The longest start of s within bytes GBK bytes, never splitting a character.
QString CutToGbkBytes(const QString& s, int bytes, bool crlf = false);
// The string index at GBK byte offset bytes (a character it falls inside counts whole).
int GbkIndex(const QString& s, int bytes, bool crlf = false);
// Copies text into a caller's buffer of len bytes with its terminator, cut on a
// character boundary; the bytes copied.
int CopyToBuffer(const CString& text, LPTSTR buf, int len);

// Icons of list rows follow their image list, and lose it when it is deleted.
void RefreshListIcons(QWidget* list);
void ImageListGone(QWidget* list, HIMAGELIST images);

bool IsMouseEvent(const QEvent* e);

} // namespace platform

// A scrolling widget: the toolkit gives mouse input to its viewport; the window's messages
// carry points in the control's own coordinates, as the other controls' do.
template <class Base>
class ScrollBridge : public Bridge<Base> {
public:
    using Bridge<Base>::Bridge;

protected:
    bool event(QEvent* e) override
    {
        // Mouse events that reach the control itself came from its viewport or scroll
        // bars: the message went out already, or belongs to the frame.
        if (platform::IsMouseEvent(e))
            return Base::event(e);
        return Bridge<Base>::event(e);
    }

    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            platform::NotePainted();
        HWND__* rec = platform::RecordOf(this);
        if (!rec || !rec->wnd || rec->destroying || !platform::IsMouseEvent(e) || !this->isEnabled())
            return Base::viewportEvent(e);
        auto* me = static_cast<QMouseEvent*>(e);
        QPointF local = this->viewport()->mapTo(this, me->position());
        QMouseEvent mapped(me->type(), local, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        bool ran = false;
        bool r = platform::DispatchEvent(rec, &mapped, [this, e, &ran](QEvent*) {
            ran = true;
            return Base::viewportEvent(e);
        });
        if (!ran)
            e->accept();
        return r;
    }
};
