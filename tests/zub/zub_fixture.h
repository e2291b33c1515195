// The update shell on the test desktop: its program folder a temporary one, its UDP 80 on
// a loopback address of the test's own, the update server (UDP 85) another one, which the
// test plays, and a forger on a third address that also speaks from port 85.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BlockTransfer.h"
#include "Download.h"
#include "SetupRecord.h"
#include "WireCodes.h"
#include "ZUBDlg.h"
#include "dialog_fixture.h"

namespace gtest_zub {

inline const std::string kRequestCode = "Give_me_file_data_ok";

using vtest::ServingPeer;

// What the update server offers: files in order, each cut into blocks of blockSize.
struct Offer {
    struct File {
        std::string name;
        std::string content;
    };
    std::vector<File> files;
    size_t blockSize = 4000;

    // The download's blocks in order, and the ends of the files.
    std::vector<std::string> Blocks(std::vector<int>& ends) const
    {
        std::vector<std::string> blocks;
        for (const File& f : files) {
            for (size_t at = 0; at < f.content.size() || at == 0; at += blockSize)
                blocks.push_back(f.content.substr(at, blockSize));
            ends.push_back((int)blocks.size());
        }
        return blocks;
    }
    std::string Announcement(const std::string& version, const std::string& notice) const
    {
        std::vector<int> ends;
        Blocks(ends);
        std::string names;
        for (const File& f : files)
            names += f.name + "]";
        return std::string(kCodeNewVerKavrinotStart) + version + "__~__" + names + "__~__" + BlockListText(ends).str()
            + "__~__" + notice;
    }
};

class ZubTest : public testsupport::DialogTest<testsupport::Probe<CZUBDlg>> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The shell holds UDP 80 of the member's machine itself.
        hub.Close();
        ASSERT_TRUE(server.Open(serverAddress, kUpdateServerPort));
        ASSERT_TRUE(forger.Open(forgerAddress, kUpdateServerPort));
    }

    // Opens the window, which reads setup.ini (making it on the first run) and sends its
    // version query at once.
    void Open()
    {
        ASSERT_TRUE(MakeWindow());
        Show();
        windowPort = kZubPort;
    }

    // The server answers every block request with the block asked for, at once, until
    // the window has closed or ms pass. drop(n), when given, says whether to stay silent
    // this time.
    void Serve(const Offer& offer, int ms = 5000, const std::function<bool(int)>& drop = nullptr)
    {
        std::vector<int> ends;
        const std::vector<std::string> blocks = offer.Blocks(ends);
        size_t served = 0;
        server.onGot = [&] {
            for (; served < server.got.size(); ++served) {
                const std::string& text = server.got[served].text;
                if (text.rfind(kRequestCode, 0) != 0)
                    continue;
                const int n = std::stoi(text.substr(20));
                if (n < 0 || n >= (int)blocks.size() || (drop && drop(n)))
                    continue;
                const std::string& data = blocks[(size_t)n];
                server.Send(BlockDatagram(n, data.data(), (int)data.size()).str(), own, kZubPort);
            }
        };
        server.onGot();
        platform::RunUntil([&] { return dlg->Closed(); }, ms);
        server.onGot = nullptr;
    }

    // The block numbers the server was asked for, in order.
    std::vector<int> Requests() const
    {
        std::vector<int> out;
        for (const auto& r : server.got)
            if (r.text.rfind(kRequestCode, 0) == 0)
                out.push_back(std::stoi(r.text.substr(20)));
        return out;
    }

    // Waits up to ms (a quiet machine's time, stretched) for the window to close.
    bool Closed(int ms = 3000)
    {
        return platform::RunUntil([&] { return dlg->Closed(); }, testsupport::Stretched(ms));
    }
    bool LoginStarted() const
    {
        for (const auto& l : desk.launches)
            if (l.program.find("Login.exe") != std::string::npos)
                return true;
        return false;
    }
    std::filesystem::perms Mode(const std::string& name) const
    {
        return std::filesystem::status(dir.OnDisk(name)).permissions();
    }
    // Everything in the program folder, by name.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.OnDisk("")))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string serverAddress = vtest::Loopback(1);
    const std::string forgerAddress = vtest::Loopback(2);
    vtest::ScopedEnv hosts{"VORNASIL_HOSTS", "server.vornasil.invalid=" + vtest::Loopback(1)};
    ServingPeer server;
    vtest::PeerSocket forger;
};

} // namespace gtest_zub
