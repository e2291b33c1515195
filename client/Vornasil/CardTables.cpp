// The result table.
#include "CardTables.h"

#include <algorithm>
#include <cstring>

#include "CardRecord.h"
#include "CommandDatagram.h"

namespace {

// psIDs the duplicate filter holds at most: a query's hundred records.
constexpr int kListedIdsKept = 100;

const char* const kAttributeNames[] = {"coname",    "deletedate", "mail",     "name",      "netadd",
                                       "psname",    "price",      "resetdate", "pstel",    "psaddress",
                                       "psusersay", "classify",   "tradeway",  "city",     "psstreet"};

int AttributeNumber(const char* name)
{
    for (int i = 0; i < (int)(sizeof kAttributeNames / sizeof kAttributeNames[0]); i++)
        if (std::strcmp(kAttributeNames[i], name) == 0)
            return i;
    return -1;
}

// The byte range of field n of an attribute string; false when it has fewer fields.
bool FieldRange(const CString& attributes, int n, int& start, int& length)
{
    int at = 0;
    for (int i = 0;; i++) {
        int end = attributes.Find(kRecordMark, at);
        if (end < 0)
            return false;
        if (i == n) {
            start = at;
            length = end - at;
            return true;
        }
        at = end + 2;
    }
}

CString Cut(CString& rest)
{
    return TakeField(rest, kFieldMark);
}

} // namespace

CString ResultAttribute(const CardSlot& entry, const char* name)
{
    int n = AttributeNumber(name), start = 0, length = 0;
    if (n < 0 || !FieldRange(entry.attributes, n, start, length))
        return CString();
    return entry.attributes.Mid(start, length);
}

bool SetResultAttribute(CardSlot& entry, const char* name, const CString& value)
{
    int n = AttributeNumber(name), start = 0, length = 0;
    if (n < 0 || !FieldRange(entry.attributes, n, start, length))
        return false;
    entry.attributes = entry.attributes.Left(start) + value + entry.attributes.Mid(start + length);
    return true;
}

void ResultTable::Clear()
{
    for (int i = 0; i < kResultEntries; i++)
        m_entries[i] = CardSlot();
    m_nPageCount = 0;
    m_nPageReceived = 0;
}

void ResultTable::StartQuery()
{
    m_nPageCount = 0;
    m_nPageReceived = 0;
    m_nFoundCount = 0;
    m_nListedCount = 0;
}

bool ResultTable::IsListed(const CString& psId) const
{
    // Whole IDs compared whole: "12-3" is not listed because "112-3" is, nor "b" because
    // "a]b" is, whatever marks an ID holds.
    return std::find(m_listedIds.begin(), m_listedIds.end(), psId) != m_listedIds.end();
}

ReplyOutcome ResultTable::StoreSearchReply(const CString& payload)
{
    CString rest = payload;
    CString first = Cut(rest);
    CString count = Cut(rest);
    // Both are numbers or the answer is no answer: a first or a count that is not a
    // number within int is refused as a count outside a page is.
    int f = 0, n = 0;
    if (!ReadDecimal(first, f) || !ReadDecimal(count, n))
        return ReplyOutcome::BadCount;
    bool showNow = f == 0 && first.GetLength() == 2;
    if (n < 0 || n > kRecordsPerPage)
        return ReplyOutcome::BadCount;

    if (f == 0 || m_nPageReceived >= kRecordsPerPage) {
        Clear();
        m_nPushedCount = 0;
        m_listedIds.clear();
    }
    int i = m_nPageCount, received = 0;
    for (int r = 0; r < n; r++) {
        CardRecord card;
        // A payload that claims more records than it holds (a datagram cut at the read
        // buffer) ends with its last whole record.
        if (!TakeCardRecord(rest, card))
            break;
        received++;
        const CString& psId = card.psID;
        // A duplicate, or a record past the table's end, is received but not kept.
        if (IsListed(psId) || i >= kResultEntries)
            continue;
        // A page resets the filter; answers that never reset it keep only the newest IDs.
        if (m_listedIds.size() >= (size_t)kListedIdsKept)
            m_listedIds.erase(m_listedIds.begin());
        m_listedIds.push_back(psId);
        m_nListedCount++;
        CardSlot& e = m_entries[i++];
        e.attributes.Empty();
        for (const CString* field : {&card.coname, &card.deletedate, &card.mail, &card.name, &card.netadd,
                                     &card.psname, &card.price, &card.psresetdate, &card.pstel, &card.psaddress,
                                     &card.psusersay, &card.classify, &card.tradeway, &card.city, &card.psstreet})
            e.attributes += *field + kRecordMark;
        e.subject = card.psconfigure;
        e.psID = psId;
        e.content = card.content;
        e.star = card.star;
    }
    m_nPageCount = i;
    m_nPageReceived += n;
    m_nFoundCount += received;
    return (f < 0 || showNow) ? ReplyOutcome::Show : ReplyOutcome::Stored;
}

