// The texts of a site card.
#include "SiteCardRequest.h"

#include "CommandDatagram.h"
#include "WireCodes.h"

SiteCardRequest ParseSiteCardRequest(const CString& text)
{
    SiteCardRequest request;
    CString rest;
    // Without a first item mark, no host is taken and the key and body are never cut.
    if (!SplitAtFirst(text, kItemMark, request.host, rest))
        return request;
    // Host and key found but no second mark: the body is cleared, so no text is shown as the card.
    if (!SplitAtFirst(rest, kItemMark, request.cardKey, request.body))
        request.body.Empty();
    return request;
}

void SplitSiteCardBody(const CString& body, const CString& defaultAddress, CString& description, CString& address)
{
    description.Empty();
    address.Empty();
    CString after;
    if (!SplitAtFirst(body, kWebAddressMark, description, after))
        return;
    CString tail;
    // A body with the address mark but no closing "）" gets defaultAddress, while the description
    // keeps what came before the mark.
    if (!SplitAtFirst(after, kWebAddressEnd, address, tail))
        address = defaultAddress;
}

CString BuildSiteCardText(const CString& description, const CString& address)
{
    return description + kWebAddressMark + address + kWebAddressEnd;
}

CString BuildSiteCardDatagram(const SiteCardRequest& request, const CString& cardText)
{
    // A key without "-" is the server's own card ID and goes into the edit datagram; a new card's
    // key is left out.
    if (request.EditsExisting())
        return kCodeVrmCardEditChg + request.cardKey + kItemMark + cardText;
    return kCodeVrmCardDataPub + cardText;
}
