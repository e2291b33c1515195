// A search answer's card record.
#include "CardRecord.h"

#include "CommandDatagram.h"

namespace {

// The fields in their order on the wire.
template <typename Record, typename Visit>
void EachField(Record& r, Visit visit)
{
    // The reader and the writer both walk this list, so reordering it changes the wire format on
    // both sides at once; the template serves const and non-const records alike.
    for (auto* field : {&r.coname, &r.deletedate, &r.mail, &r.name, &r.netadd, &r.psconfigure, &r.psID, &r.psname,
                        &r.price, &r.content, &r.psresetdate, &r.pstel, &r.psaddress, &r.psusersay, &r.classify,
                        &r.tradeway, &r.city, &r.psstreet, &r.star})
        visit(*field);
}

} // namespace

bool TakeCardRecord(CString& rest, CardRecord& out)
{
    CString left = rest;
    CardRecord record;
    // After the first missing field, whole stays false and no later field is split, so out and
    // rest keep their values.
    bool whole = true;
    EachField(record, [&](CString& field) {
        CString tail;
        if (whole && SplitAtFirst(left, kFieldMark, field, tail))
            left = tail;
        else
            whole = false;
    });
    if (!whole)
        return false;
    // out and rest are replaced only once all nineteen fields have been found.
    out = std::move(record);
    rest = left;
    return true;
}

CString FormatCardRecord(const CardRecord& record)
{
    CString text;
    // The last field is closed by "~@" as well, so records can follow one another directly.
    EachField(record, [&](const CString& field) { text += field + kFieldMark; });
    return text;
}
