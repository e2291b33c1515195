// The favourites card editor's reading of its block "tarvolta", without its window: the
// request's host, card key and body, the description and web address the body shows, and
// the card and datagram a save makes of them. The host and key never hold "]", and a card
// made of what the body showed shows the same again.
// Input: the block's bytes (as fuzz_handover_tarvolta's; fuzz_tarvolta's first datagram).
#include <cstdint>

#include "CommandDatagram.h"
#include "ServiceHost.h"
#include "SiteCardRequest.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    const SiteCardRequest request = ParseSiteCardRequest(text);
    parsefuzz::Require(request.host.Find(kItemMark) < 0 && request.cardKey.Find(kItemMark) < 0);
    CString description, address;
    SplitSiteCardBody(request.body, kServiceSiteAddress, description, address);

    const CString card = BuildSiteCardText(description, address);
    CString descriptionAgain, addressAgain;
    SplitSiteCardBody(card, kServiceSiteAddress, descriptionAgain, addressAgain);
    if (address.Find(kWebAddressEnd) < 0) {
        parsefuzz::Require(descriptionAgain == description);
        parsefuzz::Require(addressAgain == address);
    }
    // An edit names the server's card before the text; a new card carries the text alone.
    const CString datagram = BuildSiteCardDatagram(request, card);
    parsefuzz::Require(datagram.Right(card.GetLength()) == card);
    return 0;
}
