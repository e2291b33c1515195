// A picture of the find-a-member window with a search being typed, rendered offscreen and
// kept in the test output (test-output/find_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "find_fixture.h"
#include "screenshot.h"

namespace {

using gtest_find::FindTest;

TEST_F(FindTest, PictureOfTheWindowIsKept)
{
    Open();
    Type(IDC_MEMBER_ID, "100002");
    Type(IDC_NAME, "李四");
    ASSERT_TRUE(Click(IDC_RADIO_ONLINE));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "find_window.png");
}

} // namespace
