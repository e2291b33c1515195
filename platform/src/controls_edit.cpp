// Edits: one line on a line edit, ES_MULTILINE on a plain-text edit. The text limit
// counts GBK bytes, as the original's single-byte build counted them.
#include "controlsimpl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QMimeData>
#include <QTextBlock>

#include <climits>

namespace platform {

namespace {

const int kNoLimit = 0x7FFFFFFE;

class EditOps : public WindowOps {
public:
    EditOps(QLineEdit* l, QPlainTextEdit* m, DWORD style) : line(l), multi(m), digitsOnly((style & ES_NUMBER) != 0) {}

    std::string Kind() const override { return "edit"; }

    CString GetText() const override
    {
        QString t = Text();
        if (multi)
            t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return FromQ(t);
    }

    // Text set by the program: not limited. EN_CHANGE follows on a one-line edit only:
    // as on Windows, a multi-line edit reports no change for text set by code, so a
    // window that refreshes its controls never takes that for the member's typing.
    void SetText(const CString& text) override
    {
        SetQuietly(Shown(text));
        if (line)
            Notify(EN_CHANGE);
    }

    QWidget* Widget() const { return line ? static_cast<QWidget*>(line) : static_cast<QWidget*>(multi); }

    QString Text() const
    {
        if (line)
            return line->text();
        if (multi)
            return multi->toPlainText();
        return QString();
    }

    int Cursor() const
    {
        if (line)
            return line->cursorPosition();
        return multi ? multi->textCursor().position() : 0;
    }

    // The text as this edit holds it (line breaks as one character in a multi-line edit).
    QString Shown(const CString& text) const
    {
        QString t = ToQ(text);
        if (multi)
            t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t;
    }

    static bool AsNewlySet(const QLineEdit* l)
    {
        return l->cursorPosition() == (int)l->text().size() && !l->hasSelectedText() && !l->isUndoAvailable()
            && !l->isRedoAvailable() && !l->isModified();
    }

    static bool AtStart(const QPlainTextEdit* m)
    {
        const QTextCursor c = m->textCursor();
        return c.position() == 0 && !c.hasSelection() && m->verticalScrollBar()->value() == 0
            && m->horizontalScrollBar()->value() == 0;
    }

    void SetQuietly(const QString& t, int cursor = -1)
    {
        internal = true;
        if (line) {
            // The same text again on an edit that shows it as a new text leaves it (caret
            // at the end, nothing selected, nothing to undo, not modified): a window that
            // puts all its members back into its controls pays nothing for the ones that
            // stand as they were.
            if (!(line->text() == t && AsNewlySet(line)))
                line->setText(t);
            if (cursor >= 0)
                line->setCursorPosition(cursor);
        } else if (multi) {
            // The same text again (a window putting all its members back into its
            // controls) is not laid out again: the caret goes back to the start, as a new
            // text puts it, unless it stands there already with the text in view from its
            // start.
            if (multi->toPlainText() == t) {
                if (!AtStart(multi))
                    multi->moveCursor(QTextCursor::Start);
            } else {
                multi->setPlainText(t);
            }
            if (cursor >= 0) {
                QTextCursor c = multi->textCursor();
                c.setPosition(std::min<int>(cursor, (int)t.size()));
                multi->setTextCursor(c);
            }
        }
        internal = false;
        last = t;
    }

    void Notify(UINT code)
    {
        if (HWND__* rec = RecordOf(Widget()))
            NotifyParentCommand(rec, code);
    }

    // Bytes the text can grow by when the selection is replaced.
    int Room() const
    {
        bool crlf = multi != nullptr;
        QString selected;
        if (line)
            selected = line->selectedText();
        else if (multi)
            selected = multi->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return std::max(0, limit - (GbkLength(Text(), crlf) - GbkLength(selected, crlf)));
    }

    // What of typed or pasted text goes in: digits only in a number edit, then cut on a
    // character boundary to what the limit leaves.
    QString Fit(const QString& in, bool& overflow) const
    {
        QString t = in;
        if (digitsOnly) {
            t.clear();
            for (QChar c : in)
                if (c.unicode() >= '0' && c.unicode() <= '9')
                    t += c;
        }
        int room = Room();
        overflow = GbkLength(t, multi != nullptr) > room;
        return overflow ? CutToGbkBytes(t, room, multi != nullptr) : t;
    }

