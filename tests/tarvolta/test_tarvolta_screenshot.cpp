// A picture of the editor showing a site card, rendered offscreen and kept in the test
// output (test-output/tarvolta_window.png, or the folder named by VORNASIL_TEST_OUTPUT) for
// people to review.
#include <gtest/gtest.h>

#include "screenshot.h"
#include "tarvolta_fixture.h"

namespace {

using ttest::TarvoltaTest;

TEST_F(TarvoltaTest, PictureOfTheEditorIsKept)
{
    Open(ExistingCardRequest("a1234", "城市新闻网站，每天更新本地要闻和天气。\r\n适合早上浏览。（网页：www.news.example）"));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "tarvolta_window.png");
}

} // namespace
