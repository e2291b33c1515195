// The hand-over block "kavrinot" as the file sender reads it at start: the block filled with the
// input's raw bytes (a full block keeps no terminating zero), then the program's window
// started, so its own start-up copies the block out and reads the record, and destroyed.
// Input: the block's bytes.
#include <cstdint>
#include <string>

#include "KavrinotDlg.h"
#include "OutgoingFileRecord.h"
#include "readers_support.h"

extern CString g_strProgramFolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readers::StartWithScope("kavrinot");
    fuzzsupport::ClearFolder();
    g_strProgramFolder = fuzzsupport::Folder().c_str();
    readers::FillBlock(kOutgoingFileBlock, std::string(reinterpret_cast<const char*>(data), size));
    readers::RunWindow<CKavrinotDlg>();
    return 0;
}
