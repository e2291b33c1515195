// The card centre's reading of its block "plimb", without its window: the card's 21
// fields and body, the body's web address and comments, the texts the window shows, the
// buttons it offers and the address the desktop would open. What the centre hands the
// leave-a-message window for a message to the card's owner is read back with that window's
// own reader: it names the owner and the hub the card named.
// Input: the block's bytes (as fuzz_handover_plimb's).
#include <cstdint>

#include "CardCentreText.h"
#include "ChatText.h"
#include "CommandDatagram.h"
#include "LeaveWordRequest.h"
#include "PlimbDlg.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = parsefuzz::BlockText(data, size);
    CardDetail card = ParseCardDetailRecord(text);
    parsefuzz::Require(card.psId.Left(card.ownerId.GetLength()) == card.ownerId);
    const CardBody body = ParseCardBody(card.body);
    card.netadd = body.webAddress;
    parsefuzz::Require(LeftWholeChars(ComposeCardText(card, body.content), kPlimbEditMax).GetLength() <= kPlimbEditMax);
    parsefuzz::Require(LeftWholeChars(ComposeContactText(card), kPlimbEditMax).GetLength() <= kPlimbEditMax);
    OfferedButtons(card, body.webAddress);
    BusinessTalkPayload(card, body.content);

    const CString open = WebAddressToOpen(body.webAddress);
    if (!open.IsEmpty()) {
        parsefuzz::Require(open.Left(7) == "http://" || open.Left(8) == "https://");
        for (int i = 0; i < open.GetLength(); i++)
            parsefuzz::Require((unsigned char)open[i] > 0x20 && (unsigned char)open[i] != 0x7F);
    }

    LeaveWordRequest request;
    parsefuzz::Require(ParseLeaveWordRequest(LeaveWordText(card), request));
    // (An ID or address ending in half a character is written without that half.)
    if (card.ownerId.Find(kItemMark) < 0 && card.hubAddress.Find(kItemMark) < 0) {
        parsefuzz::Require(request.recipientId == WithoutHalfCharAtEnd(card.ownerId));
        parsefuzz::Require(request.host == WithoutHalfCharAtEnd(card.hubAddress));
    }
    return 0;
}
