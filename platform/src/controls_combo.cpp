// Combo boxes: drop-down lists and drop-downs with an edit; entries keep the GBK bytes
// they were given, and CBS_SORT keeps them in order as they are added.
#include "controlsimpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <cstring>

namespace platform {

namespace {

// Role under which each entry keeps the exact bytes it was given, beside its displayed text; reads
// go through it, so an entry is not returned by converting the displayed text back to bytes. It is
// separate from Qt::UserRole, which holds the item data.
const int kGbkRole = Qt::UserRole + 10;

// The window operations for one combo; the generic window code reads text, selection and entries
// through them, and the CComboBox members below reach the widget through the combo pointer.
class ComboOps : public WindowOps {
public:
    explicit ComboOps(QComboBox* c) : combo(c) {}
    std::string Kind() const override { return "combobox"; }
    // An editable combo returns whatever is in its edit, even text that matches no entry; a
    // drop-down list returns the stored bytes of its selected entry, or an empty string when
    // nothing is selected.
    CString GetText() const override
    {
        if (!combo)
            return CString();
        if (combo->isEditable())
            return FromQ(combo->currentText());
        return Entry(combo->currentIndex());
    }
    // Only a drop-down with an edit takes a text; a drop-down list keeps its selection.
    void SetText(const CString& text) override
    {
        if (combo && combo->isEditable())
            combo->setEditText(ToQ(text));
    }
    // Gives -1 both when nothing is selected and when the widget is gone.
    int Selected() const override { return combo ? combo->currentIndex() : -1; }
    std::vector<CString> Items() const override
    {
        std::vector<CString> items;
        for (int i = 0; combo && i < combo->count(); i++)
            items.push_back(Entry(i));
        return items;
    }

    // Returns the stored bytes, not the displayed text; an index out of range, including -1, gives
    // an empty string.
    CString Entry(int i) const
    {
        if (!combo || i < 0 || i >= combo->count())
            return CString();
        QByteArray b = combo->itemData(i, kGbkRole).toByteArray();
        return CString(b.constData(), (int)b.size());
    }

    // Inserts without moving the selection (the toolkit would select a first entry).
    int Insert(int index, const CString& text)
    {
        // The selection is read before inserting because inserting into a combo with no selection
        // can make the toolkit select an entry; for example, with no selection, the first
        // AddString would otherwise leave entry 0 selected.
        int cur = combo->currentIndex();
        combo->insertItem(index, ToQ(text));
        // Stored at the same index as the display text so that Entry gives back the bytes
        // unchanged.
        combo->setItemData(index, QByteArray(text.str().data(), text.GetLength()), kGbkRole);
        if (cur < 0 && combo->currentIndex() >= 0)
            combo->setCurrentIndex(-1);
        return index;
    }

