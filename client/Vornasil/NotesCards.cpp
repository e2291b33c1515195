// The private cards' rules.
#include "NotesCards.h"

#include "ChatText.h"
#include "SenderBlock.h"

namespace notes {

namespace {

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
    sender::Block block = sender::ReadSenderBlock(body);
    // A member's own text never carries a sender mark.
    return sender::StripSenderMarks(block.found ? block.before + block.after : body);
}

CString CardEditRequest(const CString& host, const CString& key, const CString& body)
{
    return host + "]" + key + "]" + body;
}

} // namespace notes
