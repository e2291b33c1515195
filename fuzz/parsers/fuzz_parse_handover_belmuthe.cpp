// The group description viewer's reading of its block "belmuthe", without its window: the
// block's text is a category name, looked up among the built-in descriptions. A text shows
// a description only when it is one of the names, byte for byte.
// Input: the block's bytes (as fuzz_handover_belmuthe's).
#include <cstdint>
#include <cstring>

#include "GroupInfoTexts.h"
#include "parse_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString name = parsefuzz::BlockText(data, size);
    const char* text = GroupInfoText(name);
    parsefuzz::Require(text != nullptr);
    int count = 0;
    const char* const* names = GroupInfoNames(count);
    bool known = false;
    for (int i = 0; i < count; i++)
        known = known || name == names[i];
    parsefuzz::Require(known == (text[0] != '\0'));
    return 0;
}
