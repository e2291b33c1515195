// The old files a cut-off switch to a new version left copied aside, put back at the next
// start.
#include <gtest/gtest.h>

#include <string>

#include "FolderUpdate.h"
#include "SetupRecord.h"
#include "afxfile.h"
#include "main_client_support.h"

namespace {

TEST(ZubLeftovers, TheRecordGoesBackFirstAndWhenItCannotNoFileDoes)
{
    // Cut off after setup.ini recorded 2.002: the files are the new version, the old bytes
    // of each and of setup.ini lie beside their names.
    vtest::TempFolder dir;
    const std::string newSetup = "version number=2.002" + std::string(80, '0');
    const std::string oldSetup = "version number=2.000" + std::string(80, '0');
    dir.Write("setup.ini", newSetup);
    dir.Write("setup.ini.zubold", oldSetup);
    dir.Write("a.dat", "new a");
    dir.Write("a.dat.zubold", "old a");
    {
        // setup.ini cannot take its old bytes: the folder stays the version it records,
        // every copy kept for the next start.
        CFile held;
        ASSERT_TRUE(held.Open(dir.Folder() + kSetupFileName, CFile::modeRead | CFile::shareExclusive));
        FolderUpdate::PutBackLeftovers(dir.Folder(), kSetupFileName);
        EXPECT_EQ(dir.Read("setup.ini"), newSetup);
        EXPECT_EQ(dir.Read("a.dat"), "new a");
        EXPECT_EQ(dir.Read("a.dat.zubold"), "old a");
        EXPECT_EQ(dir.Read("setup.ini.zubold"), oldSetup);
    }
    FolderUpdate::PutBackLeftovers(dir.Folder(), kSetupFileName);
    EXPECT_EQ(dir.Read("setup.ini"), oldSetup);
    EXPECT_EQ(dir.Read("a.dat"), "old a");
    EXPECT_FALSE(dir.Exists("a.dat.zubold"));
    EXPECT_FALSE(dir.Exists("setup.ini.zubold"));
}

} // namespace
