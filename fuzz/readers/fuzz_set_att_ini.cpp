// set_att.ini as the flash player reads it at start: the file padded to its fixed length,
// the launch record's fields taken from the bytes before 120 and the version and the ten
// flags from the fixed area; then the player's own writes into that area and the file
// read again, and the movie names the record leads to checked as the player checks them.
// Input: the file (sender byte 3: no file).
#include <cstdint>
#include <cstdlib>

#include "MorvekFiles.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 1);
    const bool absent = readers::Absent(data, size, 1)[0];
    if (!absent)
        fuzzsupport::WriteFile(kLaunchFileName, parts[0]);
    const CString path = ProgramFolder() + kLaunchFileName;

    MorvekLaunch launch;
    if (ReadMorvekLaunchFile(path, launch) == absent)
        std::abort();
    if (absent)
        return 0;
    if (fuzzsupport::ReadFile(kLaunchFileName).size() < parts[0].size())
        std::abort(); // reading never shortens the file
    for (int k = 0; k < kMovieEntries; k++)
        if (launch.flags[k] != '0' && launch.flags[k] != '1')
            std::abort();

    WriteMorvekFileAt(path, launch.version, kVersionPosition);
    WriteMorvekFileAt(path, NameFragment(launch.name), kNameFragmentPosition);
    MorvekLaunch again;
    ReadMorvekLaunchFile(path, again);
    if (again.slot != launch.slot || again.layout != launch.layout)
        std::abort(); // the player's area never reaches the record
    if (IsMovieName(launch.name))
        PartialMoviePath(LocalMoviePath(ProgramFolder(), launch.name));
    return 0;
}
