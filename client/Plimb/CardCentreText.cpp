// The card centre's text rules.
#include "CardCentreText.h"

#include <cctype>
#include <cstring>

#include "ChatText.h"
#include "CommandDatagram.h"
#include "ServiceHost.h"

namespace {

inline constexpr const char* kWebMark = "（网页：";
inline constexpr const char* kWebMarkEnd = "）";
inline constexpr const char* kCommentStart = "(@@";
inline constexpr const char* kCommentEnd = "@@)";
inline constexpr const char* kReplyPrefix = "回复：";

constexpr int kCardLineBytes = 48;
constexpr int kPanelLineBytes = 52;
constexpr int kPanelMessages = 10;

CString Dashes(int n)
{
    CString s;
    for (int i = 0; i < n; ++i)
        s += "-";
    return s;
}

// Bytes of value 0x80 or more among the first n bytes of text.
int HighBytes(const CString& text, int n)
{
    int count = 0;
    for (int i = 0; i < n && i < text.GetLength(); ++i)
        if ((unsigned char)text[i] >= 0x80)
            ++count;
    return count;
}

// The length of the next piece of a line cut at limit bytes: one byte less when the
// limit would leave the first byte of a two-byte character behind.
int PieceLength(const CString& text, int limit)
{
    return HighBytes(text, limit) % 2 ? limit - 1 : limit;
}

bool StartsWith(const CString& text, const char* head)
{
    return text.Find(head) == 0;
}

} // namespace

CardDetail ParseCardDetailRecord(const CString& text)
{
    CardDetail c;
    CString* fields[] = {&c.autoTalk,   &c.psId,      &c.name,       &c.netadd,    &c.psName,        &c.title,
                         &c.price,      &c.classify,  &c.tradeway,   &c.psUserSay, &c.city,          &c.psStreet,
                         &c.listedAddress, &c.psTel,  &c.mail,       &c.coName,    &c.psAddress,     &c.ownerState,
                         &c.resetDate,  &c.deleteDate, &c.hubAddress};
    // Cut in place: a block is up to 4 KB, and a fresh copy of its rest for each of the 21
    // fields cost more than everything else the centre does with the card.
    int at = 0;
    const int markLength = (int)std::strlen(kRecordMark);
    for (CString* field : fields) {
        const int end = text.Find(kRecordMark, at);
        if (end < 0)
            continue; // this field and every later one stay empty
        *field = text.Mid(at, end - at);
        at = end + markLength;
    }
    c.body = text.Mid(at);
    CString head, tail;
    if (SplitAtFirst(c.psId, "-", head, tail))
        c.ownerId = head;
    return c;
}

CardBody ParseCardBody(const CString& body)
{
    CardBody b;
    CString content, rest;
    if (!SplitAtFirst(body, kWebMark, content, rest)) {
        b.content = body;
        return b;
    }
    CString address, searched;
    if (SplitAtFirst(rest, kWebMarkEnd, address, searched)) {
        b.webAddress = address;
    } else {
        b.webAddress = kServiceSiteAddress;
        searched = rest;
    }

    const CString rule = Dashes(42) + "\r\n";
    CString block;
    int n = 1;
    CString before, after;
    while (SplitAtFirst(searched, kCommentStart, before, after)) {
        searched = after;
        // The name ends at the first "]" inside this comment; a "]" only after its end
        // belongs to later text, so the name is then empty.
        CString name, text;
        int close = searched.Find(kCommentEnd);
        int mark = searched.Find(kItemMark);
        if (mark >= 0 && (close < 0 || mark < close)) {
            name = searched.Left(mark);
            searched = searched.Mid(mark + 1);
        }
        // An unclosed comment runs to the end of the body and is the last one.
        if (SplitAtFirst(searched, kCommentEnd, text, after)) {
            searched = after;
        } else {
            text = searched;
            searched.Empty();
        }
        CString number;
        number.Format("%d", n);
        block += "\r\n评论" + number + "\r\n" + rule + name + "\r\n" + text + "\r\n" + rule;
        ++n;
    }
    b.comments = "\r\n" + block;
    b.content = content + b.comments;
    return b;
}

CString WrapCardLine(const CString& text)
{
    CString result;
    CString rest = text;
    while (rest.GetLength() > kCardLineBytes) {
        int cut = PieceLength(rest, kCardLineBytes);
        result += rest.Left(cut) + "\r\n          ";
        rest = rest.Mid(cut);
    }
    return result + rest;
}

CString ComposeCardText(const CardDetail& card, const CString& content)
{
    const CString rule = Dashes(50);
    return "\r\n" + WrapCardLine("主    题：" + card.title) + "\r\n\r\n" + "内    容：          发布时间："
           + card.resetDate + "\r\n" + rule + "\r\n" + content + "\r\n" + rule + "\r\n" + "备    注："
           + card.deleteDate + "小时内删除         服务方式：" + card.psName + "\r\n\r\n" + "价    格：" + card.price
           + " K币\r\n\r\n";
}

