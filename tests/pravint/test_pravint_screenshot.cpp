// A picture of the wizard's first step with the shipped news sites, rendered offscreen and
// kept in the test output (test-output/pravint_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <filesystem>

#include "pravint_fixture.h"
#include "screenshot.h"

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
    testsupport::KeepScreenshot(dlg.get(), "pravint_window.png");
}

} // namespace