    // Text put in as if typed over the selection (ReplaceSel).
    void InsertTyped(const QString& t)
    {
        bool overflow = false;
        QString f = Fit(t, overflow);
        internal = true;
        if (line)
            line->insert(f);
        else if (multi)
            multi->textCursor().insertText(f);
        internal = false;
        Changed(overflow);
    }

    // After a change: EN_MAXTEXT when input was cut, EN_CHANGE when the text differs.
    void Changed(bool overflow)
    {
        QString before = last;
        last = Text();
        if (overflow)
            Notify(EN_MAXTEXT);
        if (last != before)
            Notify(EN_CHANGE);
    }

    // A one-line edit changed by the member: what went beyond the limit (or is no digit
    // in a number edit) is taken back.
    void LineEdited()
    {
        if (internal || !line)
            return;
        QString now = line->text();
        int cursor = line->cursorPosition();
        // The changed run ends at the cursor; what follows it is the old text's tail.
        int tail = (int)now.size() - cursor;
        if (tail < 0 || tail > (int)last.size() || now.right(tail) != last.right(tail)) {
            tail = 0;
            while (tail < (int)now.size() && tail < (int)last.size() &&
                   now[now.size() - 1 - tail] == last[last.size() - 1 - tail])
                tail++;
        }
        int head = 0;
        int maxHead = std::min<int>((int)now.size() - tail, (int)last.size() - tail);
        while (head < maxHead && now[head] == last[head])
            head++;
        QString inserted = now.mid(head, now.size() - head - tail);
        QString kept = last.left(head) + last.right(tail);
        QString allowed = inserted;
        if (digitsOnly) {
            allowed.clear();
            for (QChar c : inserted)
                if (c.unicode() >= '0' && c.unicode() <= '9')
                    allowed += c;
        }
        int room = std::max(0, limit - GbkLength(kept));
        bool overflow = GbkLength(allowed) > room;
        if (overflow)
            allowed = CutToGbkBytes(allowed, room);
        if (allowed != inserted) {
            QString before = last;
            SetQuietly(last.left(head) + allowed + last.right(tail), head + (int)allowed.size());
            last = before;
        }
        Changed(overflow);
    }

    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> multi;
    bool digitsOnly = false;
    int limit = kNoLimit;
    bool internal = false;
    QString last;
};

EditOps* OpsOfEdit(const CWnd* w)
{
    return OpsOf<EditOps>(w->m_hWnd);
}

// Read-only and disabled edits ask their parent as statics do.
UINT ColorMessage(const QWidget* w, bool readOnly)
{
    return (readOnly || !w->isEnabled()) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
}

class LineEditWidget : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyCtlColors(this, ColorMessage(this, isReadOnly()), QPalette::Text, QPalette::Base);
        QLineEdit::paintEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (HWND__* rec = RecordOf(this))
            NotifyParentCommand(rec, EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        if (HWND__* rec = RecordOf(this))
            NotifyParentCommand(rec, EN_KILLFOCUS);
    }
};

class PlainEditWidget : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ApplyCtlColors(this, ColorMessage(this, isReadOnly()), QPalette::Text, QPalette::Base);
        QPlainTextEdit::paintEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusInEvent(e);
        if (HWND__* rec = RecordOf(this))
            NotifyParentCommand(rec, EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        if (HWND__* rec = RecordOf(this))
            NotifyParentCommand(rec, EN_KILLFOCUS);
    }
    // Typed, composed and pasted text is cut to the limit before it goes in.
    void keyPressEvent(QKeyEvent* e) override
    {
        EditOps* o = OpsOf<EditOps>(RecordOf(this));
        QString t = e->text();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            t = QStringLiteral("\n");
        if (!o || isReadOnly() || t.isEmpty() || (!t[0].isPrint() && t[0] != QLatin1Char('\n'))) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        bool overflow = false;
        QString f = o->Fit(t, overflow);
        // Ctrl+Enter makes a new line as Enter does (the toolkit alone would drop it).
        bool ctrlReturn = t == QLatin1String("\n") && (e->modifiers() & Qt::ControlModifier);
        if (f == t && !ctrlReturn) {
            QPlainTextEdit::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!f.isEmpty())
            textCursor().insertText(f);
        if (overflow)
            o->Notify(EN_MAXTEXT);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        EditOps* o = OpsOf<EditOps>(RecordOf(this));
        bool overflow = false;
        QString f = o ? o->Fit(e->commitString(), overflow) : e->commitString();
        if (f == e->commitString()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent cut(e->preeditString(), e->attributes());
        cut.setCommitString(f, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        if (overflow)
            o->Notify(EN_MAXTEXT);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        EditOps* o = OpsOf<EditOps>(RecordOf(this));
        if (!o || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        bool overflow = false;
        QString f = o->Fit(source->text(), overflow);
        textCursor().insertText(f);
        ensureCursorVisible();
        if (overflow)
            o->Notify(EN_MAXTEXT);
    }
};

Qt::Alignment EditAlignment(DWORD style)
{
    if (style & ES_CENTER)
        return Qt::AlignHCenter;
    if (style & ES_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

} // namespace

ControlParts MakeEdit(const DlgItem& item, QWidget* parent)
{
    ControlParts parts;
    DWORD style = item.style;
    QString text = ToQ(item.text ? item.text : "");
    if (style & ES_MULTILINE) {
        auto* m = new ScrollBridge<PlainEditWidget>(parent);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m->setPlainText(text);
        m->setReadOnly(style & ES_READONLY);
        m->setTabChangesFocus(true);
        m->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        m->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        auto ops = std::make_unique<EditOps>(nullptr, m, style);
        ops->last = text;
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
            EditOps* e = OpsOf<EditOps>(RecordOf(m));
            if (e && !e->internal)
                e->Changed(false);
        });
        parts.widget = m;
        parts.ops = std::move(ops);
    } else {
        auto* l = new Bridge<LineEditWidget>(parent);
        l->setText(text);
        l->setCursorPosition(0);
        l->setReadOnly(style & ES_READONLY);
        l->setAlignment(EditAlignment(style) | Qt::AlignVCenter);
        if (style & ES_PASSWORD)
            l->setEchoMode(QLineEdit::Password);
        auto ops = std::make_unique<EditOps>(l, nullptr, style);
        ops->last = text;
        QObject::connect(l, &QLineEdit::textEdited, l, [l] {
            if (EditOps* e = OpsOf<EditOps>(RecordOf(l)))
                e->LineEdited();
        });
        parts.widget = l;
        parts.ops = std::move(ops);
    }
    parts.object = std::make_unique<CEdit>();
    return parts;
}

} // namespace platform

using namespace platform;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlFor(this, Ctl::Edit, "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetLimitText(UINT nMax)
{
    if (EditOps* o = OpsOfEdit(this))
        o->limit = (nMax == 0 || nMax > (UINT)kNoLimit) ? kNoLimit : (int)nMax;
}

UINT CEdit::GetLimitText() const
{
    EditOps* o = OpsOfEdit(this);
    return o ? (UINT)o->limit : 0;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return FALSE;
    if (o->line)
        o->line->setReadOnly(bReadOnly != FALSE);
    if (o->multi)
        o->multi->setReadOnly(bReadOnly != FALSE);
    if (bReadOnly)
        m_hWnd->style |= ES_READONLY;
    else
        m_hWnd->style &= ~(DWORD)ES_READONLY;
    return TRUE;
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return;
    QString t = o->Text();
    bool crlf = o->multi != nullptr;
    int n = (int)t.size();
    int anchor, pos;
    if (nStartChar == -1) {
        // No selection: the caret stays where it is.
        anchor = pos = o->Cursor();
    } else {
        anchor = GbkIndex(t, nStartChar, crlf);
        pos = nEndChar < 0 ? n : GbkIndex(t, nEndChar, crlf);
    }
    if (o->line) {
        o->line->setSelection(anchor, pos - anchor);
        if (anchor == pos)
            o->line->setCursorPosition(pos);
    } else if (o->multi) {
        QTextCursor c = o->multi->textCursor();
        c.setPosition(anchor);
        c.setPosition(pos, QTextCursor::KeepAnchor);
        o->multi->setTextCursor(c);
    }
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return;
    QString t = o->Text();
    bool crlf = o->multi != nullptr;
    int s = 0, e = 0;
    if (o->line) {
        if (o->line->hasSelectedText()) {
            s = o->line->selectionStart();
            e = o->line->selectionEnd();
        } else {
            s = e = o->line->cursorPosition();
        }
    } else if (o->multi) {
        QTextCursor c = o->multi->textCursor();
        s = c.selectionStart();
        e = c.selectionEnd();
    }
    nStartChar = GbkLength(t.left(s), crlf);
    nEndChar = GbkLength(t.left(e), crlf);
}

DWORD CEdit::GetSel() const
{
    int s = 0, e = 0;
    GetSel(s, e);
    return (DWORD)MAKELONG(s, e);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (EditOps* o = OpsOfEdit(this))
        o->InsertTyped(o->Shown(CString(lpszNewText ? lpszNewText : "")));
}

int CEdit::GetLineCount() const
{
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return 0;
    return o->multi ? o->multi->document()->blockCount() : 1;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    EditOps* o = OpsOfEdit(this);
    if (!o || !lpszBuffer || nMaxLength <= 0)
        return 0;
    QString lineText;
    if (o->multi) {
        QTextBlock b = o->multi->document()->findBlockByNumber(nIndex);
        if (!b.isValid())
            return 0;
        lineText = b.text();
    } else if (nIndex == 0) {
        lineText = o->Text();
    }
    // The line without a terminator, as the system copies it.
    CString s = FromQ(CutToGbkBytes(lineText, nMaxLength));
    std::copy_n(s.str().data(), s.GetLength(), lpszBuffer);
    return s.GetLength();
}

int CEdit::GetFirstVisibleLine() const
{
    EditOps* o = OpsOfEdit(this);
    return (o && o->multi) ? o->multi->verticalScrollBar()->value() : 0;
}

void CEdit::LineScroll(int nLines, int nChars)
{
    EditOps* o = OpsOfEdit(this);
    if (!o || !o->multi)
        return;
    QScrollBar* v = o->multi->verticalScrollBar();
    v->setValue(v->value() + nLines);
    QScrollBar* h = o->multi->horizontalScrollBar();
    h->setValue(h->value() + nChars * QFontMetrics(o->multi->font()).averageCharWidth());
}

BOOL CEdit::GetModify() const
{
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return FALSE;
    return o->line ? o->line->isModified() : o->multi->document()->isModified();
}

void CEdit::SetModify(BOOL bModified)
{
    EditOps* o = OpsOfEdit(this);
    if (!o)
        return;
    if (o->line)
        o->line->setModified(bModified != FALSE);
    else
        o->multi->document()->setModified(bModified != FALSE);
}

void CEdit::Clear()
{
    ReplaceSel("");
}

void CEdit::Copy()
{
    EditOps* o = OpsOfEdit(this);
    if (o && o->line)
        o->line->copy();
    else if (o && o->multi)
        o->multi->copy();
}

void CEdit::Cut()
{
    Copy();
    Clear();
}

void CEdit::Paste()
{
    if (QClipboard* c = QGuiApplication::clipboard())
        ReplaceSel(FromQ(c->text()));
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_LIMITTEXT: SetLimitText((UINT)wParam); return 0;
    case EM_GETLIMITTEXT: return GetLimitText();
    case EM_SETSEL: SetSel((int)wParam, (int)lParam); return 0;
    case EM_GETSEL: return (LRESULT)GetSel();
    case EM_REPLACESEL: ReplaceSel((LPCTSTR)lParam, (BOOL)wParam); return 0;
    case EM_SETREADONLY: return SetReadOnly((BOOL)wParam);
    case EM_GETLINECOUNT: return GetLineCount();
    case EM_LINESCROLL: LineScroll((int)lParam, (int)wParam); return TRUE;
    default: break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
