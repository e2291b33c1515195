#include "CardSlotStore.h"

#include <string>
#include <vector>

#include "afxerr.h"
#include "afxfile.h"
#include "afxtime.h"
#include "afxwnd.h"

const char* const kEmptySlotAttributes = "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]";

namespace {

constexpr int kLineFields = 20;
constexpr int kAttributeFields = 17;
// How long a reader or writer waits for another writer to finish with the file.
constexpr DWORD kHoldWaitMs = 1000;

const char* const kSlotFileName = "ps_data.ini";
// The names a damaged file's copies take, the first free one of them: "ps_data.ini.bad",
// then "ps_data.ini.bad2" up to this number less one.
constexpr int kSlotFileCopiesMax = 100;

CString SlotFileCopyName(int i)
{
    CString name = CString(kSlotFileName) + ".bad";
    if (i > 1)
        name.Format("%s.bad%d", kSlotFileName, i);
    return name;
}

// Position among the seventeen attributes of each name; -1 for a name outside the table.
int AttributeIndex(const CString& name)
{
    static const char* const names[] = {"coname", "deletedate", "mail", "name", "netadd",
        "psname", "price", "resetdate", "pstel", "psaddress", "psusersay", "classify",
        "tradeway", "city", "psstreet"};
    for (int i = 0; i < (int)(sizeof names / sizeof names[0]); ++i)
        if (name == names[i])
            return i;
    // The publishers' old name for position 10.
    if (name == "psnamesay")
        return 10;
    return -1;
}

// The slot number of a card ID of owner: "<owner>-<n>" with n 0 to 17 written without
// leading zeros; -1 for anything else.
int SlotNumberOf(const CString& psId, const CString& owner)
{
    CString prefix = owner + "-";
    if (psId.GetLength() <= prefix.GetLength() || psId.Left(prefix.GetLength()) != prefix)
        return -1;
    CString digits = psId.Mid(prefix.GetLength());
    if (digits.GetLength() > 2 || digits.SpanIncluding("0123456789") != digits)
        return -1;
    if (digits.GetLength() == 2 && digits[0] == '0')
        return -1;
    int n = AfxAtoi(digits);
    return n < kCardSlotCount ? n : -1;
}

CString SlotId(const CString& owner, int n)
{
    CString id;
    id.Format("%s-%d", (const char*)owner, n);
    return id;
}

void ResetSlots(CardSlotTable& table, const CString& owner)
{
    for (int n = 0; n < kCardSlotCount; ++n) {
        table.slots[n] = CardSlot();
        table.slots[n].psID = SlotId(owner, n);
        table.slots[n].attributes = kEmptySlotAttributes;
    }
}

// One line of the file, its fields without their "]]".
struct ParsedLine {
    CString fields[kLineFields];
};

// Reads the line that starts at pos: its 20 fields, each up to the first "]]", and the CR
// LF after them; next: where the text after it starts. False when no such line starts there.
bool ParseLineAt(const CString& text, int pos, ParsedLine& line, int& next)
{
    const int length = text.GetLength();
    int p = pos;
    for (int f = 0; f < kLineFields; ++f) {
        int close = text.Find("]]", p);
        if (close < 0)
            return false;
        line.fields[f] = text.Mid(p, close - p);
        p = close + 2;
    }
    if (p + 1 >= length || text[p] != '\r' || text[p + 1] != '\n')
        return false;
    next = p + 2;
    return true;
}

// Splits text into its lines. False when any of the text is no such line: a line with a
// field too few or too many, another line end, or a partial last line.
bool ParseLines(const CString& text, std::vector<ParsedLine>& lines)
{
    int pos = 0;
    while (pos < text.GetLength()) {
        ParsedLine line;
        if (!ParseLineAt(text, pos, line, pos))
            return false;
        lines.push_back(line);
    }
    return true;
}

// The member a card ID names: the text before its first "-" when the rest is a slot
// number; "" when it names none (a "]" in it is a field's end that moved).
CString MemberOf(const CString& psId)
{
    int dash = psId.Find('-');
    if (dash <= 0)
        return "";
    CString member = psId.Left(dash);
    if (member.Find(']') >= 0 || SlotNumberOf(psId, member) < 0)
        return "";
    return member;
}

// Gives slot the subject, content and attributes of line.
void PlaceLine(const ParsedLine& line, CardSlot& slot)
{
    slot.subject = line.fields[5];
    slot.content = line.fields[9];
    slot.attributes.Empty();
    for (int f = 0; f < kLineFields; ++f)
        if (f != 5 && f != 6 && f != 9)
            slot.attributes += line.fields[f] + "]]";
}

// Places the lines of text into table (see ReadCardSlotFile); false when some text
// could not be placed.
bool FillTable(const CString& text, const CString& ownerId, CardSlotTable& table)
{
    std::vector<ParsedLine> lines;
    const bool whole = ParseLines(text, lines);
    CString owner = ownerId;
    if (owner.IsEmpty() && !lines.empty())
        owner = MemberOf(lines.front().fields[6]);
    ResetSlots(table, owner);
    table.ownerId = owner;
    if (!whole)
        return false;
    bool filled[kCardSlotCount] = {};
    for (const ParsedLine& line : lines) {
        int n = owner.IsEmpty() ? -1 : SlotNumberOf(line.fields[6], owner);
        if (n < 0) {
            // Another member's line is his; anything else is nobody's and cannot be kept.
            if (MemberOf(line.fields[6]).IsEmpty())
                return false;
            continue;
        }
        if (filled[n])
            continue;
        filled[n] = true;
        PlaceLine(line, table.slots[n]);
    }
    return true;
}

bool EndsWithBracket(const CString& text)
{
    return !text.IsEmpty() && text[text.GetLength() - 1] == ']';
}

// A field the line can hold: no "]]" inside and no "]" at its end.
bool FitsField(const CString& text)
{
    return text.Find("]]") < 0 && !EndsWithBracket(text);
}

// Opens path with flags, waiting while another program holds it; the failure's cause in
// cause (CFileException::none when opened).
bool OpenWaiting(CFile& file, const CString& path, UINT flags, int& cause)
{
    DWORD start = GetTickCount();
    for (;;) {
        CFileException error;
        if (file.Open(path, flags, &error)) {
            cause = CFileException::none;
            return true;
        }
        cause = error.m_cause;
        if (cause != CFileException::sharingViolation || GetTickCount() - start >= kHoldWaitMs)
            return false;
        Sleep(10);
    }
}

// Reads the whole of an open file; false when it is over the limit or cannot be read.
SlotFileStatus ReadAll(CFile& file, CString& text)
{
    DWORD length = file.GetLength();
    if (length > (DWORD)kCardSlotFileMax)
        return SlotFileStatus::TooBig;
    std::string bytes(length, '\0');
    file.SeekToBegin();
    if (length && file.Read(bytes.data(), length) != length)
        return SlotFileStatus::Unreadable;
    // The file's readers always stopped at a NUL byte; what follows it would be lost.
    if (bytes.find('\0') != std::string::npos)
        return SlotFileStatus::Malformed;
    text = CString(bytes);
    return SlotFileStatus::Ok;
}

// The first count "]]"-ended fields of attributes from offset pos on, each with its
// "]]"; fields the string lacks are given empty.
CString TakeFields(const CString& attributes, int& pos, int count)
{
    CString out;
    for (int i = 0; i < count; ++i) {
        int close = pos <= attributes.GetLength() ? attributes.Find("]]", pos) : -1;
        if (close < 0) {
            out += "]]";
            pos = attributes.GetLength() + 1;
            continue;
        }
        out += attributes.Mid(pos, close + 2 - pos);
        pos = close + 2;
    }
    return out;
}

// The seventeen attribute fields as a line holds them.
CString LineAttributes(const CString& attributes)
{
    int pos = 0;
    return TakeFields(attributes.Find("]]") < 0 ? CString(kEmptySlotAttributes) : attributes, pos, kAttributeFields);
}

// Whether two slots hold the same card as lines of the file: subject, content and
// attributes.
bool SameCard(const CardSlot& a, const CardSlot& b)
{
    return a.subject == b.subject && a.content == b.content &&
           LineAttributes(a.attributes) == LineAttributes(b.attributes);
}

// The 18 lines of table in slot order, or Malformed / TooBig when they cannot be the file:
// a slot's line cannot be formatted, the text would pass the limit or not read back whole.
SlotFileStatus FormatTable(const CardSlotTable& table, CString& out)
{
    out.Empty();
    for (int n = 0; n < kCardSlotCount; ++n) {
        CString line = FormatCardSlotLine(table.slots[n]);
        if (line.IsEmpty())
            return SlotFileStatus::Malformed;
        out += line;
    }
    if (out.GetLength() > kCardSlotFileMax)
        return SlotFileStatus::TooBig;
    // What is written always reads back whole (an owner ID holding a NUL would not).
    CardSlotTable check;
    if (out.str().find('\0') != std::string::npos || !FillTable(out, table.ownerId, check))
        return SlotFileStatus::Malformed;
    return SlotFileStatus::Ok;
}

// Puts out in place of the held file at path: a temporary file renamed over it, so a
// reader sees the old file or the new one, never a part.
SlotFileStatus ReplaceHeld(CFile& held, const CString& path, const CString& out)
{
    const CString temporary = path + ".new";
    CFile next;
    if (!next.Open(temporary, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        return SlotFileStatus::Unreadable;
    const UINT n = (UINT)out.GetLength();
    SetLastError(ERROR_SUCCESS);
    next.Write((const char*)out, n);
    if (GetLastError() != ERROR_SUCCESS || next.GetLength() != n || !held.ReplaceWith(next)) {
        next.Close();
        DeleteFile(temporary);
        return SlotFileStatus::Unreadable;
    }
    return SlotFileStatus::Ok;
}

// The largest damaged file whose lines are looked for.
constexpr DWORD kSalvageMax = 16u << 20;

// Places the lines of piece from pos on that read whole and are ownerId's into the slots
// not yet filled: where no line starts, the text up to the next CR LF is passed over. Only
// the content may hold a line break, so a piece of a broken line never runs into the line
// after it.
void SalvagePiece(const CString& piece, int pos, const CString& ownerId, CardSlotTable& table,
                  bool (&filled)[kCardSlotCount])
{
    while (pos < piece.GetLength()) {
        ParsedLine line;
        int next = 0;
        bool whole = ParseLineAt(piece, pos, line, next);
        for (int f = 0; whole && f < kLineFields; ++f)
            if (f != 9 && line.fields[f].Find("\r\n") >= 0)
                whole = false;
        if (!whole) {
            int end = piece.Find("\r\n", pos);
            if (end < 0)
                return;
            pos = end + 2;
            continue;
        }
        int n = SlotNumberOf(line.fields[6], ownerId);
        if (n >= 0 && !filled[n]) {
            filled[n] = true;
            PlaceLine(line, table.slots[n]);
        }
        pos = next;
    }
}

// The cards of ownerId that bytes still hold as whole lines. A line holding a NUL byte is
// none: the text is taken piece by piece between NULs, each after the first from the end
// of the line the NUL broke.
void SalvageLines(const std::string& bytes, const CString& ownerId, CardSlotTable& table)
{
    ResetSlots(table, ownerId);
    table.ownerId = ownerId;
    bool filled[kCardSlotCount] = {};
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t nul = bytes.find('\0', start);
        const CString piece(bytes.substr(start, (nul == std::string::npos ? bytes.size() : nul) - start));
        int pos = 0;
        if (!first) {
            int end = piece.Find("\r\n");
            pos = end < 0 ? piece.GetLength() : end + 2;
        }
        SalvagePiece(piece, pos, ownerId, table, filled);
        if (nul == std::string::npos)
            return;
        start = nul + 1;
    }
}

} // namespace

SlotFileStatus ReadCardSlotFile(const CString& folder, const CString& ownerId, CardSlotTable& table)
{
    table.loaded = false;
    table.ownerId = ownerId;
    ResetSlots(table, ownerId);
    CFile file;
    int cause = CFileException::none;
    if (!OpenWaiting(file, folder + kSlotFileName, CFile::modeRead | CFile::shareDenyWrite, cause)) {
        if (cause == CFileException::fileNotFound) {
            table.loaded = true;
            return SlotFileStatus::Missing;
        }
        return SlotFileStatus::Unreadable;
    }
    CString text;
    SlotFileStatus status = ReadAll(file, text);
    file.Close();
    if (status != SlotFileStatus::Ok)
        return status;
    if (!FillTable(text, ownerId, table)) {
        ResetSlots(table, ownerId);
        table.ownerId = ownerId;
        return SlotFileStatus::Malformed;
    }
    table.loaded = true;
    return SlotFileStatus::Ok;
}

CString FormatCardSlotLine(const CardSlot& slot)
{
    if (!FitsField(slot.subject) || !FitsField(slot.psID) || !FitsField(slot.content))
        return "";
    const CString attributes = slot.attributes.Find("]]") < 0 ? CString(kEmptySlotAttributes) : slot.attributes;
    int pos = 0;
    CString line = TakeFields(attributes, pos, 5);
    line += slot.subject + "]]" + slot.psID + "]]";
    line += TakeFields(attributes, pos, 2);
    line += slot.content + "]]";
    line += TakeFields(attributes, pos, kAttributeFields - 7);
    line += "\r\n";
    return line;
}

CString CloseFieldText(const CString& text)
{
    return EndsWithBracket(text) ? text + " " : text;
}

SlotFileStatus WriteCardSlotFile(const CString& folder, const CardSlotTable& table, std::initializer_list<int> slots,
                                 const CardSlotTable* expected)
{
    // Without an owner the cards would get IDs no reader places.
    if (!table.loaded || table.ownerId.IsEmpty())
        return SlotFileStatus::Unreadable;
    const CString path = folder + kSlotFileName;
    // The hold on the file lasts from the re-read to the rename, so no other writer's
    // change falls between them.
    CFile file;
    int cause = CFileException::none;
    const UINT holdFlags = CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate | CFile::modeNoTruncate;
    if (!OpenWaiting(file, path, holdFlags, cause))
        return SlotFileStatus::Unreadable;
    CString text;
    SlotFileStatus status = ReadAll(file, text);
    if (status != SlotFileStatus::Ok)
        return status;
    CardSlotTable current;
    if (!FillTable(text, table.ownerId, current))
        return SlotFileStatus::Malformed;
    for (int n : slots) {
        if (n < 0 || n >= kCardSlotCount)
            continue;
        if (expected && !SameCard(current.slots[n], expected->slots[n]))
            return SlotFileStatus::Changed;
        current.slots[n] = table.slots[n];
        current.slots[n].psID = SlotId(current.ownerId, n);
    }
    CString out;
    status = FormatTable(current, out);
    if (status != SlotFileStatus::Ok)
        return status;
    return ReplaceHeld(file, path, out);
}

bool IsCardSlotFileCopy(const CString& name)
{
    for (int i = 1; i < kSlotFileCopiesMax; ++i)
        if (name == SlotFileCopyName(i))
            return true;
    return false;
}

SlotFileStatus SalvageCardSlotFile(const CString& folder, const CString& ownerId, int& kept, CString& copyName)
{
    kept = 0;
    copyName.Empty();
    if (ownerId.IsEmpty())
        return SlotFileStatus::Unreadable;
    const CString path = folder + kSlotFileName;
    CFile file;
    int cause = CFileException::none;
    if (!OpenWaiting(file, path, CFile::modeReadWrite | CFile::shareExclusive, cause))
        return cause == CFileException::fileNotFound ? SlotFileStatus::Missing : SlotFileStatus::Unreadable;
    const DWORD length = file.GetLength();
    if (length > kSalvageMax)
        return SlotFileStatus::TooBig;
    std::string bytes(length, '\0');
    file.SeekToBegin();
    if (length && file.Read(bytes.data(), length) != length)
        return SlotFileStatus::Unreadable;

    CardSlotTable table;
    SalvageLines(bytes, ownerId, table);
    CString out;
    SlotFileStatus status = FormatTable(table, out);
    if (status != SlotFileStatus::Ok)
        return status;

    // The old file stays whole beside the new one, under a name no earlier copy has.
    for (int i = 1; i < kSlotFileCopiesMax && copyName.IsEmpty(); ++i) {
        CString name = SlotFileCopyName(i);
        CFile probe;
        CFileException error;
        if (!probe.Open(folder + name, CFile::modeRead, &error) && error.m_cause == CFileException::fileNotFound)
            copyName = name;
    }
    if (copyName.IsEmpty() || !ReplaceFileBytes(folder + copyName, CString(bytes))) {
        copyName.Empty();
        return SlotFileStatus::Unreadable;
    }
    status = ReplaceHeld(file, path, out);
    if (status != SlotFileStatus::Ok)
        return status;
    for (const CardSlot& slot : table.slots)
        if (!slot.subject.IsEmpty())
            kept++;
    return SlotFileStatus::Ok;
}

CString AccessSlotAttribute(CardSlot& slot, const CString& name, SlotAccess mode, const CString& value)
{
    if (slot.attributes.Find("]]") < 0)
        slot.attributes = kEmptySlotAttributes;
    const int index = AttributeIndex(name);
    if (index < 0 || (mode != SlotAccess::Read && mode != SlotAccess::Write))
        return "error";
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int close = slot.attributes.Find("]]", start);
        if (close < 0)
            return "error";
        start = close + 2;
    }
    int end = slot.attributes.Find("]]", start);
    if (end < 0)
        return "error";
    if (mode == SlotAccess::Read)
        return slot.attributes.Mid(start, end - start);
    slot.attributes = slot.attributes.Left(start) + value + slot.attributes.Mid(end);
    return "write ok";
}
