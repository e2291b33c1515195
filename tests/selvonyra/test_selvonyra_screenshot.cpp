// A picture of the profile update window with the member changing his password, rendered
// offscreen and kept in the test output (test-output/selvonyra_window.png, or the folder
// named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "screenshot.h"
#include "selvonyra_fixture.h"

namespace {

using gtest_selvonyra::SelvonyraTest;

TEST_F(SelvonyraTest, PictureOfTheWindowIsKept)
{
    Open(Launch());
    ASSERT_TRUE(Click(IDC_PUBLIC));
    TogglePasswordChange();
    Type(IDC_PASSWORD, "newpw123");
    Type(IDC_PASSWORD_AGAIN, "newpw123");
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "selvonyra_window.png");
}

} // namespace
