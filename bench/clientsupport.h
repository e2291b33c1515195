// What the benchmarks of the main client's page share: the toolkit offscreen, the server's
// name on loopback and a member signed in.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Globals.h"
#include "MemberSession.h"
#include "OwnUser.h"
#include "afxloop.h"

namespace bench {

// Signs the member of session in, as far as the page needs him.
inline void StartSignedInClient(MemberSession& session)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VORNASIL_HOSTS", "server.vornasil.invalid=127.0.0.1", 1);
    platform::EnsureApplication();
    OwnUserRecord member;
    member.id = "000123";
    member.groupList = "]]]";
    session.Adopt(member);
    // A program folder of its own with an empty card file, so the page starts without a
    // box; it goes when the benchmark ends.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vornasil-bench-" + std::to_string(std::random_device{}()));
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    std::filesystem::create_directories(folder.path);
    std::ofstream(folder.path / "ps_data.ini", std::ios::binary).flush();
    SetProgramFolder((folder.path.string() + "/").c_str());
}

} // namespace bench
