// Text in device contexts: laid out in lines as DrawText lays it out, so measuring
// (DT_CALCRECT, GetTextExtent) and drawing agree to the pixel.
#include "gdiimpl.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

#include "wndimpl.h"

namespace platform {

namespace {

// Converts n characters, or everything up to the terminating zero when n is negative, to a
// QString. A null pointer gives an empty string, so callers need no check of their own.
QString Text(LPCTSTR s, int n)
{
    if (!s)
        return QString();
    if (n < 0)
        n = (int)std::strlen(s);
    return ToQ(CString(s, n));
}

// Text broken into the lines DrawText shows: at line breaks (unless single-line) and,
// with DT_WORDBREAK, between words where a line would pass the width.
class TextLines {
public:
    // Prefix handling is decided once, here: unless DT_NOPREFIX is set, Width measures lines with
    // ampersand prefixes removed, as the painter shows them with Qt::TextShowMnemonic.
    TextLines(const QString& text, UINT fmt, int width, const QFontMetrics& fm) : m_fm(fm), m_prefix(!(fmt & DT_NOPREFIX))
    {
        // With DT_SINGLELINE the breaks are dropped rather than turned into spaces, so "a\r\nb"
        // becomes the one line "ab". Wrapping is skipped even when DT_WORDBREAK is also set.
        if (fmt & DT_SINGLELINE) {
            QString t = text;
            t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            lines << t;
            return;
        }
        // "\r\n" comes before "\r" in the pattern, so a Windows line end splits once and adds no
        // empty line. An empty text still yields one empty line, which gives DT_CALCRECT one
        // line's height.
        const QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString& p : paragraphs) {
            // The wrap width is at least one pixel, so a zero or negative rectangle width still
            // wraps, putting each word on a line of its own.
            if (fmt & DT_WORDBREAK)
                Wrap(p, std::max(1, width));
            else
                lines << p;
        }
    }

    // Width of a line as shown (prefix ampersands take no room).
    int Width(const QString& line) const { return m_fm.horizontalAdvance(m_prefix ? WithoutPrefixes(line) : line); }

    // DT_CALCRECT takes the text's width from this; it is zero when every line is empty.
    int Widest() const
    {
        int w = 0;
        for (const QString& l : lines)
            w = std::max(w, Width(l));
        return w;
    }

    // The lines from top to bottom; DrawTextImpl counts them for the height and draws them in this
    // order.
    QStringList lines;

private:
    // Words are runs without blanks; each CJK character is a word of its own.
    void Wrap(const QString& p, int width)
    {
        QString line;
        int i = 0;
        // Each pass takes one word: a run of spaces, a single character at or above U+2E80, or a
        // run of other characters up to the next space or such character. For example, "ab cd"
        // gives "ab", " " and "cd".
        while (i < p.size()) {
            int j = i;
            if (p[i] == QLatin1Char(' ')) {
                while (j < p.size() && p[j] == QLatin1Char(' '))
                    j++;
            } else if (p[i].unicode() >= 0x2E80) {
                j++;
            } else {
                while (j < p.size() && p[j] != QLatin1Char(' ') && p[j].unicode() < 0x2E80)
                    j++;
            }
            QString word = p.mid(i, j - i);
            i = j;
            // A word joins the line when the line is empty, when it still fits, or when it is only
            // blanks. So an over-long word overflows and is never split, and blanks never start a
            // new line. Example: if "ab " fits but "ab cd" does not, "ab" and " " stay, "cd"
            // fails, "ab" is emitted and "cd" starts the next line.
            if (line.isEmpty() || Width(line + word) <= width || word.trimmed().isEmpty()) {
                line += word;
                continue;
            }
            // Trailing blanks are cut so they add nothing to Widest or to the centring in
            // DrawTextImpl.
            lines << Trimmed(line);
            line = word;
        }
        // The last line is always pushed, so an empty paragraph still gives one empty line.
        lines << Trimmed(line);
    }

