// The settings program's three files: hoskandel.ini's options, data.ini's two home-page
// records and setup.ini's remembered sign-in, read and written in place as the program
// does. Written home pages read back the same; no file is made or shortened.
// Input: hoskandel.ini, data.ini, setup.ini (a part's sender byte 3: no such file).
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "SettingsFiles.h"
#include "readers_support.h"

#include "ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    fuzzsupport::ClearFolder();
    SetProgramFolder(fuzzsupport::Folder().c_str());
    std::vector<std::string> parts = readers::Parts(data, size, 3);
    std::vector<bool> absent = readers::Absent(data, size, 3);
    const char* names[] = {kSettingsFileName, kHomePagesFileName, kSetupFileName};
    for (int i = 0; i < 3; i++)
        if (!absent[i])
            fuzzsupport::WriteFile(names[i], parts[i]);
    const CString folder = ProgramFolder();

    SettingsFlags flags;
    if ((ReadSettingsFile(folder + kSettingsFileName, flags) == FileStep::CannotOpen) != absent[0])
        std::abort();
    if (SettingsFlagsText(flags).GetLength() != kOptionCount)
        std::abort();
    flags.on[size % kOptionCount] = !flags.on[size % kOptionCount];
    WriteSettingsFile(folder + kSettingsFileName, flags);

    CString own, company;
    if (ReadHomePages(folder + kHomePagesFileName, own, company) == FileStep::Done) {
        if (WriteHomePages(folder + kHomePagesFileName, own, company) != FileStep::Done)
            std::abort();
        CString own2, company2;
        if (ReadHomePages(folder + kHomePagesFileName, own2, company2) != FileStep::Done || own2 != own
            || company2 != company)
            std::abort();
    }
    ForgetRememberedSignIn(folder + kSetupFileName);

    for (int i = 0; i < 3; i++) {
        const bool there = std::filesystem::exists(fuzzsupport::Folder() + names[i]);
        if (there == absent[i] || fuzzsupport::ReadFile(names[i]).size() < (absent[i] ? 0 : parts[i].size()))
            std::abort();
    }
    return 0;
}
