// CFile::ReplaceWith: the replacing file takes the replaced one's permissions, so a
// program replaced by a download still runs and a private file stays private.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "afxfile.h"
#include "proc_util.h"

namespace {

namespace fs = std::filesystem;

TEST(FileReplace, ReplacingFileKeepsTheOldPermissions)
{
    const fs::perms modes[] = {fs::perms(0755), fs::perms(0750), fs::perms(0600), fs::perms(0444)};
    for (fs::perms mode : modes) {
        SCOPED_TRACE((int)mode);
        ptest::TempDir dir;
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

} // namespace
