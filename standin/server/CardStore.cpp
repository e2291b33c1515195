// The card store.
#include "CardStore.h"

#include <algorithm>

#include "CommandDatagram.h"
#include "StandinText.h"

namespace standin {

// find avoids inserting on a miss. A missing field and an empty stored value both give an empty
// CString.
CString Card::Get(const std::string& field) const
{
    auto it = fields.find(field);
    return it == fields.end() ? CString() : it->second;
}

// Each prefix is tried in turn, and a later match overwrites an earlier one. The rest after the
// prefix must be one to six ASCII letters or digits, so "Viz12ab" gives "12ab", while "Viz" alone
// or "Viz1234567" gives empty.
CString AddresseeOf(const CString& classify)
{
    CString id;
    for (const char* prefix : {"Viz", "E卡通", "E卡藏"})
        if (classify.Find(prefix) == 0)
            id = classify.Mid((int)std::string(prefix).size());
    if (id.IsEmpty() || id.GetLength() > 6)
        return CString();
    for (int i = 0; i < id.GetLength(); ++i) {
        char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return CString();
    }
    return id;
}

CString Card::Addressee() const
{
    return AddresseeOf(Get("classify"));
}

// A psID of "m100-3" gives "m100"; a psID with no dash is returned whole.
CString Card::OwnerId() const
{
    if (!sender.IsEmpty())
        return sender;
    CString id = Get("psID");
    int dash = id.Find('-');
    return dash < 0 ? id : id.Left(dash);
}

// Copies the answer's fields by canonical name; psattrib1, pspromotion, clicknum and online are
// not carried.
CardRecord CardRecordOf(const Card& card)
{
    CardRecord r;
    r.coname = card.Get("coname");
    r.deletedate = card.Get("deletedate");
    r.mail = card.Get("mail");
    r.name = card.Get("name");
    r.netadd = card.Get("netadd");
    r.psconfigure = card.Get("psconfigure");
    r.psID = card.Get("psID");
    r.psname = card.Get("psname");
    r.price = card.Get("price");
    r.content = card.Get("content");
    r.psresetdate = card.Get("psresetdate");
    r.pstel = card.Get("pstel");
    r.psaddress = card.Get("psaddress");
    r.psusersay = card.Get("psusersay");
    r.classify = card.Get("classify");
    r.tradeway = card.Get("tradeway");
    r.city = card.Get("city");
    r.psstreet = card.Get("psstreet");
    r.star = card.Get("star");
    return r;
}

bool CardStore::Load(const char* path, std::string& error)
{
    CString text;
    if (!ReadWholeFile(path, text)) {
        error = std::string("cannot read the card file ") + path;
        return false;
    }
    return LoadText(text, error);
}

// Clears the store first. Each "#fields " line replaces the column list for the lines after it,
// and blank lines still count toward lineNo, so the line numbers in errors match the file's lines.
bool CardStore::LoadText(const CString& text, std::string& error)
{
    m_cards.clear();
    std::vector<std::string> columns;
    int lineNo = 0;
    for (const CString& line : SplitLines(text)) {
        ++lineNo;
        if (line.IsEmpty())
            continue;
        if (line.Find("#fields ") == 0) {
            columns.clear();
            // Mid(8) skips the "#fields " marker. "online" is refused because Select computes it
            // on each call.
            for (const CString& name : SplitText(line.Mid(8), "]]")) {
                std::string canonical = CanonicalFieldName(name.str());
                if (canonical.empty() || canonical == "online") {
                    error = "line " + std::to_string(lineNo) + ": not a stored card field: " + name.str();
                    return false;
                }
                columns.push_back(canonical);
            }
            continue;
        }
        // This is checked after the header test, so the "#fields " line is never taken as a
        // comment.
        if (line[0] == '#')
            continue;
        if (columns.empty()) {
            error = "line " + std::to_string(lineNo) + ": card before the #fields line";
            return false;
        }
        std::vector<CString> values = SplitText(line, "]]");
        if (values.size() != columns.size()) {
            error = "line " + std::to_string(lineNo) + ": " + std::to_string(values.size()) + " values for "
                + std::to_string(columns.size()) + " fields";
            return false;
        }
        Card card;
        for (size_t i = 0; i < columns.size(); ++i)
            card.fields[columns[i]] = values[i];
        m_cards.push_back(std::move(card));
    }
    return true;
}

// A deletedate of "48" gives now + 172800 seconds. An empty or zero value, a value with a
// non-digit, or one longer than six digits gives expiresAt 0, which Expire never removes.
void CardStore::Publish(Card card, long long now)
{
    long long hours = 0;
    CString validity = card.Get("deletedate");
    bool digits = !validity.IsEmpty() && validity.GetLength() <= 6;
    for (int i = 0; digits && i < validity.GetLength(); ++i)
        digits = validity[i] >= '0' && validity[i] <= '9';
    if (digits)
        hours = AfxAtoi(validity);
    card.expiresAt = hours > 0 ? now + hours * 3600 : 0;
    // A replacement takes the old card's slot, so its place in the store order stays; a new card
    // goes last.
    if (Card* old = Find(card.Get("psID"))) {
        // A card published again keeps its place on the top list.
        card.top = old->top;
        *old = std::move(card);
        return;
    }
    m_cards.push_back(std::move(card));
}

// Returns the first card with that psID. The pointer is invalidated by any later push or erase on
// m_cards.
Card* CardStore::Find(const CString& psId)
{
    for (Card& card : m_cards)
        if (card.Get("psID") == psId)
            return &card;
    return nullptr;
}

bool CardStore::Remove(const CString& psId)
{
    auto it = std::find_if(m_cards.begin(), m_cards.end(), [&](const Card& c) { return c.Get("psID") == psId; });
    if (it == m_cards.end())
        return false;
    m_cards.erase(it);
    return true;
}

// Cards with expiresAt 0 never expire; remove_if keeps the remaining cards in their order.
void CardStore::Expire(long long now)
{
    m_cards.erase(std::remove_if(m_cards.begin(), m_cards.end(),
                                 [&](const Card& c) { return c.expiresAt != 0 && c.expiresAt <= now; }),
                  m_cards.end());
}

// The lookup answers "online" by asking isOnline about the card's OwnerId, so isOnline is called
// only when evaluation reaches that field. The returned pointers point into m_cards and stay valid
// only until the store changes.
std::vector<const Card*> CardStore::Select(const CardQuery& query, CardSort sort,
                                           const std::function<bool(const CString&)>& isOnline) const
{
    std::vector<const Card*> found;
    for (const Card& card : m_cards) {
        auto lookup = [&](const std::string& field) -> CString {
            if (field == "online")
                return isOnline(card.OwnerId()) ? CString("是") : CString("否");
            return card.Get(field);
        };
        if (query.Matches(lookup))
            found.push_back(&card);
    }
    // "taxis" is the order of the store with the top list first; the others are stable,
    // so equal keys keep it.
    if (sort == CardSort::Taxis)
        std::stable_partition(found.begin(), found.end(), [](const Card* c) { return c->top; });
    else if (sort == CardSort::ResetDateDesc)
        std::stable_sort(found.begin(), found.end(), [](const Card* a, const Card* b) {
            // Dates are compared as text, so they come newest first only when all share one
            // fixed-width format.
            return a->Get("psresetdate").str() > b->Get("psresetdate").str();
        });
    else if (sort == CardSort::ClickNumDesc)
        std::stable_sort(found.begin(), found.end(), [](const Card* a, const Card* b) {
            // Counts are compared as numbers, so "10" sorts above "9"; ties keep store order.
            return AfxAtoi(a->Get("clicknum")) > AfxAtoi(b->Get("clicknum"));
        });
    return found;
}

} // namespace standin
