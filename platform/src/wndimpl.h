// The window record behind a window handle, and the bridge that turns the toolkit's
// events into window messages. Internal to the layer.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxres.h"
#include "afxwnd.h"
#include "fontpagesimpl.h"

class QTimer;
class QFont;

namespace platform {

struct MovieState;

// What the drive socket and the data exchange need of a window beyond the toolkit's
// widget: its kind, text and contents, and how a test clicks or selects in it.
struct WindowOps {
    virtual ~WindowOps() = default;
    // "dialog", "button", "edit", "static", "combobox", "listview", "window".
    virtual std::string Kind() const = 0;
    virtual CString GetText() const = 0;
    virtual void SetText(const CString& text) = 0;
    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    // A list's cell texts row by row (GBK).
    virtual std::vector<std::vector<CString>> Rows() const { return {}; }
    // A list's row images (indexes into its small image list; -1 for none), row by row.
    virtual std::vector<int> RowImages() const { return {}; }
    virtual int Selected() const { return -1; }
    // A combo box's entries (GBK).
    virtual std::vector<CString> Items() const { return {}; }
    // The point (client coordinates) a click on row `row` lands on; false when none.
    virtual bool RowPoint(int row, POINT& pt) const { (void)row; (void)pt; return false; }
    // A Flash control's movie; false for other windows.
    virtual bool Movie(MovieState& state) const { (void)state; return false; }
};

// One stacked entry per toolkit event being turned into a message right now.
struct CurrentEvent {
    UINT message;
    QEvent* event;
    std::function<bool(QEvent*)> base;
    bool defaulted = false;
    bool baseResult = false;
};

} // namespace platform

struct HWND__ {
    QPointer<QWidget> widget;
    CWnd* wnd = nullptr;                 // the object attached now
    std::unique_ptr<CWnd> ownObject;     // the object made for a template control
    std::unique_ptr<platform::WindowOps> ops;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT templateId = 0;                 // dialogs: their template
    bool isDialog = false;
    bool isControl = false;
    bool destroying = false;
    bool visibilitySetInInit = false;    // a dialog's code chose its visibility in OnInitDialog
    bool inInit = false;
    // Minimised as the program last asked or the desktop last reported: what IsIconic
    // answers, at once, whatever the toolkit has been handed so far.
    bool iconic = false;
    // A minimise asked this turn waits for its end before it reaches the toolkit.
    bool iconicPending = false;
    // A top-level window hidden this turn stays on the screen until its end, so that a
    // show later in the turn leaves it there.
    bool hidePending = false;
    bool turnEndQueued = false;
    HICON icons[2] = {nullptr, nullptr};
    // The control colours the widget's palette was last set to (0: none asked yet).
    unsigned long long ctlColorKey = 0;
    std::map<UINT_PTR, QTimer*> timers;
    std::vector<platform::CurrentEvent> current;
    CMenu* systemMenu = nullptr;
};

namespace platform {

// Makes the record of a new window and ties it to its widget.
HWND__* NewRecord(QWidget* widget, CWnd* wnd);
// The record of a widget, or null.
HWND__* RecordOf(const QWidget* widget);
// Every live window record, in creation order.
std::vector<HWND__*> AllRecords();
// True while the record is alive.
bool IsLiveRecord(const HWND__* rec);
// Destroys a window: WM_DESTROY to it and its children, timers stopped, widget deleted.
void DestroyRecord(HWND__* rec);

// Hands a toolkit event to the window's message handling; base runs the toolkit's own
// handling when the handlers ask for the default. Returns true when the event is done.
bool DispatchEvent(HWND__* rec, QEvent* e, const std::function<bool(QEvent*)>& base);

// A control tells its parent: WM_COMMAND with the code, or WM_NOTIFY with the record.
void NotifyParentCommand(HWND__* control, UINT code);
LRESULT NotifyParent(HWND__* control, NMHDR* hdr);

// The families a font face is drawn with, the desktop's own first.
QStringList FontFamilies(const char* face);

// The font a template names, mapped to one the desktop has.
QFont TemplateFont(const char* face, int pointSize);

// Made by the controls: a template control's widget at its pixel rectangle, with its
// record (NewRecord), its WindowOps, its id and style, and its own default object of the
// control's class (CButton, CEdit, CStatic, CComboBox, CListCtrl) attached.
HWND__* CreateControl(const DlgItem& item, QWidget* parent, const QFont& font, const QRect& pixels);

// Made by the drawing code: the icon resource an icon handle was loaded from (0 when it
// was not loaded from one).
UINT IconResourceId(HICON icon);

// Text crossing to and from the toolkit.
QString ToQ(const char* gbk);
QString ToQ(const CString& gbk);
CString FromQ(const QString& s);

// Runs PreTranslateMessage from the window up to its top-level parent.
bool WalkPreTranslate(HWND__* rec, MSG* msg);

// The window holding the mouse lets it go (it hears WM_CAPTURECHANGED): a modal box, a
// modal dialog or a menu is opening, and the mouse belongs to it now.
void LetPointerGo();

// Whether a window of this program may take the keyboard from whatever window has it now,
// as a desktop's foreground rule has it: this program holds the active window, the member's
// mouse or keys reached it a moment ago, or it is just starting and whoever started it
// could have taken the keyboard itself. A window opened otherwise (a notifier, a box a
// datagram raises) comes to the front without taking the keyboard.
bool MayTakeForeground();
// Whether a program this one starts may take the keyboard as it starts: only when the
// member's mouse or keys reached this program a moment ago, so that what he asked for
// comes to him, and a program started on a timer or by a datagram (a notifier) does not
// take the keyboard from the window he is typing into, even one of this program.
bool MayGiveForeground();
// Shows a top-level window by that rule.
void ShowByForegroundRule(QWidget* window);
// Readies a hidden or minimised top-level window to be shown or restored by that rule.
void PrepareShowByForegroundRule(QWidget* window);
// Sets or clears one window flag of a top-level window without hiding it.
void SetWindowFlagInPlace(QWidget* window, Qt::WindowType flag, bool on);
// Tells the window manager that a top-level window takes no focus (away), or that it
// takes it again; nothing without a window manager.
void KeepKeyboardAway(QWidget* window, bool away);

} // namespace platform

namespace platform {
// Mouse buttons, moves and keys: what a disabled window does not take.
inline bool IsUserInput(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    default: return false;
    }
}
} // namespace platform

// Turns the toolkit's events of a widget into window messages of its record.
template <class Base>
class Bridge : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent* e) override
    {
        HWND__* rec = platform::RecordOf(this);
        if (e->type() == QEvent::Paint)
            platform::NotePainted();
        // A disabled window takes no mouse or keys: the toolkit hands them to its parent.
        if (!this->isEnabled() && platform::IsUserInput(e))
            return Base::event(e);
        if (rec && rec->wnd && !rec->destroying)
            return platform::DispatchEvent(rec, e, [this](QEvent* ev) { return Base::event(ev); });
        return Base::event(e);
    }
};