    // Becomes null once the widget is destroyed, which is why every use first checks it.
    QPointer<QComboBox> combo;
};

// Null when the window has no combo operations or its widget is gone, so each CComboBox member
// needs only this one check before using o->combo.
ComboOps* OpsOfCombo(const CWnd* w)
{
    ComboOps* o = OpsOf<ComboOps>(w->m_hWnd);
    return (o && o->combo) ? o : nullptr;
}

// A widget with no window record sends nothing.
void Notify(QWidget* w, UINT code)
{
    if (HWND__* rec = RecordOf(w))
        NotifyParentCommand(rec, code);
}

class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        // CBN_DROPDOWN is sent before the list opens, so the parent can still change the entries
        // it will show.
        Notify(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // Sent only after the list has closed.
        Notify(this, CBN_CLOSEUP);
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QComboBox::focusInEvent(e);
        // Sent after the base handler, so the parent sees the focus already moved.
        Notify(this, CBN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QComboBox::focusOutEvent(e);
        Notify(this, CBN_KILLFOCUS);
    }
};

// Byte order with ASCII letters folded, as the system sorts: GBK's common characters
// then stand in pinyin order.
int CompareNoCase(const CString& a, const CString& b)
{
    // Only A to Z are folded. Bytes compare as unsigned, so double-byte characters follow their
    // byte order. Example: "abc" against "ABD" stops at 'c' < 'd' and gives -1; "ab" against "abc"
    // is equal up to its length and sorts first as the shorter.
    const std::string& x = a.str();
    const std::string& y = b.str();
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; i++) {
        unsigned char c = (unsigned char)x[i], d = (unsigned char)y[i];
        if (c >= 'A' && c <= 'Z')
            c = (unsigned char)(c - 'A' + 'a');
        if (d >= 'A' && d <= 'Z')
            d = (unsigned char)(d - 'A' + 'a');
        if (c != d)
            return c < d ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// The search wraps around: it begins after start and ends on start itself. For example, with n=4
// and start=2, it checks 3, 0, 1, 2. A start of -1 or out of range begins at 0. In prefix mode, an
// empty text matches the first entry checked.
int Find(const ComboOps* o, int start, LPCTSTR text, bool exact)
{
    int n = o->combo->count();
    if (n == 0 || !text)
        return CB_ERR;
    CString want(text);
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; k++) {
        int i = (from + k) % n;
        CString e = o->Entry(i);
        if (exact ? CompareNoCase(e, want) == 0 : CompareNoCase(e.Left(want.GetLength()), want) == 0)
            return i;
    }
    return CB_ERR;
}

} // namespace

ControlParts MakeComboBox(const DlgItem& item, QWidget* parent)
{
    ControlParts parts;
    auto* c = new Bridge<ComboWidget>(parent);
    // The low two bits of the style hold the combo type; the simple and drop-down types get an
    // edit, and the drop-down list does not.
    DWORD type = item.style & 0x3;
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // NoInsert stops Enter in the edit from adding the typed text as an entry; entries come only
    // from AddString and InsertString.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCurrentIndex(-1);
    // The member's choice: the selection changed and ended with OK.
    QObject::connect(c, &QComboBox::activated, c, [c](int) {
        Notify(c, CBN_SELCHANGE);
        Notify(c, CBN_SELENDOK);
    });
    // A drop-down list has no line edit and so never sends CBN_EDITCHANGE; textEdited fires for
    // typing, not for setEditText.
    if (QLineEdit* e = c->lineEdit())
        QObject::connect(e, &QLineEdit::textEdited, c, [c] { Notify(c, CBN_EDITCHANGE); });
    parts.widget = c;
    parts.ops = std::make_unique<ComboOps>(c);
    parts.object = std::make_unique<CComboBox>();
    return parts;
}

} // namespace platform

using namespace platform;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlFor(this, Ctl::ComboBox, "", dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    ComboOps* o = OpsOfCombo(this);
    if (!o)
        return CB_ERR;
    CString text(lpszString ? lpszString : "");
    int index = o->combo->count();
    // The entries are scanned to the first one that compares greater, so the new text goes after
    // equal ones; with "a","b","b","c", adding "B" lands at index 3. A null string is added as
    // empty text.
    if (m_hWnd->style & CBS_SORT) {
        index = 0;
        while (index < o->combo->count() && CompareNoCase(o->Entry(index), text) <= 0)
            index++;
    }
    return o->Insert(index, text);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    ComboOps* o = OpsOfCombo(this);
    // An index equal to the count, or any negative index, appends; an index beyond the count is
    // refused.
    if (!o || nIndex > o->combo->count())
        return CB_ERR;
    return o->Insert(nIndex < 0 ? o->combo->count() : nIndex, CString(lpszString ? lpszString : ""));
}

int CComboBox::DeleteString(UINT nIndex)
{
    ComboOps* o = OpsOfCombo(this);
    if (!o || (int)nIndex >= o->combo->count())
        return CB_ERR;
    // Read before removal, because removing the selected entry changes the current index.
    bool wasSelected = o->combo->currentIndex() == (int)nIndex;
    o->combo->removeItem((int)nIndex);
    // The toolkit would select a neighbour; the system leaves no selection.
    if (wasSelected)
        o->combo->setCurrentIndex(-1);
    return o->combo->count();
}