int ResultTable::StorePushedCard(const CString& payload)
{
    CString rest = payload;
    CString field[20];
    for (CString& s : field)
        s = Cut(rest);
    if (m_nPushedCount % kResultEntries == 0) {
        Clear();
        m_nPushedCount = 0;
    }
    m_nPageCount = m_nPushedCount;
    int i = FindInUse(field[0]);
    if (i < 0) {
        i = m_nPageCount;
        m_nPageCount++;
        m_nPushedCount++;
    }
    CardSlot& e = m_entries[i];
    e.psID = field[0];
    // The owner's company comes seventh here; it takes the first attribute's place.
    e.attributes = field[6] + kRecordMark;
    for (int k = 1; k <= 4; k++)
        e.attributes += field[k] + kRecordMark;
    e.subject = field[5];
    e.attributes += "$ " + field[7] + kRecordMark;
    e.attributes += field[8] + kRecordMark;
    e.content = field[9];
    for (int k = 10; k < 20; k++)
        e.attributes += field[k] + kRecordMark;
    m_nPageReceived = m_nPageCount;
    return i;
}

int ResultTable::FindInUse(const CString& psId) const
{
    for (int i = 0; i < m_nPageCount && i < kResultEntries; i++)
        if (m_entries[i].psID == psId)
            return i;
    return -1;
}

CString ResultTable::StatusText() const
{
    CString text;
    // A page that came full (none at all included) may have a next one.
    if (m_nPageReceived % kRecordsPerPage == 0)
        text.Format("找到：%d个，请继续查找！", m_nListedCount);
    else
        text.Format("共：%d个记录，查找完成！", m_nListedCount);
    return text;
}

CString StarText(const CString& star)
{
    if (star == "1")
        return "差";
    if (star == "2")
        return "未知";
    if (star == "3")
        return "★";
    if (star == "4")
        return "★★";
    if (star == "5")
        return "★★★";
    return CString();
}

CardListRow CardRowOf(const CardSlot& entry)
{
    CardListRow row;
    CString psName = ResultAttribute(entry, "psname");
    if (psName.GetAt(0) == '*')
        row.image = 2;
    else if (psName.GetAt(0) == '$')
        row.image = 4;
    else if (ResultAttribute(entry, "mail") == "m_read_")
        row.image = 6;
    const CString cells[10] = {psName,
                               entry.subject,
                               StarText(entry.star),
                               entry.content,
                               ResultAttribute(entry, "price"),
                               ResultAttribute(entry, "psaddress"),
                               ResultAttribute(entry, "coname"),
                               ResultAttribute(entry, "tradeway"),
                               entry.psID,
                               ResultAttribute(entry, "classify")};
    // Each cell passes a 1000-byte buffer: a longer text keeps its whole characters.
    for (int c = 0; c < 10; c++)
        row.cells[c] = GbkLeft(cells[c], 999);
    return row;
}

int RowKindOf(int image)
{
    if (image >= 0 && image <= 5)
        return image;
    if (image == 6)
        return 1;
    if (image == 7)
        return 0;
    return -1;
}

CString OwnerIdOf(const CString& psId)
{
    int dash = psId.Find('-');
    return dash < 0 ? CString() : psId.Left(dash);
}

CString PsNameWithoutMarker(const CString& psName)
{
    if (psName.GetLength() > 2 && (psName.Left(2) == "* " || psName.Left(2) == "$ "))
        return psName.Mid(2);
    return psName;
}
