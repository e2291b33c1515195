// The selected card: loading a result entry, and a member card's name.
#include "SelectedCard.h"

#include "CardTables.h"

// Fills a fresh CardFields and assigns it whole at the end, so every field not read from the entry
// comes out empty rather than keeping the previous card's value.
void SelectedCard::LoadEntry(const CardSlot& e)
{
    carddetails::CardFields card;
    card.psId = e.psID;
    card.subject = e.subject;
    card.content = e.content;
    card.price = ResultAttribute(e, "price");
    card.star = e.star;
    card.psName = PsNameWithoutMarker(ResultAttribute(e, "psname"));
    card.name = ResultAttribute(e, "name");
    card.mail = ResultAttribute(e, "mail");
    card.netAdd = ResultAttribute(e, "netadd");
    card.city = ResultAttribute(e, "city");
    card.tradeway = ResultAttribute(e, "tradeway");
    card.classify = ResultAttribute(e, "classify");
    card.userSay = ResultAttribute(e, "psusersay");
    card.deleteDate = ResultAttribute(e, "deletedate");
    card.resetDate = ResultAttribute(e, "resetdate");
    card.street = ResultAttribute(e, "psstreet");
    // Address and kind are read from the current card before the assignment below replaces it;
    // these are what SetListAddress and SetRowKind stored for the clicked row.
    card.address = m_card.address;
    card.company = ResultAttribute(e, "coname");
    card.phone = ResultAttribute(e, "pstel");
    card.psAddress = ResultAttribute(e, "psaddress");
    card.kind = m_card.kind;
    m_card = card;
}

CString SelectedCard::NameFromMemberCard()
{
    // Takes the subject after the head's length, e.g. a three-character head and subject "XYZLi"
    // give "Li"; a subject no longer than the head gives an empty name.
    m_card.name = m_card.subject.Mid(CString(carddetails::kMemberCardHead).GetLength());
    return m_card.name;
}
