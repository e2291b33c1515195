// The launch record the main client writes to ip.ini before it starts a chat window:
// fields each ended by "]]". Read here, apart from the window, so the reading can be
// checked and fuzzed with plain text.
#pragma once

#include "afxstr.h"

struct TalkLaunchRecord {
    CString slot;
    CString hubAddress;
    CString myName;
    CString myId;
    CString myServer;
    CString peerId;
    CString peerName;
    CString peerServer;
    // "1" or "2": a sales talk, whose trade fields follow; anything else is a plain chat.
    CString mode;
    // The trade fields, read only for a sales talk (a seventh field after them is skipped).
    CString tradeRef;
    CString direction;
    CString tradeField3;
    CString balance;
    CString price;
    CString goods;
    // The number of the main client's launch: the last field of the record, "" without one.
    CString launch;

    bool IsTrade() const { return mode == "1" || mode == "2"; }
};

// Reads the record's text. A field without its "]]" and every later one stays empty; of
// what follows the fixed fields the last "]]"-ended field is the launch number, and bytes
// after the last mark are no field.
TalkLaunchRecord ParseTalkLaunchRecord(const CString& text);