    // Only trailing spaces go; leading spaces at the start of a paragraph are kept and measured.
    static QString Trimmed(QString s)
    {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }

    // Held by reference, so a TextLines must not outlive the metrics it was built with; in
    // DrawTextImpl both are locals of the same call.
    const QFontMetrics& m_fm;
    bool m_prefix;
};

// DrawText's work: measures (DT_CALCRECT) or draws; returns the text's height.
int DrawTextImpl(HDC__* d, const QString& text, LPRECT r, UINT fmt)
{
    // A dead context or a null rectangle returns 0, the same value as a context that cannot draw.
    if (!IsLiveDC(d) || !r)
        return 0;
    QFont font = CurrentFont(d);
    QFontMetrics fm(font);
    // The rectangle is rebuilt from its left and top with width and height, so right below left
    // gives a negative width.
    QRect rect(r->left, r->top, r->right - r->left, r->bottom - r->top);
    TextLines layout(text, fmt, rect.width(), fm);
    int lineHeight = fm.height();
    // Every line counts fm.height(). For example, three lines at 16 pixels give 48, which
    // measuring and drawing both return.
    int height = (int)layout.lines.size() * lineHeight;
    if (fmt & DT_CALCRECT) {
        // Measuring only: the rectangle keeps its top left and gets the text's size.
        r->right = r->left + layout.Widest();
        r->bottom = r->top + height;
        return height;
    }
    // DcPainter may begin painting on demand. It gives null for a context that cannot draw, and
    // then nothing is drawn.
    QPainter* p = DcPainter(d);
    if (!p)
        return 0;
    int y = rect.top();
    // Vertical placement applies only to single-line text; multi-line text always starts at the
    // top. Example: rectangle height 30 and line height 16 put y at top + 7 with DT_VCENTER, or
    // top + 14 with DT_BOTTOM.
    if (fmt & DT_SINGLELINE) {
        if (fmt & DT_VCENTER)
            y = rect.top() + (rect.height() - lineHeight) / 2;
        else if (fmt & DT_BOTTOM)
            y = rect.top() + rect.height() - lineHeight;
    }
    // Each line is drawn alone in a box of its own measured width, so Qt gets top-left,
    // single-line, no-clip flags; horizontal alignment comes from the x computed below.
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip |
                ((fmt & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic) | ((fmt & DT_EXPANDTABS) ? Qt::TextExpandTabs : 0);
    // save and restore keep the font, clip and pen set here from reaching later drawing on the
    // same painter.
    p->save();
    p->setFont(font);
    // IntersectClip narrows any clip the painter already has instead of replacing it.
    if (!(fmt & DT_NOCLIP))
        p->setClipRect(rect, Qt::IntersectClip);
    for (QString line : layout.lines) {
        // Eliding is per line, to the rectangle's width; passing the mnemonic flag keeps prefix
        // ampersands out of the measured width.
        if (fmt & DT_END_ELLIPSIS)
            line = fm.elidedText(line, Qt::ElideRight, std::max(0, rect.width()),
                                 (fmt & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic);
        // Measured after eliding, so alignment uses the shown width. Example: width 100 and w 40
        // put x at left + 30 with DT_CENTER, or left + 60 with DT_RIGHT.
        int w = layout.Width(line);
        int x = rect.left();
        if (fmt & DT_CENTER)
            x = rect.left() + (rect.width() - w) / 2;
        else if (fmt & DT_RIGHT)
            x = rect.left() + rect.width() - w;
        QRect box(x, y, w, lineHeight);
        // Opaque mode fills only each line's own box with the background colour, not the whole
        // rectangle.
        if (d->bkMode == OPAQUE)
            p->fillRect(box, ToQColor(d->bk));
        p->setPen(ToQColor(d->text));
        p->drawText(box, flags, line);
        y += lineHeight;
    }
    p->restore();
    return height;
}

} // namespace

// For example, "&&Save &As" becomes "&Save As".
QString WithoutPrefixes(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); i++) {
        if (s[i] == QLatin1Char('&')) {
            // "&x" shows x underlined, "&&" one ampersand; a last "&" shows nothing.
            if (i + 1 < s.size())
                out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

} // namespace platform

using namespace platform;

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawTextImpl(m_hDC, ToQ(str), lpRect, nFormat);
}

int CDC::DrawText(LPCTSTR lpszString, LPRECT lpRect, UINT nFormat)
{
    return DrawTextImpl(m_hDC, Text(lpszString, -1), lpRect, nFormat);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return DrawTextImpl(m_hDC, Text(lpszString, nCount), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str, str.GetLength());
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!IsLiveDC(m_hDC))
        return FALSE;
    // A rectangle 2^20 pixels on a side stands for unbounded room. With DT_NOCLIP, left and top
    // alignment and no DT_END_ELLIPSIS, only its top-left corner matters.
    CRect r(x, y, x + (1 << 20), y + (1 << 20));
    // DT_NOPREFIX makes TextOut show ampersands as they are written.
    DrawTextImpl(m_hDC, Text(lpszString, nCount), r, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str, str.GetLength());
}

