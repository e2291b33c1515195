// The texts of a site card as the editor and the main client pass them: the request that
// starts the editor (hub address "]" card key "]" body), the card's body (description
// "（网页：" web address "）") and the one datagram that saves it.
#pragma once

#include "WireCodes.h"
#include "afxstr.h"

// Between a site card's description and its web address; the address ends with "）".
inline constexpr const char* kWebAddressMark = "（网页：";
inline constexpr const char* kWebAddressEnd = "）";

struct SiteCardRequest {
    CString host;
    // The member's ID and "-17" for a new card; a card the server keeps is named by its
    // own ID, which never holds a "-".
    CString cardKey;
    CString body;

    bool EditsExisting() const { return cardKey.Find('-') < 0; }
};

// Reads a request: the host up to the first "]", the key up to the next, the body the
// rest. A missing "]" leaves that field and the ones after it empty.
SiteCardRequest ParseSiteCardRequest(const CString& text);

// The description and web address a card's body shows. A body without the address mark
// shows nothing; one whose address has no end shows defaultAddress.
void SplitSiteCardBody(const CString& body, const CString& defaultAddress, CString& description, CString& address);

// The card's body: description, the address mark, the address and its end.
CString BuildSiteCardText(const CString& description, const CString& address);

// The datagram that saves the card: a new card carries its text alone; an edit names the
// server's card first, then "]" and the text.
CString BuildSiteCardDatagram(const SiteCardRequest& request, const CString& cardText);
