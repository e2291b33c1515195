// A picture of the receiver during a transfer, its progress row grown part way, rendered
// offscreen and kept in the test output (test-output/rendusko_window.png, or the folder
// named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "rendusko_fixture.h"
#include "screenshot.h"

namespace {

using gtest_rendusko::Block;
using gtest_rendusko::FileBytes;
using gtest_rendusko::RenduskoTest;

TEST_F(RenduskoTest, PictureOfTheWindowDuringATransferIsKept)
{
    const std::string content = FileBytes(36000);
    Open(DirectRecord(content), SavePath());
    ASSERT_TRUE(sender.WaitFor(1));
    for (int b = 0; b < 14; ++b)
        Deliver(sender, Block(b, content.substr((size_t)b * 1000, 1000)));
    ASSERT_EQ(Text(IDC_PROGRESS), std::string(13, '>'));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "rendusko_window.png");

    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDCANCEL));
    ASSERT_TRUE(Closed());
}

} // namespace
