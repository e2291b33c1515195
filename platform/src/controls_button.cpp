// Buttons: push buttons (owner-drawn ones drawn by their object's DrawItem), check
// boxes, radio buttons grouped as Windows groups them, and group boxes.
#include "controlsimpl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace platform {

namespace {

// A null record counts as a push button, so callers need not check for one.
UINT TypeOf(const HWND__* rec)
{
    return rec ? (UINT)(rec->style & BS_TYPEMASK) : (UINT)BS_PUSHBUTTON;
}

// MakeButton sets either button or group, never both; a group box has no button. The caption is
// kept in text, so GetText answers for either. The QPointers turn null when their widget goes,
// which every use checks.
class ButtonOps : public WindowOps {
public:
    ButtonOps(QAbstractButton* b, QGroupBox* g, const CString& t) : button(b), group(g), text(t) {}
    std::string Kind() const override { return "button"; }
    CString GetText() const override { return text; }
    void SetText(const CString& t) override
    {
        text = t;
        if (button)
            button->setText(ToQ(t));
        if (group)
            group->setTitle(ToQ(t));
    }
    bool Checked() const override { return button && button->isChecked(); }
    void SetChecked(bool on) override
    {
        if (button && button->isCheckable())
            button->setChecked(on);
    }

    QPointer<QAbstractButton> button;
    QPointer<QGroupBox> group;
    CString text;
    // The handles last given to SetIcon and SetBitmap, kept only so the getters can return them.
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

// A push button; an owner-drawn one is drawn by the attached object.
class PushWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The style is read at each paint, so a BS_OWNERDRAW set later through SetButtonStyle takes
    // effect on the next repaint.
    void paintEvent(QPaintEvent* e) override
    {
        HWND__* rec = RecordOf(this);
        if (rec && TypeOf(rec) == BS_OWNERDRAW) {
            DrawOwner(rec);
            return;
        }
        QPushButton::paintEvent(e);
    }

private:
    void DrawOwner(HWND__* rec)
    {
        // The attached object draws when it is a CButton. Otherwise the record's own CButton is
        // used, whose DrawItem draws nothing.
        CButton* button = dynamic_cast<CButton*>(rec->wnd);
        if (!button)
            button = dynamic_cast<CButton*>(rec->ownObject.get());
        if (!button)
            return;
        QPainter painter(this);
        HDC__* dc = NewWindowDC(&painter, this, rect());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = (UINT)rec->id;
        dis.itemAction = ODA_DRAWENTIRE;
        // The item state mirrors the widget: pressed, disabled, focused and checked each add their
        // ODS_ flag.
        dis.itemState = (isDown() ? ODS_SELECTED : 0) | (!isEnabled() ? ODS_DISABLED : 0) |
                        (hasFocus() ? ODS_FOCUS : 0) | (isChecked() ? ODS_CHECKED : 0);
        dis.hwndItem = rec;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, width(), height()};
        button->DrawItem(&dis);
        FreeWindowDC(dc);
    }
};

// The controls of rec's radio group: from the control with WS_GROUP at or before it to
// the next one with WS_GROUP, in template order.
std::vector<HWND__*> GroupOf(HWND__* rec)
{
    // Siblings are the controls sharing rec's parent widget, in AllRecords order. A rec not among
    // them forms a group alone. Example: A(WS_GROUP) B C D(WS_GROUP) gives the group A B C for C,
    // and D starts the next group.
    std::vector<HWND__*> siblings;
    for (HWND__* r : AllRecords())
        if (r->isControl && r->widget && rec->widget && r->widget->parentWidget() == rec->widget->parentWidget())
            siblings.push_back(r);
    auto it = std::find(siblings.begin(), siblings.end(), rec);
    if (it == siblings.end())
        return {rec};
    auto first = it;
    // With no WS_GROUP at or before rec, the group starts at the first sibling.
    while (first != siblings.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != siblings.end() && !((*last)->style & WS_GROUP))
        ++last;
    return std::vector<HWND__*>(first, last);
}

class RadioWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // The whole control takes the click, not only its circle and text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // An automatic radio button checks itself and clears the others of its group; a
    // plain one leaves checking to the program.
    void nextCheckState() override
    {
        // A plain radio button ignores the click. Any other type checks itself and clears only the
        // automatic radio buttons of its group, leaving plain ones as the program set them.
        HWND__* rec = RecordOf(this);
        if (TypeOf(rec) == BS_RADIOBUTTON)
            return;
        setChecked(true);
        if (!rec)
            return;
        for (HWND__* r : GroupOf(rec))
            if (r != rec && TypeOf(r) == BS_AUTORADIOBUTTON)
                if (auto* b = qobject_cast<QAbstractButton*>(r->widget.data()))
                    b->setChecked(false);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The colours are asked before the base paint, so a change shows in this same paint. The
        // key check in ApplyCtlColors keeps an unchanged answer from touching the palette.
        ApplyCtlColors(this, WM_CTLCOLORSTATIC, QPalette::WindowText, QPalette::Window);
        QRadioButton::paintEvent(e);
    }
};

class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The whole control takes the click, not only its box and text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // Only the automatic kinds change their check on a click.
    void nextCheckState() override
    {
        // BS_CHECKBOX and BS_3STATE keep their state on a click, for the program to set. The
        // automatic kinds step as QCheckBox steps them, through the partial state when tristate.
        UINT type = TypeOf(RecordOf(this));
        if (type == BS_CHECKBOX || type == BS_3STATE)
            return;
        QCheckBox::nextCheckState();
    }
    void paintEvent(QPaintEvent* e) override
    {
        ApplyCtlColors(this, WM_CTLCOLORSTATIC, QPalette::WindowText, QPalette::Window);
        QCheckBox::paintEvent(e);
    }
};

class GroupWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyCtlColors(this, WM_CTLCOLORSTATIC, QPalette::WindowText, QPalette::Window);
        QGroupBox::paintEvent(e);
    }
};

ButtonOps* OpsOfButton(const CWnd* w)
{
    return OpsOf<ButtonOps>(w->m_hWnd);
}

} // namespace

// Owner-drawn and default push buttons fall to the push-button branch. Each kind but the group box
// reports its clicks to the parent as BN_CLICKED. Every kind gets a CButton as its own object.
ControlParts MakeButton(const DlgItem& item, QWidget* parent)
{
    ControlParts parts;
    QString text = ToQ(item.text ? item.text : "");
    UINT type = item.style & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    QGroupBox* group = nullptr;
    switch (type) {
    case BS_GROUPBOX:
        group = new Bridge<GroupWidget>(text, parent);
        // Like the system's, a group box lets the mouse through to what lies under it.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        parts.widget = group;
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new Bridge<CheckWidget>(text, parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new Bridge<RadioWidget>(text, parent);
        // Groups follow WS_GROUP, not the toolkit's parent-wide exclusiveness.
        r->setAutoExclusive(false);
        button = r;
        break;
    }
    default: {
        auto* p = new Bridge<PushWidget>(text, parent);
        // Enter is the dialog's business (its default button), as on Windows.
        p->setAutoDefault(false);
        p->setDefault(false);
        button = p;
        break;
    }
    }
    if (button) {
        parts.widget = button;
        // With the button as context the connection goes with the widget. The record is looked up
        // at each click, so a click after the record is gone sends nothing.
        QObject::connect(button, &QAbstractButton::clicked, button, [button] {
            if (HWND__* rec = RecordOf(button))
                NotifyParentCommand(rec, BN_CLICKED);
        });
    }
    parts.ops = std::make_unique<ButtonOps>(button, group, CString(item.text ? item.text : ""));
    parts.object = std::make_unique<CButton>();
    return parts;
}

} // namespace platform

