// What the card publishers share when they put a card into its slot: how the card's
// texts become the slot's subject, content and attributes, and how the publication is
// announced to the main client.
#pragma once

#include "CardSlotStore.h"
#include "afxstr.h"

// A card as a publisher's form gives it, checked and trimmed.
struct PublishedCard {
    CString keyword;
    CString subject;
    CString content;
    // The card's web page; the service's own site when the member gave none.
    CString webPage;
    CString categoryKey;
    CString tradeway;
    int price = 1;
    // Validity in hours.
    int validity = 24;
};

// Reads the card slots as a publisher does when its window opens: the file's owner and
// the member's name (slot 0's subject after "团队成员——我是"). Returns the message to show,
// or null. A missing file, or one without a line of the member's, fails as an unreadable
// one does: the owner stays empty and the table is not loaded, so nothing is written.
const char* ReadPublisherSlots(const CString& folder, CardSlotTable& table, CString& ownerId, CString& memberName);

// The hub's answer to a publisher: card ID "]" category key "]". False when it is not
// whole, or its key could not be kept in a "]]"-ended field on one line.
bool ParseSlotHandOver(const CString& payload, CString& cardId, CString& categoryKey);

// Fills a slot with the card: no text ends with "]" (nor the body begins with one),
// beside the "]]" that ends its field it would read as another boundary; the keyword,
// padded with "-" to 12 bytes, goes in front of the subject, which gets the link mark
// while it has room when the card links a page of its own; the body ends with the page.
void FillPublishedSlot(CardSlot& slot, const PublishedCard& card);

// The index of the slot that holds cardId, or -1.
int FindCardSlot(const CardSlotTable& table, const CString& cardId);

// False when cardId names a slot of table that a new card may not take: the member card
// (0), the system cards (17), or a slot that holds a card. A card ID of no slot is left to
// the write, which finds no slot for it.
bool IsNewCardSlot(const CardSlotTable& table, const CString& cardId);

// The message a publisher shows when the card slots could not be read or written (a file
// no program reads whole with where it is mended, a slot another program wrote since the
// start), or null when there is none to show (read or written, or no file yet).
const char* SlotFileMessage(SlotFileStatus status);

// The announcement to the main client: "publish_data_all____" price~@card ID~@hours~@.
CString PublishAnnouncement(const PublishedCard& card, const CString& cardId);
