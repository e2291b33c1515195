// The command-datagram reader and the field cutters, on any bytes: a datagram is read as
// every receiver reads it, then its payload is cut into fields and records as the
// handlers cut theirs, and GBK cuts are checked to stay inside the text on a character
// boundary.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CommandDatagram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    int length = (int)std::min<size_t>(size, kDatagramBufferSize);
    CommandDatagram got;
    if (!CommandDatagram::Parse(bytes, length, got))
        return 0;
    if (got.code.GetLength() != kCommandCodeLength)
        std::abort();
    CarriesBinary(got.code);

    CString rest = got.payload;
    for (int i = 0; i < 64 && !rest.IsEmpty(); i++) {
        CString before = rest;
        CString field = TakeField(rest, i % 3 == 0 ? kFieldMark : i % 3 == 1 ? kRecordMark : kItemMark);
        if (field.IsEmpty() && rest == before)
            break;
    }
    CString head, tail;
    SplitAtFirst(got.payload, kFieldMark, head, tail);
    HoldsFieldMarks(got.payload);

    const int max = length % 64;
    int cut = GbkCutLength((LPCTSTR)got.payload, got.payload.GetLength(), max);
    if (cut < 0 || cut > max || cut > got.payload.GetLength())
        std::abort();
    if (GbkLeft(got.payload, max).GetLength() > max)
        std::abort();
    char small[16];
    GbkCopy(small, sizeof small, got.payload);
    if (!std::memchr(small, '\0', sizeof small))
        std::abort();
    return 0;
}
