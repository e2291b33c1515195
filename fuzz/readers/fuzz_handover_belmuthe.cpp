// The hand-over block "belmuthe" as the group description viewer reads it at start: the block filled with the
// input's raw bytes (a full block keeps no terminating zero), then the program's window
// started, so its own start-up copies the block out and reads the record, and destroyed.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "BelmutheDlg.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("belmuthe");
    readers::FillBlock(kGroupNameBlock, std::string(reinterpret_cast<const char*>(data), size));
    readers::RunWindow<CBelmutheDlg>();
    return 0;
}
