// A picture of the settings window with some options on and the home pages open, rendered
// offscreen and kept in the test output (test-output/hoskandel_window.png, or the folder
// named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "hoskandel_fixture.h"
#include "screenshot.h"

namespace {

using gtest_hoskandel::HoskandelTest;
using gtest_hoskandel::Record;

TEST_F(HoskandelTest, PictureOfTheWindowIsKept)
{
    dir.Write("hoskandel.ini", "101101");
    dir.Write("data.ini", Record("http://www.example.cn/li") + Record("http://www.example-tea.com"));
    Open();
    ASSERT_TRUE(Click(IDC_EDIT_HOME_PAGES));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "hoskandel_window.png");
}

} // namespace