void CComboBox::ResetContent()
{
    if (ComboOps* o = OpsOfCombo(this))
        o->combo->clear();
}

int CComboBox::GetCount() const
{
    ComboOps* o = OpsOfCombo(this);
    return o ? o->combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    ComboOps* o = OpsOfCombo(this);
    return o ? o->combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    ComboOps* o = OpsOfCombo(this);
    if (!o)
        return CB_ERR;
    // Any index out of range, -1 included, clears the selection and still returns CB_ERR.
    if (nSelect < 0 || nSelect >= o->combo->count()) {
        o->combo->setCurrentIndex(-1);
        return CB_ERR;
    }
    o->combo->setCurrentIndex(nSelect);
    return nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    ComboOps* o = OpsOfCombo(this);
    // rString is left as it was for a bad index.
    if (o && nIndex >= 0 && nIndex < o->combo->count())
        rString = o->Entry(nIndex);
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    ComboOps* o = OpsOfCombo(this);
    if (!o || !lpszText || nIndex < 0 || nIndex >= o->combo->count())
        return CB_ERR;
    CString s = o->Entry(nIndex);
    // Copies the bytes and their terminating zero, so the buffer must hold GetLBTextLen plus one
    // bytes; the return value excludes the terminator.
    std::memcpy(lpszText, (LPCTSTR)s, s.GetLength() + 1);
    return s.GetLength();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    ComboOps* o = OpsOfCombo(this);
    if (!o || nIndex < 0 || nIndex >= o->combo->count())
        return CB_ERR;
    return o->Entry(nIndex).GetLength();
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    ComboOps* o = OpsOfCombo(this);
    return o ? Find(o, nStartAfter, lpszString, false) : CB_ERR;
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    ComboOps* o = OpsOfCombo(this);
    return o ? Find(o, nIndexStart, lpszFind, true) : CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    int i = FindString(nStartAfter, lpszString);
    // The selection is left unchanged when no entry starts with the text.
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    ComboOps* o = OpsOfCombo(this);
    if (!o || nIndex < 0 || nIndex >= o->combo->count())
        return CB_ERR;
    // Stored as 64 bits so that a pointer-sized value comes back whole; this role is distinct from
    // kGbkRole.
    o->combo->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData), Qt::UserRole);
    return CB_OKAY;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    ComboOps* o = OpsOfCombo(this);
    if (!o || nIndex < 0 || nIndex >= o->combo->count())
        return (DWORD_PTR)CB_ERR;
    return (DWORD_PTR)o->combo->itemData(nIndex, Qt::UserRole).toULongLong();
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    if (ComboOps* o = OpsOfCombo(this)) {
        // showPopup and hidePopup are virtual, so ComboWidget sends CBN_DROPDOWN and CBN_CLOSEUP
        // here just as it does when the member opens or closes the list.
        if (bShowIt)
            o->combo->showPopup();
        else
            o->combo->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    ComboOps* o = OpsOfCombo(this);
    return o && o->combo->view() && o->combo->view()->isVisible();
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only these messages map onto members here; CB_RESETCONTENT reports CB_OKAY, and every other
    // message goes to CWnd.
    switch (message) {
    case CB_ADDSTRING: return AddString((LPCTSTR)lParam);
    case CB_DELETESTRING: return DeleteString((UINT)wParam);
    case CB_GETCOUNT: return GetCount();
    case CB_GETCURSEL: return GetCurSel();
    case CB_SETCURSEL: return SetCurSel((int)wParam);
    case CB_RESETCONTENT: ResetContent(); return CB_OKAY;
    case CB_SHOWDROPDOWN: ShowDropDown((BOOL)wParam); return TRUE;
    default: break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
