// The hand-over block "belmuthe" as the group description viewer reads it at start: the block
// filled with the input's raw bytes (a full block keeps no terminating zero), then the program's
// window started, so its own start-up copies the block out and reads the record, and destroyed.
// Every input has a window of its own, whatever VORNASIL_FUZZ_WINDOW_INPUTS says: what the reading
// sets is the window's own, and nothing outside it puts that back.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "BelmutheDlg.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("belmuthe");
    readers::RunHandOverWindowEach<CBelmutheDlg>(kGroupNameBlock, data, size);
    return 0;
}
