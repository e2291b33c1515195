// A picture of the leave-a-message window with a message on a card being written,
// rendered offscreen and kept in the test output (test-output/glemwik_window.png, or the
// folder named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "glemwik_fixture.h"
#include "screenshot.h"

namespace {

using gtest_glemwik::GlemwikTest;

TEST_F(GlemwikTest, PictureOfTheWindowIsKept)
{
    Open(Request("原主题：新到明前龙井\r\n\r\n"));
    Type(IDC_MESSAGE, "您好，请问龙井还有货吗？\r\n想订两斤，周末可以送到吗？");
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "glemwik_window.png");
}

} // namespace
