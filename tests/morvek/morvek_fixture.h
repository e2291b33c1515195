// The flash player on the test desktop: its program folder a temporary one holding
// set_att.ini and the start movie, the member's machine a loopback address of the test's
// own (the hub's UDP 80 on it), the content server (UDP 84) another one, mapped to the
// service's host name. The test plays the server: it announces a list of movies and
// answers the window's block requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BlockTransfer.h"
#include "Download.h"
#include "MaxDlg.h"
#include "MorvekDlg.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "afxfile.h"
#include "afxloop.h"
#include "dialog_fixture.h"
#include "swf.h"
#include "testdrive.h"

namespace gtest_morvek {

using vtest::Utf8;

using testsupport::MakeSwf;

// The server's block datagram: the code, the number in six digits, the data.
inline std::string ServerBlock(int number, const std::string& data)
{
    char head[32];
    snprintf(head, sizeof head, "file_data_blocks_num%06d", number);
    return head + data;
}

// A movie list as the test's server serves it: each movie cut into blocks of blockSize
// bytes (a movie of n bytes is n / blockSize + 1 blocks, the last one possibly empty).
struct Listing {
    std::string version = "2.001";
    std::vector<std::string> names;
    std::vector<std::string> movies;
    int blockSize = 9974;

    std::vector<int> Ends() const
    {
        std::vector<int> ends;
        int end = 0;
        for (const std::string& m : movies)
            ends.push_back(end += (int)m.size() / blockSize + 1);
        return ends;
    }
    std::string Announcement() const
    {
        FileListAnnouncement a;
        a.version = version.c_str();
        std::vector<int> ends = Ends();
        for (size_t i = 0; i < names.size(); i++)
            a.files.push_back({CString(names[i]), ends[i]});
        a.totalBlocks = ends.empty() ? 0 : ends.back();
        return std::string(kCodeNewVerKavrinotStart) + FileListAnnouncementPayload(a).str();
    }
    // Block n over the whole list.
    std::string Block(int n) const
    {
        int first = 0;
        std::vector<int> ends = Ends();
        for (size_t i = 0; i < movies.size(); i++) {
            if (n < ends[i]) {
                int index = n - first;
                std::string data = movies[i].substr(std::min(movies[i].size(), (size_t)index * blockSize), blockSize);
                return ServerBlock(n, data);
            }
            first = ends[i];
        }
        return ServerBlock(n, "");
    }
};

inline const std::string kKey = "10001";
inline const std::string kSlot = "3";

class MorvekTest : public testsupport::DialogTest<testsupport::Probe<CMorvekDlg>> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(server.Open(vtest::Loopback(1), kContentServerPort));
        ASSERT_TRUE(forger.Open(foreign, kContentServerPort));
        dir.Write("001.swf", MakeSwf(300, 2, 0x3366cc));
    }

    // The launch record as the hub writes it; layout "start" unless told.
    std::string Record(const std::string& layout = "start") const
    {
        return kSlot + "]]" + own + "]]张三]]" + kKey + "]]" + kKey + "]]张三]]server]]" + layout + "]]";
    }
    // set_att.ini: the record, then (when area is given) the player's area from byte 120.
    void WriteLaunch(const std::string& record, const std::string& area = "")
    {
        std::string bytes = record;
        if (!area.empty()) {
            bytes.resize(120, '0');
            bytes += area;
        }
        dir.Write(kLaunchFileName, bytes);
    }
    std::string Launch() const { return dir.Read(kLaunchFileName); }
    // The player's area after a launch: version, fragment and ten flags.
    static std::string Area(const std::string& version, const std::string& flags)
    {
        std::string area = version;
        area.resize(20, '0');
        area += flags;
        area.resize(80, '0');
        return area;
    }

    // Opens the window and waits for its version query and its registration; the
    // window's port is taken from the registration.
    [[nodiscard]] bool Start()
    {
        if (!MakeWindow())
            return false;
        Show();
        return AwaitHub() && server.WaitFor(1);
    }

    void Announce(const Listing& listing)
    {
        listing_ = listing;
        Deliver(server, listing.Announcement());
    }
    // The server answers every request that has come and that comes until done() holds,
    // except the numbers in drop, each dropped once (and asked for again after ticks of
    // the player's timer); timeoutMs is a quiet machine's time, stretched.
    bool Serve(const std::function<bool()>& done, std::vector<int> drop = {}, int timeoutMs = 8000)
    {
        size_t answered = 0;
        return platform::PumpUntil(
            [&] {
                for (; answered < server.got.size(); answered++) {
                    const std::string& t = server.got[answered].text;
                    if (t.rfind(kCodeGiveMeFileDataOk, 0) != 0)
                        continue;
                    int n = atoi(t.c_str() + 20);
                    auto d = std::find(drop.begin(), drop.end(), n);
                    if (d != drop.end()) {
                        drop.erase(d);
                        continue;
                    }
                    server.Send(listing_.Block(n), own, windowPort);
                }
                return done();
            },
            testsupport::Stretched(timeoutMs));
    }
    bool Downloaded(int k) { return Serve([&] { return g_movieTable[k].downloaded == '1'; }); }
    std::vector<std::string> Requests() const { return server.TextsWithCode(kCodeGiveMeFileDataOk); }
    // The index-th block request, waited for; "" when it does not come.
    std::string AwaitRequest(size_t index)
    {
        if (!platform::PumpUntil([&] { return Requests().size() > index; }, testsupport::Stretched(3000)))
            return "";
        return Requests()[index];
    }

    // The movie control of the player or of the full-screen window.
    static CMovieControl& MovieOf(CWnd* window)
    {
        auto* movie = dynamic_cast<CMovieControl*>(window->GetDlgItem(IDC_FLASH));
        EXPECT_TRUE(movie);
        return *movie;
    }
    CMovieControl& Movie() const { return MovieOf(dlg.get()); }
    std::string Playing() { return Movie().GetMovie().str(); }
    bool Shown() const { return dlg->Shown(); }
    // The player shows itself after ticks of its timer.
    bool WaitShown() { return platform::PumpUntil([&] { return dlg->Shown(); }, testsupport::Stretched(4000)); }
    bool Closed() { return platform::PumpUntil([&] { return dlg->Closed(); }, testsupport::Stretched(3000)); }

    vtest::ScopedEnv hosts{"VORNASIL_HOSTS", std::string(kServerHost) + "=" + vtest::Loopback(1)};
    vtest::PeerSocket server;
    vtest::PeerSocket forger;
    Listing listing_;
};

// Two movies of a few blocks each, named as a server names them.
inline Listing TwoMovies(int blockSize = 100)
{
    Listing l;
    l.names = {"news001.swf", "show002.swf"};
    l.movies = {MakeSwf(200, 4, 0xcc3333), MakeSwf(150, 4, 0x33aa55)};
    l.blockSize = blockSize;
    return l;
}

} // namespace gtest_morvek
