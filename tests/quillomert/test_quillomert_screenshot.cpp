// A picture of the publisher's form with a category's example in it, rendered offscreen
// and kept in the test output (test-output/quillomert_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "quillomert_fixture.h"
#include "screenshot.h"

namespace {

using qtest::QuillomertTest;

TEST_F(QuillomertTest, PictureOfTheFormIsKept)
{
    Open();
    HandOver("二手市场100013");
    ASSERT_TRUE(Click(IDC_SHOW_EXAMPLE));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "quillomert_window.png");
}

} // namespace
