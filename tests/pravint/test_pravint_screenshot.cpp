// A picture of the wizard's first step with the shipped news sites, rendered offscreen and
// kept in the test output (test-output/pravint_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "afxgrab.h"
#include "pravint_fixture.h"

namespace {

using ptest::PravintTest;

TEST_F(PravintTest, PictureOfTheFirstStepIsKept)
{
    for (const char* list : {"news.ini", "search.ini", "default.ini"})
        std::filesystem::copy_file(std::filesystem::path(PRAVINT_SITES_DIR) / list, dir.Path(list),
                                   std::filesystem::copy_options::overwrite_existing);
    Open();
    ASSERT_TRUE(Click(IDC_SITE2));
    platform::PumpEvents(50);

    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path folder = env ? env : "test-output";
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "pravint_window.png";
    ASSERT_TRUE(platform::SaveWindowImage(dlg.get(), file.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    RecordProperty("screenshot", std::filesystem::absolute(file).string());
}

} // namespace
