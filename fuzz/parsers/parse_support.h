// What the parse targets share: an input read as the window targets read it (a block's
// raw bytes, or files cut as fuzzsupport::Split cuts datagrams), so the two kinds of target
// take each other's inputs, and a check that ends the process as a sanitizer report would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "HandOverMapping.h"
#include "afxshm.h"
#include "afxstr.h"
#include "fuzz_support.h"

namespace parsefuzz {

// A promise of the reader that did not hold.
inline void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// The text a program copies out of a block filled with the input's bytes as they are (the
// rest of it zero): an input of the block's size or more leaves no terminating zero. The
// block is a heap copy of exactly its size, so a read past it is the sanitizer's.
inline CString BlockText(const uint8_t* data, size_t size)
{
    std::vector<char> block(AFX_SHM_BLOCK_SIZE, '\0');
    if (size > 0)
        std::memcpy(block.data(), data, std::min<size_t>(size, AFX_SHM_BLOCK_SIZE));
    return HandOverBlockText(block.data());
}

// File index of the input (as readers::Parts cuts it); false when the input says there is
// no such file (a part's sender byte 3) or holds no such part.
inline bool FilePart(const uint8_t* data, size_t size, size_t index, std::string& bytes)
{
    std::vector<fuzzsupport::Datagram> parts = fuzzsupport::Split(data, size, index + 1);
    if (parts.size() <= index || parts[index].sender == fuzzsupport::Sender::OwnOther)
        return false;
    bytes = parts[index].bytes;
    return true;
}

// The fields of a "]"- or "]]"-ended record joined again, each with its mark.
inline CString Joined(std::initializer_list<const CString*> fields, const char* mark)
{
    CString text;
    for (const CString* field : fields)
        text += *field + mark;
    return text;
}

} // namespace parsefuzz
