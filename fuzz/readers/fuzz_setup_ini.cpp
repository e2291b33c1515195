// setup.ini as the update shell reads it at start (a missing file made, a short one read
// as it is), its version query text, and the rewrite after a check (filled out to 100
// bytes, the announced version and the seconds put in, written through a temporary file
// and a rename), read back equal.
// Input: the file (sender byte 3: no file), then the announced version.
#include <cstdint>
#include <cstdlib>

#include "SetupRecord.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 2);
    if (!readers::Absent(data, size, 2)[0])
        fuzzsupport::WriteFile(kSetupFileName, parts[0]);
    const CString path = ProgramFolder() + kSetupFileName;

    CString record, failure;
    if (!LoadSetupRecord(path, record, failure))
        std::abort(); // the folder is ours: the file is read or made
    if (record.GetLength() > kSetupRecordLength)
        std::abort();
    if (SetupVersionText(record).GetLength() > kSetupVersionTextLength)
        std::abort();
    const CString next = WithSeconds(WithVersion(record, CString(parts[1])), (int)(size % 60));
    if (next.GetLength() != kSetupRecordLength)
        std::abort();
    if (!RewriteSetupRecord(path, next, failure))
        std::abort();
    CString again;
    if (!LoadSetupRecord(path, again, failure) || again != next)
        std::abort();
    return 0;
}
