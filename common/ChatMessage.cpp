// The chat message and its acknowledgement.
#include "ChatMessage.h"

#include <cstring>

#include "CommandDatagram.h"

namespace {

// The fields are read where they lie in the payload, each mark looked for once from the end
// of the field before: a message passes the hub, the server and the chat window, and each
// reads it before anything is shown.

// Takes the "~@"-ended field that begins at at into field and moves at past its mark; false
// when the mark is missing: then the field is empty and at stays, so every later field is
// empty too.
bool TakeClosedField(const CString& payload, int& at, CString& field)
{
    const int mark = payload.Find(kFieldMark, at);
    if (mark < 0) {
        field.Empty();
        return false;
    }
    field = payload.Mid(at, mark - at);
    at = mark + (int)std::strlen(kFieldMark);
    return true;
}

// Cuts "tag text" from at to the end: the tag runs up to and including the first "]".
void CutTagAndText(const CString& payload, int at, CString& tag, CString& text)
{
    const int mark = payload.Find(kItemMark, at);
    if (mark < 0) {
        tag.Empty();
        text = payload.Mid(at);
        return;
    }
    const int tagEnd = mark + (int)std::strlen(kItemMark);
    tag = payload.Mid(at, tagEnd - at);
    text = payload.Mid(tagEnd);
}

// Views the first count "~@"-ended fields of payload into fields, reading a field whose
// mark is missing, and every one after it, as empty; gives how many were closed.
int PeekClosedFields(std::string_view payload, std::string_view* const* fields, int count)
{
    const int markLength = (int)std::strlen(kFieldMark);
    int at = 0, closed = 0;
    for (int i = 0; i < count; i++) {
        const int mark = closed == i ? FindMark(payload, kFieldMark, at) : -1;
        if (mark < 0) {
            *fields[i] = std::string_view();
            continue;
        }
        *fields[i] = payload.substr((size_t)at, (size_t)(mark - at));
        at = mark + markLength;
        closed++;
    }
    return closed;
}

} // namespace

bool ParseChatMessage(const CString& payload, ChatMessage& out)
{
    int at = 0;
    bool whole = true;
    for (CString* field : {&out.mode, &out.receiverId, &out.senderId, &out.senderName, &out.senderServer})
        whole = TakeClosedField(payload, at, *field) && whole;
    CutTagAndText(payload, at, out.tag, out.text);
    return whole;
}

CString FormatChatMessage(const ChatMessage& message)
{
    return JoinFields({message.mode, message.receiverId, message.senderId, message.senderName,
                       message.senderServer, message.tag + message.text});
}

int PeekChatIds(std::string_view payload, ChatIdsView& out)
{
    std::string_view mode, name, server;
    std::string_view* const fields[] = {&mode, &out.receiverId, &out.senderId, &name, &server};
    return PeekClosedFields(payload, fields, 5);
}

bool ParseChatAcknowledgement(const CString& payload, ChatAcknowledgement& out)
{
    int at = 0;
    bool whole = TakeClosedField(payload, at, out.senderId);
    whole = TakeClosedField(payload, at, out.receiverId) && whole;
    out.typed = payload.GetAt(at) == 'm';
    CutTagAndText(payload, out.typed ? at + 1 : at, out.tag, out.text);
    return whole;
}

CString FormatChatAcknowledgement(const ChatAcknowledgement& ack)
{
    return JoinFields({ack.senderId, ack.receiverId, (ack.typed ? "m" : "") + ack.tag + ack.text});
}

int PeekChatAcknowledgementIds(std::string_view payload, ChatIdsView& out)
{
    std::string_view* const fields[] = {&out.senderId, &out.receiverId};
    return PeekClosedFields(payload, fields, 2);
}

bool IsMessageTag(const CString& tag)
{
    int n = tag.GetLength();
    if (n < 3 || tag.GetAt(0) != '[' || tag.GetAt(n - 1) != ']')
        return false;
    for (int i = 1; i < n - 1; i++)
        if (tag.GetAt(i) < '0' || tag.GetAt(i) > '9')
            return false;
    return true;
}

CString ChatMessageKey(const CString& senderId, const CString& tag, const CString& text)
{
    return senderId + kFieldMark + tag + text;
}

CString KeptChatMessageKey(const CString& senderId, const CString& tagAndText)
{
    CString tag, text;
    CutTagAndText(tagAndText, 0, tag, text);
    return tag.IsEmpty() ? CString() : ChatMessageKey(senderId, tag, text);
}