CString ComposeContactText(const CardDetail& card)
{
    return "\r\n姓    名：" + card.name + "（ID#" + card.ownerId + "）\r\n\r\n" + "城    市：" + card.city + "\r\n\r\n"
           + "公司名称：" + card.coName + "\r\n\r\n" + "地    址：" + card.listedAddress + "\r\n\r\n" + "公司电话："
           + card.psTel + "\r\n\r\n";
}

CardButtons OfferedButtons(const CardDetail& card, const CString& webAddress)
{
    CardButtons b;
    b.openWebPage = webAddress.GetLength() > 6;
    const CString& s = card.ownerState;
    bool online = s == "1" || s == "3" || s == "4" || s == "5";
    b.talkNow = b.sendFile = online;
    if (card.autoTalk == "1") {
        b.talkNow = false;
        b.autoTalk = true;
        // The main client opens the centre to talk at once only with an owner it can reach;
        // an ordinary member's card ("2") is one it can reach as well, and a file can go
        // to whom the conversation goes.
        b.sendFile = online || s == "2";
    }
    if (card.psId.Left(1) == "a")
        b.leaveMessage = b.addFriend = false;
    return b;
}

CString ReplySubject(const CString& title)
{
    if (!StartsWith(title, kReplyPrefix))
        return kReplyPrefix + title;
    int dots = title.Find("...");
    return dots < 0 ? title : title.Left(dots);
}

CString LeaveWordText(const CardDetail& card)
{
    // The title and the name are the publisher's own texts: they end no field of the
    // window's request. No field ends in half a character, which would take the "]"
    // after it for its second byte.
    return FullWidthBrackets(ReplySubject(card.title)) + "\r\n\r\n]" + WithoutHalfCharAtEnd(card.ownerId) + kItemMark
           + WithoutHalfCharAtEnd(card.hubAddress) + kItemMark + WithoutHalfCharAtEnd(FullWidthBrackets(card.name))
           + kItemMark;
}

CString BusinessTalkPayload(const CardDetail& card, const CString& shownContent)
{
    const CString* fields[] = {&card.title,    &card.psName,   &card.price,    &card.resetDate, &card.psUserSay,
                               &card.classify, &card.tradeway, &card.psStreet, &card.psId};
    CString payload;
    for (const CString* field : fields)
        payload += *field + kFieldMark;
    return payload + shownContent;
}

CString WebAddressToOpen(const CString& address)
{
    for (int i = 0; i < address.GetLength(); ++i) {
        unsigned char c = (unsigned char)address[i];
        if (c <= 0x20 || c == 0x7F)
            return CString();
    }
    CString lower = address;
    lower.MakeLower();
    for (const char* scheme : {"http://", "https://"}) {
        int n = (int)strlen(scheme);
        if (lower.Left(n) == scheme)
            return address.GetLength() > n ? address : CString();
    }
    // A bare host starts with a letter or digit; "name:" followed by anything but a port
    // number is another scheme, which the centre never hands to the opener.
    if (address.IsEmpty() || !isalnum((unsigned char)address[0]))
        return CString();
    int colon = address.Find(':');
    int slash = address.Find('/');
    if (colon >= 0 && (slash < 0 || colon < slash)) {
        unsigned char next = (unsigned char)address.GetAt(colon + 1);
        if (!isdigit(next))
            return CString();
    }
    return "http://" + address;
}

int DockingLift(int screenWidth)
{
    if (screenWidth > 1024)
        return 70;
    if (screenWidth == 1024)
        return 50;
    if (screenWidth >= 800)
        return 30; // between 800 and 1024 as on 800
    return 10;
}

std::vector<PanelLine> ConversationLines(const CString& text, const CString& name)
{
    std::vector<PanelLine> lines;
    CString rest = text;
    CString message, after;
    for (int m = 0; m < kPanelMessages && SplitAtFirst(rest, "\r\n\r\n", message, after); ++m) {
        rest = after;
        int mark = message.Find(kItemMark);
        if (mark >= 0)
            message = message.Mid(mark + 1);
        CString first = message;
        int end = first.Find("\r\n");
        if (end >= 0)
            first = first.Left(end);
        COLORREF color = name.IsEmpty() || first.Find(name) >= 0 ? kPanelOwnColor : kPanelPeerColor;

        lines.push_back({CString(), color});
        CString body = message;
        for (bool more = true; more;) {
            CString line;
            more = SplitAtFirst(body, "\r\n", line, after);
            if (more)
                body = after;
            else
                line = body;
            while (line.GetLength() > kPanelLineBytes) {
                int cut = PieceLength(line, kPanelLineBytes);
                lines.push_back({line.Left(cut), color});
                line = line.Mid(cut);
            }
            lines.push_back({line, color});
        }
    }
    return lines;
}
