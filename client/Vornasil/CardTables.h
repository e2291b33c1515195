// The main client's result table, the 20 entries the card list shows, and the rules that
// fill it from the server's answers and turn an entry into a row of the card list. No
// window here: the page calls these and shows what they give.
#pragma once

#include <vector>

#include "CardSlotStore.h"
#include "afxstr.h"

constexpr int kResultEntries = 20;
// Records the server sends in one result page at most.
constexpr int kRecordsPerPage = 18;

// The fields of a result entry's attribute string, by number: coname, deletedate, mail,
// name, netadd, psname, price, resetdate, pstel, psaddress, psusersay, classify,
// tradeway, city, psstreet (and for a pushed card the asker's star and the talk's psID).
// The named field of an entry ("" for an unknown name or a missing field).
CString ResultAttribute(const CardSlot& entry, const char* name);
// Replaces the named field; false (nothing changed) for an unknown name or missing field.
bool SetResultAttribute(CardSlot& entry, const char* name, const CString& value);

// What a search answer did to the table.
enum class ReplyOutcome {
    Stored,   // the records are stored; the list shows them at a later answer
    Show,     // stored, and the list is to be refilled with the status text
    BadCount, // the count was outside 0..18: nothing changed
};

// The result table: its 20 entries with their counters. The counters keep the page's names.
class ResultTable {
public:

    // Empties every entry; no entry is in use.
    void Clear();
    // A new query: no entries in use, nothing received.
    void StartQuery();
    // Stores a "PS_had_get_data__ok_" payload: first "~@" count "~@" then count records of
    // 19 fields. A first or count that is not a number, or a count outside 0..18, changes
    // nothing (BadCount). A card whose whole psID is listed already is dropped; records
    // beyond the table's last entry are received but not stored; records the payload does
    // not hold whole (it claims more than it carries) are not received at all.
    ReplyOutcome StoreSearchReply(const CString& payload);
    // Stores a "get_ps_to_online_ok_" payload of 20 fields; the entry with the same psID
    // is replaced. Returns the entry's index.
    int StorePushedCard(const CString& payload);
    // The index of the entry in use whose psID is psId, or -1.
    int FindInUse(const CString& psId) const;
    // True when the whole psId is among the listed IDs.
    bool IsListed(const CString& psId) const;
    // The status text after a shown answer: the records listed and whether more may come.
    CString StatusText() const;
    // True when the last page came full, so that a next page may be asked for.
    bool LastPageFull() const { return m_nPageReceived > 0 && m_nPageReceived % kRecordsPerPage == 0; }

    const CardSlot& Entry(int i) const { return m_entries[i]; }
    CardSlot& Entry(int i) { return m_entries[i]; }

    // Entries in use (0..20).
    int m_nPageCount = 0;
    // Records the current result page's answers said they carry: a page that came full
    // may have a next one.
    int m_nPageReceived = 0;
    // Records received since the query began (repeats and overflow included): the next
    // page's offset, so that the server goes on after the last record that arrived.
    int m_nFoundCount = 0;
    // Records listed since the query began: what the status line counts.
    int m_nListedCount = 0;
    // Pushed cards in the table since it was last cleared for them.
    int m_nPushedCount = 0;

private:
    // The entries, on the heap: the sanitizer build stops an access past the twentieth.
    std::vector<CardSlot> m_entries = std::vector<CardSlot>(kResultEntries);
    // The psIDs stored since the table was last reset for a query, each whole: the
    // duplicate filter of a search.
    std::vector<CString> m_listedIds;
};

// The card list's view of an entry.
struct CardListRow {
    int image = 0;
    CString cells[10]; // column 0 psname ... column 9 classify
};

// The owner's star shown in the list: "1" 差, "2" 未知, "3" ★, "4" ★★, "5" ★★★, else "".
CString StarText(const CString& star);
// The row of an entry: image 2 for a "*" card, 4 for a pushed ("$") card, 6 for a read
// leave word, else 0; each cell at most 999 bytes, cut between characters.
CardListRow CardRowOf(const CardSlot& entry);
// The row kind of a row image: 0-5 as they are, 6 gives 1, 7 gives 0, others -1.
int RowKindOf(int image);
// The owner ID of a card ID: the text before its first "-" ("" without one).
CString OwnerIdOf(const CString& psId);
// psname without its "* " or "$ " marker (kept when the name is only the marker).
CString PsNameWithoutMarker(const CString& psName);
