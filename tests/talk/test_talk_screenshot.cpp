// A picture of a chat window with a short exchange both ways, rendered offscreen and kept
// in the test output (test-output/talk_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "talk_fixture.h"
#include "screenshot.h"

namespace {

using ttest::TalkTest;

TEST_F(TalkTest, PictureOfAnExchangeIsKept)
{
    Open();
    Incoming("[260305102030]", "你好！请问茶叶还有货吗?");
    platform::AdvanceTestClock(20);
    Type("有的，今年的新茶，明前龙井，一斤二百八十元。");
    ASSERT_TRUE(hub.WaitFor(2));
    ASSERT_FALSE(SentMessages().empty());
    Ack(SentMessages().back().id);
    platform::AdvanceTestClock(15);
    Incoming("[260305102105]", "好的，我要两斤。\r\n能送到公司吗?");
    platform::AdvanceTestClock(10);
    Type("可以，下午送到。");
    ASSERT_TRUE(hub.WaitFor(4));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "talk_window.png");
}

} // namespace
