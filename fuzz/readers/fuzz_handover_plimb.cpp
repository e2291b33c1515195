// The hand-over block "plimb" as the card centre reads it at start: the block filled with the
// input's raw bytes (a full block keeps no terminating zero), then the program's window started, so
// its own start-up copies the block out, reads the card and shows it, and destroyed. Every input
// has a window of its own, whatever VORNASIL_FUZZ_WINDOW_INPUTS says: what the reading sets is the
// window's own, and nothing outside it puts that back.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "PlimbDlg.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("plimb");
    SetProgramFolder(fuzzsupport::Folder().c_str());
    readers::RunHandOverWindowEach<CPlimbDlg>(kCardBlock, data, size);
    return 0;
}