// The raw text is measured as one line, ampersands and line breaks included; the height is one
// line's. A dead context asks CurrentFont with null.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    QFontMetrics fm(CurrentFont(IsLiveDC(m_hDC) ? m_hDC : nullptr));
    return CSize(fm.horizontalAdvance(Text(lpszString, nCount)), fm.height());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (!lpMetrics)
        return FALSE;
    // The aggregate fills the record's members in their declared order: height, ascent, descent, a
    // zero, leading, average and maximum widths, then weight.
    QFont font = CurrentFont(IsLiveDC(m_hDC) ? m_hDC : nullptr);
    QFontMetrics fm(font);
    *lpMetrics = TEXTMETRIC{fm.height(),           fm.ascent(),   fm.descent(), 0, fm.leading(),
                            fm.averageCharWidth(), fm.maxWidth(), (LONG)font.weight()};
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen, HBRUSH)
{
    if (!IsLiveDC(m_hDC) || !lpszText)
        return FALSE;
    // A length of zero or less means the whole string up to its terminator.
    QString t = Text(lpszText, nTextLen > 0 ? nTextLen : -1);
    // Prefixes are processed when bPrefixText asks for it or when the low four bits of nFlags are
    // DST_PREFIXTEXT.
    bool prefix = bPrefixText || (nFlags & 0x000F) == DST_PREFIXTEXT;
    UINT fmt = DT_LEFT | DT_TOP | DT_NOCLIP | (prefix ? 0 : DT_NOPREFIX);
    CRect r(pt.x, pt.y, pt.x + size.cx, pt.y + size.cy);
    // The text alone, without a background, in the text colour or greyed.
    int oldMode = m_hDC->bkMode;
    COLORREF oldText = m_hDC->text;
    m_hDC->bkMode = TRANSPARENT;
    // The highlight copy is drawn first, so the shadow-coloured text drawn at r lands over it.
    if (nFlags & DSS_DISABLED) {
        // Embossed, as the system greys text: a light copy one pixel down right.
        CRect light = r;
        light.OffsetRect(1, 1);
        m_hDC->text = GetSysColor(COLOR_BTNHIGHLIGHT);
        DrawTextImpl(m_hDC, t, light, fmt);
        m_hDC->text = GetSysColor(COLOR_BTNSHADOW);
    }
    DrawTextImpl(m_hDC, t, r, fmt);
    m_hDC->text = oldText;
    m_hDC->bkMode = oldMode;
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen, CBrush*)
{
    // The brush is ignored; the call forwards with a null HBRUSH, which that overload does not use
    // either.
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, (HBRUSH) nullptr);
}

BOOL CDC::DrawState(CPoint pt, CSize size, const CString& str, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
    return DrawState(pt, size, (LPCTSTR)str, nFlags, bPrefixText, nTextLen, hBrush);
}
