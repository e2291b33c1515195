// The private cards' rules.
#include "NotesCards.h"

#include "ChatText.h"
#include "SenderBlock.h"

namespace notes {

namespace {

const char* const kSenderMark = "(lw:";

// "…" after a cut text, nothing after a whole one.
CString CutWithEllipsis(const CString& text, int maxBytes, CString& cut)
{
    if (text.GetLength() <= maxBytes) {
        cut = text;
        return "";
    }
    cut = LeftWholeChars(text, maxBytes);
    return "…";
}

} // namespace

CString CardTitle(const CString& text)
{
    CString cut;
    int marker = text.Find(kSiteMarker);
    if (marker >= 0) {
        CString ellipsis = CutWithEllipsis(text.Left(marker), kSiteTitleBytes, cut);
        return CString(kSitePrefix) + cut + "（链）" + ellipsis;
    }
    CString ellipsis = CutWithEllipsis(text, kNoteTitleBytes, cut);
    return CString(kNotesPrefix) + cut + ellipsis;
}

CString CollectedBody(const CString& body)
{
    CString out = body;
    int start = -1;
    for (int at = out.Find(kSenderMark); at >= 0; at = out.Find(kSenderMark, at + 1))
        start = at;
    if (start >= 0) {
        int end = start;
        int closes = 0;
        while (closes < 3 && (end = out.Find(']', end + 1)) >= 0)
            closes++;
        if (closes == 3)
            out = out.Left(start) + out.Mid(end + 1);
    }
    // A member's own text never carries a sender mark.
    return sender::StripSenderMarks(out);
}

CString CardEditRequest(const CString& host, const CString& key, const CString& body)
{
    return host + "]" + key + "]" + body;
}

} // namespace notes
