// The main client's own files as its start reads them: hoskandel.ini's settings
// characters (read before the sign-in) and my_data.ini's member record, into a record
// that starts empty as the process's does. A missing or oversized my_data.ini is only
// reported.
// Input: my_data.ini, then hoskandel.ini (a part's sender byte 3: no such file).
#include <cstdint>
#include <cstdlib>

#include "Globals.h"
#include "MemberSession.h"
#include "OwnUser.h"
#include "readers_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    MemberSession session;
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 2);
    std::vector<bool> absent = readers::Absent(data, size, 2);
    if (!absent[0])
        fuzzsupport::WriteFile("my_data.ini", parts[0]);
    if (!absent[1])
        fuzzsupport::WriteFile("hoskandel.ini", parts[1]);

    if (session.ReadLocalSettings(ProgramFolder()) == absent[1])
        std::abort();
    session.LoadMyData(ProgramFolder(), nullptr);
    if (parts[0].size() > 1000 && !session.User().name.IsEmpty())
        std::abort(); // an oversized file is not taken
    readers::ClearDesktopRecords();
    return 0;
}
