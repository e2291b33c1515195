// The member's own card slots and their file, ps_data.ini in the program folder, shared
// by the main client and the card publishers: one reader, one writer and one attribute
// accessor, so that every program keeps the file's layout byte for byte.
//
// A line is 20 fields, each ended by "]]", and CR LF: fields 1-5 (attributes 0-4), the
// subject, the card ID, fields 8-9 (attributes 5-6), the content, fields 11-20
// (attributes 7-16). Lines are placed by the slot number in their card ID, never by
// their position, so a line another program moved or added never lands in a wrong slot.
#pragma once

#include <initializer_list>

#include "afxstr.h"

// One card in memory: the body, the title, the remaining fields each ended by "]]" (the
// attribute string: 17 fields in an own slot), the card ID ("<owner ID>-<slot>") and,
// for search results only, the owner's star digit.
struct CardSlot {
    CString content;
    CString subject;
    CString attributes;
    CString psID;
    CString star;
};

constexpr int kCardSlotCount = 18;      // slot 0 member card, 1-16 own cards, 17 system cards
constexpr int kCardSlotFileMax = 20000; // bytes; a larger file is refused, and so is a write that would pass it
extern const char* const kEmptySlotAttributes; // 17 empty fields: 34 "]"

// What reading or writing ps_data.ini came to.
enum class SlotFileStatus {
    Ok,         // read (or written)
    Missing,    // no file: reading gives empty slots (and writing creates one)
    Unreadable, // it exists but cannot be opened/read (or, for a write, not written/replaced)
    TooBig,     // over 20000 bytes (or a write that would make it so): refused
    Malformed,  // text no slot can be given (or a card whose text a line cannot hold): refused
    Changed,    // a write only: a slot no longer holds what the writer read, so another program
                // wrote it meanwhile; nothing written
};

// The member's eighteen slots as ps_data.ini holds them.
struct CardSlotTable {
    CardSlot slots[kCardSlotCount];
    CString ownerId;     // the member ID the slots belong to
    bool loaded = false; // true after a read that was Ok or Missing: only a loaded table is ever written
};

// Reads folder + "ps_data.ini" into table. ownerId: the member's ID; empty for a
// publisher, which takes the owner from the first line. Every slot n gets card ID owner
// + "-" + n and the empty attribute string first; then each line is placed by the slot
// number of its card ID. Another member's line is skipped, and of two lines for one
// slot the first wins; any other text the file holds (a line without its 20 fields and
// CR LF, a card ID that is no slot's and no member's, a NUL, a partial last line) makes
// the whole read Malformed: what was understood of such a file would lose the rest when
// written back. Waits up to about a second while another writer holds the file. After a
// failure the table holds empty slots and is not loaded.
SlotFileStatus ReadCardSlotFile(const CString& folder, const CString& ownerId, CardSlotTable& table);

// The line of one slot, byte for byte as the file holds it (fields 1-5, subject, card
// ID, fields 6-7, content, fields 8-17, CR LF). Attribute fields the slot lacks are
// written empty, so the line always has its 20 fields. "" when the subject, card ID or
// content holds "]]" or ends with "]": the reader would take that "]" for the start of
// the field after it.
CString FormatCardSlotLine(const CardSlot& slot);

// text as a field can keep it: a blank after a final "]".
CString CloseFieldText(const CString& text);

// Writes the given slots of table into folder + "ps_data.ini", leaving every other slot
// as the file holds it now: under an exclusive hold on the file it re-reads the file,
// replaces only those slots, and writes the 18 lines (slot order, empty slots as lines
// of empty fields) through a temporary file renamed over the old one, so a reader sees
// the old or the new file, never a part. Refused (nothing written) when the table was
// not loaded or has no owner, the current file cannot be read, is too big or malformed,
// a slot's line cannot be formatted, or the result would pass 20000 bytes. Ok when
// written. With expected, each of those slots is written only while the file still holds
// there the subject, content and attributes expected holds (a slot without a line holds
// none): a writer that read the slot earlier never replaces a card another program put
// there since; Changed, and nothing written, when one differs.
SlotFileStatus WriteCardSlotFile(const CString& folder, const CardSlotTable& table, std::initializer_list<int> slots,
                                 const CardSlotTable* expected = nullptr);

// Keeps what can still be read of a ps_data.ini that fails to read (Malformed, TooBig),
// for the member who asked for it: under the same hold as a write, the old file is first
// copied whole to "ps_data.ini.bad" in folder (or "ps_data.ini.bad2" ... when that name is
// taken), then replaced by the 18 lines of ownerId's slots, each from the first line for
// it that reads whole; text between such lines is left out. kept: the number of cards
// (slots with a subject) kept. Ok when done; Missing without a file; Unreadable when the
// copy or the replacement could not be made (then the file is as it was); TooBig when
// even the kept lines pass 20000 bytes.
SlotFileStatus SalvageCardSlotFile(const CString& folder, const CString& ownerId, int& kept, CString& copyName);
// Whether name is one of the copies SalvageCardSlotFile leaves ("ps_data.ini.bad",
// "ps_data.ini.bad2", ...): the member's cards as they were, as private as the file.
bool IsCardSlotFileCopy(const CString& name);

// The named attribute of an own slot. Names: coname 0, deletedate 1, mail 2, name 3,
// netadd 4, psname 5, price 6, resetdate 7, pstel 8, psaddress 9, psusersay (also
// "psnamesay") 10, classify 11, tradeway 12, city 13, psstreet 14. An attribute string
// without "]]" is first made the empty one (in the slot). A name outside the table (or a
// mode that is neither Read nor Write) changes nothing and returns "error".
enum class SlotAccess {
    Read,  // returns the field; value is not used
    Write, // replaces the field with value and returns "write ok"
};
CString AccessSlotAttribute(CardSlot& slot, const CString& name, SlotAccess mode, const CString& value);