using namespace platform;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlFor(this, Ctl::Button, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    // A group box, or a button already gone, reads as unchecked.
    ButtonOps* o = OpsOfButton(this);
    if (!o || !o->button)
        return BST_UNCHECKED;
    if (auto* c = qobject_cast<QCheckBox*>(o->button.data()))
        if (c->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
    return o->button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    ButtonOps* o = OpsOfButton(this);
    if (!o || !o->button || !o->button->isCheckable())
        return;
    auto* c = qobject_cast<QCheckBox*>(o->button.data());
    // The indeterminate state is used only on a tristate check box. On any other checkable button
    // every nonzero value checks it: BST_INDETERMINATE on a two-state box checks it.
    if (c && c->isTristate() && nCheck == BST_INDETERMINATE)
        c->setCheckState(Qt::PartiallyChecked);
    else
        o->button->setChecked(nCheck != BST_UNCHECKED);
}

UINT CButton::GetState() const
{
    ButtonOps* o = OpsOfButton(this);
    if (!o || !o->button)
        return 0;
    // The check bits, with BST_PUSHED and BST_FOCUS added from the widget.
    UINT s = (UINT)GetCheck();
    if (o->button->isDown())
        s |= BST_PUSHED;
    if (o->button->hasFocus())
        s |= BST_FOCUS;
    return s;
}

void CButton::SetState(BOOL bHighlight)
{
    if (ButtonOps* o = OpsOfButton(this); o && o->button)
        o->button->setDown(bHighlight != FALSE);
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    if (!IsLiveRecord(m_hWnd))
        return;
    // Only the type bits change and the other style bits stay. The widget's class stays too, so
    // only what reads TypeOf follows: owner drawing, and the check rules of radio buttons and
    // check boxes.
    m_hWnd->style = (m_hWnd->style & ~(DWORD)BS_TYPEMASK) | (nStyle & BS_TYPEMASK);
    if (bRedraw && m_hWnd->widget)
        m_hWnd->widget->update();
}

UINT CButton::GetButtonStyle() const
{
    // Gives the whole low byte of the style, wider than the BS_TYPEMASK bits TypeOf reads.
    return IsLiveRecord(m_hWnd) ? (UINT)(m_hWnd->style & 0xFF) : 0;
}

HICON CButton::SetIcon(HICON hIcon)
{
    ButtonOps* o = OpsOfButton(this);
    if (!o)
        return nullptr;
    HICON old = o->icon;
    o->icon = hIcon;
    if (o->button) {
        // An icon with no pixmap clears the button's picture. SetIcon and SetBitmap share the one
        // picture, so the later call decides what shows, while both handles stay stored.
        QPixmap pm = IconPixmap(hIcon);
        o->button->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
        if (!pm.isNull())
            o->button->setIconSize(pm.size());
    }
    return old;
}

HICON CButton::GetIcon() const
{
    ButtonOps* o = OpsOfButton(this);
    return o ? o->icon : nullptr;
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    ButtonOps* o = OpsOfButton(this);
    if (!o)
        return nullptr;
    HBITMAP old = o->bitmap;
    o->bitmap = hBitmap;
    if (o->button) {
        QPixmap pm = QPixmap::fromImage(BitmapImage(hBitmap));
        o->button->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
        if (!pm.isNull())
            o->button->setIconSize(pm.size());
    }
    return old;
}

HBITMAP CButton::GetBitmap() const
{
    ButtonOps* o = OpsOfButton(this);
    return o ? o->bitmap : nullptr;
}

// The default draws nothing, so an owner-drawn button whose object does not override this shows
// blank.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* rec = m_hWnd;
    // Only the innermost event being dispatched to this button is looked at, and only while no
    // default has run for it.
    if (IsLiveRecord(rec) && !rec->current.empty()) {
        CurrentEvent& ce = rec->current.back();
        if (message == WM_LBUTTONDBLCLK && ce.message == WM_LBUTTONDBLCLK && !ce.defaulted) {
            // Owner-drawn and radio buttons report a double click instead of a press.
            UINT type = TypeOf(rec);
            // These types, or any with BS_NOTIFY, send BN_DOUBLECLICKED and skip the toolkit's own
            // handling of the double click.
            if (type == BS_OWNERDRAW || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
                (rec->style & BS_NOTIFY)) {
                SkipCurrentDefault(rec, WM_LBUTTONDBLCLK);
                NotifyParentCommand(rec, BN_DOUBLECLICKED);
                return 0;
            }
        }
        // Any other type gets here when the program hands a double click on as WM_LBUTTONDOWN. The
        // toolkit's handler for the double click then runs once, since the toolkit presses on a
        // double click, and the event is marked done.
        if (message == WM_LBUTTONDOWN && ce.message == WM_LBUTTONDBLCLK && !ce.defaulted) {
            // A double click passed on as a press: the toolkit presses on a double click.
            ce.defaulted = true;
            ce.baseResult = ce.base(ce.event);
            return 0;
        }
    }
    switch (message) {
    case BM_GETCHECK: return GetCheck();
    case BM_SETCHECK: SetCheck((int)wParam); return 0;
    case BM_GETSTATE: return GetState();
    case BM_SETSTATE: SetState((BOOL)wParam); return 0;
    case BM_SETSTYLE: SetButtonStyle((UINT)wParam, (BOOL)lParam); return 0;
    case BM_CLICK:
        // Like a member's click, BM_CLICK does nothing on a disabled button. An enabled one clicks
        // through the widget, so BN_CLICKED follows.
        if (ButtonOps* o = OpsOfButton(this); o && o->button && o->button->isEnabled())
            o->button->click();
        return 0;
    default: break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
