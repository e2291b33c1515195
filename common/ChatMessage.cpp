// The chat message and its acknowledgement.
#include "ChatMessage.h"

#include "CommandDatagram.h"

namespace {

// Cuts "tag text" off the front of rest: the tag runs up to and including the first "]".
void CutTagAndText(const CString& rest, CString& tag, CString& text)
{
    CString head;
    if (SplitAtFirst(rest, kItemMark, head, text))
        tag = head + kItemMark;
    else
        tag.Empty();
}

// Takes the next "~@"-ended field into field; false when its mark is missing.
bool TakeClosedField(CString& rest, CString& field)
{
    bool closed = rest.Find(kFieldMark) >= 0;
    field = TakeField(rest, kFieldMark);
    return closed;
}

} // namespace

bool ParseChatMessage(const CString& payload, ChatMessage& out)
{
    CString rest = payload;
    bool whole = true;
    for (CString* field : {&out.mode, &out.receiverId, &out.senderId, &out.senderName, &out.senderServer})
        whole = TakeClosedField(rest, *field) && whole;
    CutTagAndText(rest, out.tag, out.text);
    return whole;
}

CString FormatChatMessage(const ChatMessage& message)
{
    return JoinFields({message.mode, message.receiverId, message.senderId, message.senderName,
                       message.senderServer, message.tag + message.text});
}

bool ParseChatAcknowledgement(const CString& payload, ChatAcknowledgement& out)
{
    CString rest = payload;
    bool whole = TakeClosedField(rest, out.senderId);
    whole = TakeClosedField(rest, out.receiverId) && whole;
    out.typed = rest.Left(1) == "m";
    CutTagAndText(out.typed ? rest.Mid(1) : rest, out.tag, out.text);
    return whole;
}

CString FormatChatAcknowledgement(const ChatAcknowledgement& ack)
{
    return JoinFields({ack.senderId, ack.receiverId, (ack.typed ? "m" : "") + ack.tag + ack.text});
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
