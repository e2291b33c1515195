// The rules of the member's private cards (collected cards, site cards, notes cards):
// their titles, the copy of a collected message and the request an editor starts with.
// Pure functions of text.
#pragma once

#include "afxstr.h"

namespace notes {

// The marker that makes a card text a site card: description + marker + address + "）".
inline constexpr const char* kSiteMarker = "（网页：";
inline constexpr const char* kNotesPrefix = "记事卡---";
inline constexpr const char* kSitePrefix = "收藏卡---";

// Bytes of a note or site description a title keeps whole.
constexpr int kNoteTitleBytes = 42;
constexpr int kSiteTitleBytes = 38;

// The title of a card text: "收藏卡---" + description + "（链）" for a site card,
// "记事卡---" + note for a notes card; a longer description or note is cut on a
// character boundary and gets "…".
CString CardTitle(const CString& text);

// The body of a collected card: the last sender block ("(lw:" ID "]" name "]" server
// "]") removed with the text before and after it kept, then any mark left stripped.
CString CollectedBody(const CString& body);

// The text an editor reads: host "]" key "]" body.
CString CardEditRequest(const CString& host, const CString& key, const CString& body);

} // namespace notes
