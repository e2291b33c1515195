// The command datagram every program speaks: a 20-byte code and a payload of GBK text;
// the cutters for its fields ("~@" between fields, "]]" after record fields, "]" after
// list items), which find a mark only where a character starts, never in the second byte
// of a name's character; and cuts of GBK text at a byte count that never split a character.
#pragma once

#include "afxsock.h"
#include "afxstr.h"

#include <initializer_list>
#include <string_view>

// Length of a command code, and the read buffer of every receiver.
constexpr int kCommandCodeLength = 20;
constexpr int kDatagramBufferSize = 10000;

// The field marks.
inline constexpr const char* kFieldMark = "~@";
inline constexpr const char* kRecordMark = "]]";
inline constexpr const char* kItemMark = "]";

struct CommandDatagram {
    CString code;
    CString payload;

    // Reads received bytes: the text ends at the first NUL, except in a datagram whose
    // code carries binary data (CarriesBinary), which is taken whole; false when it is
    // shorter than a code.
    static bool Parse(const char* bytes, int length, CommandDatagram& out);
    // The whole datagram: code and payload.
    CString Text() const { return code + payload; }
};

// Whether datagrams of this code carry file blocks, bytes that may hold zeros and are
// relayed as they are: the file transfer's tunnel through the hubs and the server.
bool CarriesBinary(const CString& code);

// Reads one waiting datagram (at most kDatagramBufferSize bytes) with its sender's
// dotted address and port; false for a failed read or a text shorter than a code.
bool ReceiveCommandDatagram(CAsyncSocket& socket, CommandDatagram& out, CString& address, UINT& port);

// A datagram as a window's socket read it: code and payload, the sender's dotted address
// and port.
struct ReceivedDatagram : CommandDatagram {
    CString address;
    UINT port = 0;
};
// The read a window does when its socket has a datagram waiting: as above, and false
// without a read when the window has no socket (null).
bool ReceiveCommandDatagram(CAsyncSocket* socket, ReceivedDatagram& out);

// Sends a text as one datagram (its bytes, no terminator); the socket's result.
int SendText(CAsyncSocket& socket, const CString& text, UINT port, const CString& address);

// Where mark first occurs in text at or after start, as CString::Find finds it: at the start
// of a character, in the text up to its first NUL; -1 when it does not. For bytes read
// where they lie (a relayed file block), without making them a string first.
int FindMark(std::string_view text, const char* mark, int start = 0);

// Splits text at the first mark: head before it, tail after it. When the mark does not
// occur: false, head empty and tail the whole text.
bool SplitAtFirst(const CString& text, const char* mark, CString& head, CString& tail);

// Fields with "~@" between them: "a~@b~@c".
CString JoinFields(std::initializer_list<CString> fields);
// Fields each closed by "~@": "a~@b~@c~@".
CString JoinClosedFields(std::initializer_list<CString> fields);

// Takes the next field ended by mark off the front of rest. When the mark does not
// occur the field is empty and rest stays as it was, so every later field is empty too.
CString TakeField(CString& rest, const char* mark);

// Reads a number a peer wrote in a field: decimal digits, perhaps after a "-", and
// nothing else. False (value untouched) for any other text and for a number outside int:
// a field that is not such a number is no number at all, never a guess at one.
bool ReadDecimal(const CString& text, int& value);

// text with every "]" written as the full-width "］", so that it can stand in a "]"-ended
// field of a hand-over text and end neither that field nor any other.
CString FullWidthBrackets(const CString& text);

// True when a text holds "~@" or "]]", which member input may never carry into a datagram.
bool HoldsFieldMarks(const CString& text);

// The number of leading bytes of text (length bytes) that make whole GBK characters and
// are at most maxBytes.
int GbkCutLength(const char* text, int length, int maxBytes);

// The longest head of text of at most maxBytes bytes that ends on a character boundary.
CString GbkLeft(const CString& text, int maxBytes);

// Copies text into a fixed buffer of destSize bytes, cut on a character boundary so that
// it and its terminating zero fit.
void GbkCopy(char* dest, int destSize, const CString& text);
