// A chat message and its acknowledgement, as the chat window, the hub, the second chat
// program and the directory server all write and read them. Each is cut and written here
// once, so no two programs read a message differently.
//
// The message (under "jxx_data_out_to_ser_" to the server, "jxx_data_out_all____" from it):
//   mode ~@ receiver ~@ sender ~@ sender name ~@ sender server ~@ tag text
// The acknowledgement (under "jxx_data_to_ser__ok_" to the server, "jxx_data_out_all_ok_"
// from it, or from a chat window to its hub with "m" before the tag):
//   sender ~@ receiver ~@ ["m"] tag text
// The tag is "[" and the sending time "]" (perhaps a digit in front for a second message
// of the same second); the text after an acknowledgement's tag is the message's text, or
// "@@~" and the automatic reply of a busy or absent member.
#pragma once

#include <string_view>

#include "afxstr.h"

struct ChatMessage {
    CString mode;          // the sender's role: "1" .. "6", "4" for a plain chat
    CString receiverId;
    CString senderId;
    CString senderName;
    CString senderServer;  // empty for a message the server made itself
    CString tag;           // up to and including the first "]"; empty without one
    CString text;
};

// Cuts a message's payload (after the code). Every reader takes the same cut: a field
// whose mark is missing reads empty, and so does every field after it, the remainder
// standing as tag and text; a remainder without "]" has no tag and is all text. True
// when all five fields were closed by their mark. The hub and the chat window take a
// message cut short too, and judge it by its sender and tag.
bool ParseChatMessage(const CString& payload, ChatMessage& out);
// The payload of a message, to go after either code.
CString FormatChatMessage(const ChatMessage& message);

// The two IDs of a message or an acknowledgement where they lie in its payload: valid
// while the payload is. The hub and the server, which pass every message on, read only
// these; they read them as the full parse does, and a table test and a fuzz target hold
// the two to it.
struct ChatIdsView {
    std::string_view senderId;
    std::string_view receiverId;
};
// Reads a message's IDs as ParseChatMessage does (a field whose mark is missing reads
// empty) and gives how many of its five fields before the tag were closed by their mark:
// 5 for a whole message; from 3 on both IDs were.
int PeekChatIds(std::string_view payload, ChatIdsView& out);

struct ChatAcknowledgement {
    CString senderId;    // who sent the message
    CString receiverId;  // who acknowledges it
    // The sender's own chat window tells its hub that the member typed the message: an
    // acknowledgement that only ends do-not-disturb, marked "m" before the tag.
    bool typed = false;
    CString tag;         // up to and including the first "]"; empty without one
    CString text;
};

// Cuts an acknowledgement's payload as a message's: a missing field reads empty, and
// without "]" there is no tag. True when both fields were closed by their mark; the
// chat window goes by the tag alone, and the hub by the sender of the datagram.
bool ParseChatAcknowledgement(const CString& payload, ChatAcknowledgement& out);
CString FormatChatAcknowledgement(const ChatAcknowledgement& ack);
// Reads an acknowledgement's IDs as ParseChatAcknowledgement does and gives how many of
// its two fields were closed by their mark.
int PeekChatAcknowledgementIds(std::string_view payload, ChatIdsView& out);

// A chat window's tag: "[", decimal digits, "]". Only such a tag is a key a sender cannot
// make to look like another member's.
bool IsMessageTag(const CString& tag);

// The key by which the hub and the chat window know a message sent again after its
// acknowledgement was lost: the sender's ID, the tag and the text as they came (sender
// "~@" tag text). The tag is the sending time to the second, which two messages may share,
// so only the same text under the same tag is a repeat; a text is compared before either
// side changes it for showing, or two texts that read alike would be one message.
CString ChatMessageKey(const CString& senderId, const CString& tag, const CString& text);
inline CString ChatMessageKey(const ChatMessage& message)
{
    return ChatMessageKey(message.senderId, message.tag, message.text);
}
// The key of the message a chat window names kept: its sender, and its tag and text as the
// window had them (the tag up to and including the first "]"); empty without a tag.
CString KeptChatMessageKey(const CString& senderId, const CString& tagAndText);
