// The service's card store: the cards loaded from a GBK data file, selected by a card
// query and written as the search answer's card records.
//
// Data file: GBK text, one card a line. Lines that begin with "#" are comments, except the
// one line "#fields " followed by the field names of the columns joined by "]]"; every
// card line holds the values of those columns joined by "]]" (a value never holds "]]",
// "~@" or a line break). Columns may come in any order and may be left out (an empty
// value); a name outside the query vocabulary is an error. The field "online" is never
// stored: it says whether the card's owner is signed in now. Members' published cards
// join the loaded ones while the server runs; they are not written back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CardQuery.h"
#include "CardRecord.h"
#include "afxstr.h"

namespace standin {

struct Card {
    std::map<std::string, CString> fields; // by canonical field name
    // On the top list: "taxis" lists these first.
    bool top = false;
    // When a published card's validity ends (seconds since 1970); 0 for none.
    long long expiresAt = 0;
    // The member who published a card the server delivered under an ID of its own
    // ("a" and six digits); empty for the members' own cards and the loaded ones.
    CString sender;

    // The stored value of a field; empty when the card has none.
    CString Get(const std::string& field) const;
    // The owner's member ID: the sender of a delivered card, else the card ID up to its
    // first "-".
    CString OwnerId() const;
    // The member a card is addressed to: the ID after "Viz", "E卡通" or "E卡藏" in its
    // classify (applications, the leaders' answers, group cards, leave words, a member's
    // notes cards); empty for others.
    CString Addressee() const;
};

// The addressee ID in a classify text of an addressed card ("Viz", "E卡通" or "E卡藏" and
// one to six letters or digits); empty when it is not one.
CString AddresseeOf(const CString& classify);

// One card as a search answer carries it, field by field.
CardRecord CardRecordOf(const Card& card);
// Its text in the answer, every field followed by "~@".
inline CString CardRecordText(const Card& card)
{
    return FormatCardRecord(CardRecordOf(card));
}

class CardStore {
public:
    // Reads the data file; false, with the reason in error, when it cannot be read or a
    // line does not fit the header.
    bool Load(const char* path, std::string& error);
    // Reads cards from text in the data file's form (tests build small stores this way).
    bool LoadText(const CString& text, std::string& error);

    const std::vector<Card>& Cards() const { return m_cards; }

    // A member's card published at now: the card with its ID is replaced, or the card is
    // added at the end. Its validity is its "deletedate" in hours (none when that is not
    // a positive number).
    void Publish(Card card, long long now);
    // The stored card with the ID, or null.
    Card* Find(const CString& psId);
    // Takes the card with the ID out; false when there is none.
    bool Remove(const CString& psId);
    // Takes out every card whose validity has ended by now.
    void Expire(long long now);

    // The cards that meet the query, in the order of the sort key; isOnline tells
    // whether a member ID is signed in, for the field "online" ("是" or "否").
    std::vector<const Card*> Select(const CardQuery& query, CardSort sort,
                                    const std::function<bool(const CString&)>& isOnline) const;

private:
    std::vector<Card> m_cards;
};

} // namespace standin
