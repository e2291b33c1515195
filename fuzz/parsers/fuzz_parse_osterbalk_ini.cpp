// The statement's reading of osterbalk.ini, without its window: the file's first bytes
// as the window reads them (at most the limit's number), their text and the member ID in
// it. A file of the limit's length or more is refused whatever it holds; an ID taken is
// letters and digits between the leading character and a "/", and so is the query's.
// Input: the file (as fuzz_osterbalk_ini's).
#include <algorithm>
#include <cstdint>
#include <string>

#include "StatementRules.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes;
    if (!parsefuzz::FilePart(data, size, 0, bytes))
        return 0;
    const int got = (int)std::min<size_t>(bytes.size(), kLaunchFileLimit);
    const CString text = LaunchFileText(bytes.data(), got);
    CString id;
    const bool read = ParseLaunchFile(text, id);
    if (bytes.size() >= (size_t)kLaunchFileLimit)
        parsefuzz::Require(!read);
    if (!read) {
        parsefuzz::Require(id.IsEmpty());
        return 0;
    }
    parsefuzz::Require(!id.IsEmpty() && text.Mid(1, id.GetLength() + 1) == id + "/");
    for (int i = 0; i < id.GetLength(); i++)
        parsefuzz::Require(isascii((unsigned char)id[i]) && isalnum((unsigned char)id[i]));
    StatementRequest(0, StatementQuery(kStatementIncome, "26-01-01", id));
    return 0;
}
