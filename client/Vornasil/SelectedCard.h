// The card the member selected last, one value: a card of the card list as the click
// loaded it, or the card another place made the selected one (the card centre's business
// talk, a group description read earlier, the member's own member card). Every field a
// reader finds belongs to that one card; no window here.
#pragma once

#include "CardDetails.h"
#include "CardSlotStore.h"
#include "afxstr.h"

class SelectedCard {
public:
    // The selected card's fields.
    const carddetails::CardFields& Card() const { return m_card; }

    // card becomes the selected card whole: what it does not give is empty.
    void Select(const carddetails::CardFields& card) { m_card = card; }
    // A result entry becomes the selected card. The row's address and kind are not the
    // entry's: they stay as the click handlers set them (SetListAddress, SetRowKind).
    void LoadEntry(const CardSlot& entry);
    // The address column of the clicked row.
    void SetListAddress(const CString& address) { m_card.address = address; }
    // The row kind of the clicked row.
    void SetRowKind(int kind) { m_card.kind = kind; }
    // A member card names its owner after its head: that name becomes the card's name,
    // and is returned.
    CString NameFromMemberCard();

private:
    carddetails::CardFields m_card;
};
