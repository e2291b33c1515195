// The conversation as the chat window draws it: entries, newest first, each with a flag
// that says whether it is the member's own; and their layout on the fourteen display
// lines, wrapped at 66 bytes on character boundaries.
#pragma once

#include <deque>
#include <vector>

#include "afxstr.h"

constexpr int kDisplayLineCount = 14;
// Bytes of a display line; longer lines wrap.
constexpr int kDisplayLineBytes = 66;
// Entries drawn: the newest ten.
constexpr int kDrawnEntries = 10;

// One message of the display.
struct ChatEntry {
    // The message id with its brackets (a transcript record's "[" index date "]").
    CString messageId;
    // Name + " （" + date + "）".
    CString header;
    // What follows the header on its line: "  正在发送..." until the acknowledgement, then
    // nothing or the peer's automatic reply.
    CString marker;
    // The text; single CR LF pairs break it into lines.
    CString text;
    // The member's own message (drawn in his colour).
    bool own = false;
    // An own message still waiting for its acknowledgement.
    bool sending = false;
    // An own message's sending time, "%y-%m-%d  %H:%M:%S": its transcript record is
    // written with it once the message is acknowledged.
    CString date;
};

// One display line and whose colour it takes.
struct DisplayLine {
    CString text;
    bool own = false;
};

// The display lines of the newest entries, bottom line first: each entry as an empty
// line, its header line and its text lines, lines longer than 66 bytes cut into pieces
// that never split a character. At most `most` of them, the bottom ones.
std::vector<DisplayLine> LayoutChatLines(const std::deque<ChatEntry>& entries, size_t most = (size_t)-1);

// The pieces a line is cut into: each at most kDisplayLineBytes bytes, ending on a
// character boundary; an empty line is one empty piece.
std::vector<CString> WrapDisplayLine(const CString& line);
