// The find request's rules, apart from the window: what the member ID box takes, how the
// two boxes are made ready for sending and which refusal they meet first, and the
// request the hub receives.
#pragma once

#include "WireCodes.h"
#include "afxstr.h"

// Which members the hub searches among.
enum FindScope : int {
    kFindScopeOnline = 0, // only the members online now
    kFindScopeAll = 1,    // every member
};

// What the two boxes take from the member.
constexpr int kFindMemberIdBytes = 6;
constexpr int kFindNameBytes = 10;

// The one filter the hub takes besides none: its own text of "online members only".
inline constexpr const char* kFindOnlineFilter = "[online] = '是' and ";

// Why a search is not sent, in the order the checks run.
enum class FindRefusal {
    None,      // the request can go
    Empty,     // neither an ID nor a name
    Bracket,   // a "]" would end a field of the request early
    FieldMark, // "~@" is the system's own field mark
};

// True when every byte of text is an ASCII digit (an empty text too): the only member
// IDs the ID box keeps. Each byte of a two-byte character counts as a non-digit.
bool IsMemberIdText(const CString& text);

// The member ID as the hub compares it: left-padded with '0' to six digits; an empty ID
// stays empty.
CString PadMemberId(const CString& id);

// Makes the boxes' texts ready to send, in place: both trimmed of blanks and line breaks
// at the ends, the ID padded. Returns the first check they fail, or None.
FindRefusal PrepareFindInput(CString& memberId, CString& name);

// The request: the code, then the scope's filter, the member ID and the name, each
// followed by "]]".
CString FindRequestDatagram(int scope, const CString& memberId, const CString& name);
