// CFile::ReplaceWith: the replacing file takes the replaced one's permissions, so a
// program replaced by a download still runs and a private file stays private.
// ReplaceFileBytes, ReplaceFileWith and PatchFileBytes: a rewrite that cannot finish
// leaves the file as it was. CFile::SyncInBackground: pushes waited for before the keeping.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "afxerr.h"
#include "afxfile.h"
#include "proc_util.h"

namespace {

namespace fs = std::filesystem;

TEST(FileReplace, ReplacingFileKeepsTheOldPermissions)
{
    const fs::perms modes[] = {fs::perms(0755), fs::perms(0750), fs::perms(0600), fs::perms(0444)};
    for (fs::perms mode : modes) {
        SCOPED_TRACE((int)mode);
        ptest::TempFolder dir;
        const std::string path = dir / "Vornasil";
        const std::string next = dir / "Vornasil.part";
        ptest::WriteFile(path, "old");
        fs::permissions(path, mode);
        CFile old, fresh;
        ASSERT_TRUE(old.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
        ASSERT_TRUE(fresh.Open(next.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
        fresh.Write("new", 3);
        ASSERT_TRUE(old.ReplaceWith(fresh));
        old.Close();
        EXPECT_EQ(ptest::ReadFile(path), "new");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);
        EXPECT_FALSE(fs::exists(next));
    }
}

TEST(FileReplace, RewriteThatCannotFinishLeavesTheFileAsItWas)
{
    ptest::TempFolder dir;
    const std::string kept = dir / "ps_data.ini";
    const std::string absent = dir / "ip.ini";
    ptest::WriteFile(kept, "old content");
    EXPECT_TRUE(ReplaceFileBytes(kept.c_str(), "new"));
    EXPECT_EQ(ptest::ReadFile(kept), "new");

    // A disk with room for part of the new content only.
    platform::SetTestDiskRoom(4);
    EXPECT_FALSE(ReplaceFileBytes(kept.c_str(), "longer content"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HANDLE_DISK_FULL);
    EXPECT_FALSE(ReplaceFileBytes(absent.c_str(), "record"));
    platform::SetTestDiskRoom(-1);
    EXPECT_EQ(ptest::ReadFile(kept), "new");
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_FALSE(fs::exists(kept + ".new"));

    // A file another open holds is not replaced under it.
    CFile holder;
    ASSERT_TRUE(holder.Open(kept.c_str(), CFile::modeRead | CFile::shareExclusive));
    EXPECT_FALSE(ReplaceFileBytes(kept.c_str(), "other"));
    holder.Close();
    EXPECT_EQ(ptest::ReadFile(kept), "new");
    EXPECT_TRUE(ReplaceFileBytes(absent.c_str(), "record"));
    EXPECT_EQ(ptest::ReadFile(absent), "record");
}

TEST(FileReplace, AWrittenFileTakesItsNameOnlyWhenItCanAndMakesNoEmptyOne)
{
    ptest::TempFolder dir;
    const std::string movie = dir / "movie.swf";
    const std::string part = dir / "movie.swf.part";
    auto written = [&](CFile& file, const char* bytes) {
        ptest::WriteFile(part, bytes);
        return file.Open(part.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    };

    // A name nobody holds: the part file takes it, whether a file had it or not.
    CFile first;
    ASSERT_TRUE(written(first, "new"));
    EXPECT_TRUE(ReplaceFileWith(movie.c_str(), first));
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(ptest::ReadFile(movie), "new");
    EXPECT_FALSE(fs::exists(part));

    // A file another open holds stays as it is, and the part file stays open for the caller.
    CFile holder, second;
    ASSERT_TRUE(holder.Open(movie.c_str(), CFile::modeRead | CFile::shareExclusive));
    ASSERT_TRUE(written(second, "newer"));
    EXPECT_FALSE(ReplaceFileWith(movie.c_str(), second));
    EXPECT_TRUE(second.IsOpen());
    holder.Close();
    EXPECT_EQ(ptest::ReadFile(movie), "new");

    // A replacing that fails under a missing name leaves no empty file there.
    CFile closed;
    const std::string absent = dir / "other.swf";
    EXPECT_FALSE(ReplaceFileWith(absent.c_str(), closed));
    EXPECT_FALSE(fs::exists(absent));
}

// A link under the name is replaced itself: where it leads is never opened (a file there
// another program holds does not stop the keeping), never changed and lends no
// permissions; a link leading nowhere is replaced as well.
TEST(FileReplace, ALinkUnderTheNameIsReplacedNotFollowed)
{
    ptest::TempFolder dir, elsewhere;
    const std::string target = elsewhere / "my_data.ini";
    const struct {
        const char* what;
        std::string leadsTo;
    } cases[] = {
        {"a file another program holds", target},
        {"nothing", elsewhere / "autostart.desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ptest::WriteFile(target, "kept elsewhere");
        fs::permissions(target, fs::perms(0644));
        CFile holder;
        ASSERT_TRUE(holder.Open(target.c_str(), CFile::modeRead | CFile::shareExclusive));
        const std::string name = dir / "report.txt";
        fs::remove(name);
        fs::create_symlink(c.leadsTo, name);
        const std::string part = name + ".part";
        ptest::WriteFile(part, "received");
        fs::permissions(part, fs::perms(0600));
        CFile written;
        ASSERT_TRUE(written.Open(part.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
        EXPECT_TRUE(ReplaceFileWith(name.c_str(), written, ReplacedPermissions::DataOnly));
        EXPECT_FALSE(written.IsOpen());
        EXPECT_FALSE(fs::is_symlink(name));
        EXPECT_EQ(ptest::ReadFile(name), "received");
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms(0600));
        EXPECT_FALSE(fs::exists(part));
        holder.Close();
        EXPECT_EQ(ptest::ReadFile(target), "kept elsewhere");
        EXPECT_FALSE(fs::exists(elsewhere / "autostart.desktop"));
    }
}

// A missing file appears under its name only with its whole content, never empty for a
// moment first: a crash in that moment would leave the empty file in place of the new
// content (an empty my_data.ini blanks the member's ID at the next start). Another
// thread watches each name while it is made, by bytes and by a written file in turn.
TEST(FileReplace, AMissingFileAppearsOnlyWhole)
{
    ptest::TempFolder dir;
    const std::string bytes(4096, 'r');
    auto name = [&](int i) { return dir / ("my_data" + std::to_string(i) + ".ini"); };
    std::atomic<int> current{-1};
    std::atomic<bool> done{false};
    std::atomic<int> seenCut{0};
    std::thread watcher([&] {
        while (!done) {
            const int i = current.load();
            std::error_code ec;
            if (i >= 0 && fs::file_size(name(i), ec) != bytes.size() && !ec)
                seenCut++;
        }
    });
    for (int i = 0; i < 60; i++) {
        current = i;
        if (i % 2 == 0) {
            EXPECT_TRUE(ReplaceFileBytes(name(i).c_str(), bytes.c_str()));
        } else {
            const std::string part = name(i) + ".part";
            ptest::WriteFile(part, bytes);
            CFile written;
            ASSERT_TRUE(written.Open(part.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
            EXPECT_TRUE(ReplaceFileWith(name(i).c_str(), written));
            EXPECT_FALSE(written.IsOpen());
            EXPECT_FALSE(fs::exists(part));
        }
        EXPECT_EQ(ptest::ReadFile(name(i)), bytes);
        EXPECT_FALSE(fs::exists(name(i) + ".new"));
    }
    done = true;
    watcher.join();
    EXPECT_EQ(seenCut.load(), 0);
}

// A file pushed to the disk in the background while it is written takes its name whole,
// once the pushes are done; a push that failed is reported when it is waited for, since
// a later sync may no longer see the kernel's error.
TEST(FileReplace, BackgroundPushesAreWaitedForAndTheirFailureIsKept)
{
    ptest::TempFolder dir;
    const std::string kept = dir / "movie.swf";
    const std::string part = dir / "movie.swf.part";
    CFile file;
    ASSERT_TRUE(file.Open(part.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    std::string bytes;
    for (int i = 0; i < 40; i++) {
        const std::string piece(1000, (char)('a' + i % 26));
        file.Write(piece.data(), (UINT)piece.size());
        bytes += piece;
        file.SyncInBackground();
    }
    EXPECT_TRUE(ReplaceFileWith(kept.c_str(), file));
    EXPECT_EQ(ptest::ReadFile(kept), bytes);
    EXPECT_FALSE(fs::exists(part));

    // A device takes no sync: the push fails, and so does every wait until the next open.
    CFile device;
    ASSERT_TRUE(device.Open("/dev/null", CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_TRUE(device.FinishBackgroundSync());
    device.SyncInBackground();
    EXPECT_FALSE(device.FinishBackgroundSync());
    EXPECT_FALSE(device.FinishBackgroundSync());
    ASSERT_TRUE(device.Open("/dev/null", CFile::modeWrite | CFile::shareDenyNone));
    EXPECT_TRUE(device.FinishBackgroundSync());
}

TEST(FileReplace, PatchWritesFixedBytesOfAnExistingFileOnly)
{
    ptest::TempFolder dir;
    const std::string setup = dir / "setup.ini";
    ptest::WriteFile(setup, std::string(8, 'S'));
    EXPECT_TRUE(PatchFileBytes(setup.c_str(), 2, "ab"));
    EXPECT_EQ(ptest::ReadFile(setup), "SSabSSSS");
    // Past the end: the gap is zero bytes, as a write after a seek leaves it.
    EXPECT_TRUE(PatchFileBytes(setup.c_str(), 10, "z"));
    EXPECT_EQ(ptest::ReadFile(setup), std::string("SSabSSSS\0\0z", 11));

    platform::SetTestDiskRoom(5);
    EXPECT_FALSE(PatchFileBytes(setup.c_str(), 0, "x"));
    platform::SetTestDiskRoom(-1);
    EXPECT_EQ(ptest::ReadFile(setup), std::string("SSabSSSS\0\0z", 11));
    EXPECT_FALSE(fs::exists(setup + ".new"));

    const std::string absent = dir / "hoskandel.ini";
    EXPECT_FALSE(PatchFileBytes(absent.c_str(), 0, "x"));
    EXPECT_FALSE(fs::exists(absent));
}

} // namespace
