// The card-opening rules: the card centre's record, card links and the double click.
#include "CardDetails.h"

#include "ChatText.h"
#include "CommandDatagram.h"

namespace carddetails {

namespace {

bool StartsWith(const CString& text, const char* head)
{
    return text.Find(head) == 0;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The scheme of an address ("mailto" in "mailto:x"), or "" when it begins with none. A
// host followed by a port ("localhost:8080") has no scheme.
CString SchemeOf(const CString& address)
{
    int colon = address.Find(':');
    if (colon <= 0 || !IsAsciiLetter(address.GetAt(0)))
        return CString();
    for (int i = 1; i < colon; i++) {
        char c = address.GetAt(i);
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return CString();
    }
    int end = colon + 1;
    while (IsAsciiDigit(address.GetAt(end)))
        end++;
    bool port = end > colon + 1 && (end == address.GetLength() || address.GetAt(end) == '/');
    return port ? CString() : address.Left(colon);
}

} // namespace

CString DetailRecord(const DetailFields& f, int maxBytes)
{
    CString kind;
    kind.Format("%d", f.kind);
    // In the record's order: mode first, the hub's address last before the content.
    const CString fields[21] = {
        f.mode,    f.psId,    f.name,   f.netAdd,  f.psName,    f.subject,    f.price,
        f.classify, f.tradeway, f.userSay, f.city,  f.street,    f.address,    f.phone,
        f.mail,    f.company, f.psAddress, kind,    f.resetDate, f.deleteDate, f.hubAddress,
    };
    // The card's texts are its publisher's: a "]]" inside one would end its field early
    // and shift every later field, the hub's address among them. The content is last and
    // runs to the end, so whatever it holds stays content.
    CString head;
    for (const CString& field : fields)
        head += DefuseRecordMarks(field) + kRecordMark;
    if (head.GetLength() >= maxBytes)
        return GbkLeft(head, maxBytes);
    return head + GbkLeft(f.content, maxBytes - head.GetLength());
}

bool IsMemberCard(const CString& subject)
{
    return StartsWith(subject, kMemberCardHead);
}

bool IsUnconfirmedStar(const CString& star)
{
    return star.Compare("2") <= 0;
}

CString LinkOf(const CString& body, const CString& siteAddress, bool& found)
{
    int marker = body.Find(kLinkMarker);
    found = marker >= 0;
    if (!found)
        return CString();
    int start = marker + CString(kLinkMarker).GetLength();
    int end = body.Find(kLinkEnd, start);
    return end < 0 ? siteAddress : body.Mid(start, end - start);
}

CString WebAddressOf(const CString& link)
{
    if (link.IsEmpty())
        return CString();
    for (int i = 0; i < link.GetLength(); i++) {
        unsigned char c = (unsigned char)link.GetAt(i);
        if (c <= 0x20 || c == 0x7F)
            return CString();
    }
    CString lower = link;
    lower.MakeLower();
    for (const char* scheme : {"http://", "https://"}) {
        int n = CString(scheme).GetLength();
        if (lower.Left(n) == scheme)
            return link.GetLength() > n && link.GetAt(n) != '/' ? link : CString();
    }
    if (!SchemeOf(link).IsEmpty() || link.Find("//") == 0 || link.GetAt(0) == '/' || link.GetAt(0) == '.')
        return CString();
    return "http://" + link;
}

OpenAction OpenActionFor(const OpenFacts& c)
{
    if (StartsWith(c.psId, "a")) {
        // A card the server made: the member's messages and private cards open; others do nothing.
        if (c.classify == "E卡通" + c.ownId)
            return c.body.Find("(lw:") >= 0 ? OpenAction::ReadLeaveWord : OpenAction::None;
        if (c.classify == "E卡藏" + c.ownId) {
            if (StartsWith(c.subject, "记事卡---"))
                return OpenAction::NotesEditor;
            if (StartsWith(c.subject, "收藏卡---"))
                return OpenAction::SiteEditor;
            return OpenAction::DetailsCardOnly;
        }
        return OpenAction::None;
    }
    // The owner is the whole ID before "-": "0001234-1" is not member 000123's card.
    int dash = c.psId.Find('-');
    if (dash >= 0 && c.psId.Left(dash) == c.ownId) {
        if (c.psId.Mid(dash + 1) == "0")
            return OpenAction::None;
        if (StartsWith(c.body, "(申请k:"))
            return OpenAction::None;
        if (StartsWith(c.body, "(群组k:"))
            return OpenAction::GroupEditRefused;
        return OpenAction::OwnCardEditor;
    }
    if (c.rowKind >= 2 && c.rowKind <= 5)
        return OpenAction::DetailsTalk;
    if (StartsWith(c.subject, "┈┈"))
        return OpenAction::None;
    if (StartsWith(c.subject, "群组介绍"))
        return OpenAction::GroupDescription;
    if (c.rowKind == 1)
        return c.subject.Find(kMemberCardHead) >= 0 ? OpenAction::Chat : OpenAction::DetailsOnline;
    return OpenAction::DetailsCardOnly;
}

bool ReadGroupDescription(const CString& subject, const CString& body, GroupDescription& out)
{
    const CString marker = "(群组k:";
    if (!StartsWith(subject, "群组介绍") || !StartsWith(body, marker))
        return false;
    int close = body.Find(')');
    int keyLength = close - marker.GetLength();
    // The key with its "++" or "--" is the name and six digits and two more.
    if (close < 0 || keyLength <= 8)
        return false;
    CString inner = body.Mid(marker.GetLength(), keyLength);
    out.key = inner.Left(keyLength - 2);
    out.name = inner.Left(keyLength - 8);
    out.description = body.Mid(close + 1);
    int link = out.description.Find(kLinkMarker);
    if (link >= 0)
        out.description = out.description.Left(link);
    out.isPublic = subject.GetAt(CString("群组介绍").GetLength()) == '*';
    return true;
}

} // namespace carddetails
