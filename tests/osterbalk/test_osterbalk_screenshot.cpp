// A picture of the statement window with the day's income listed and totalled, rendered
// offscreen and kept in the test output (test-output/osterbalk_window.png, or the folder
// named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "osterbalk_fixture.h"
#include "screenshot.h"

namespace {

using gtest_osterbalk::Answer;
using gtest_osterbalk::kMemberId;
using gtest_osterbalk::OsterbalkTest;
using gtest_osterbalk::Record;

TEST_F(OsterbalkTest, PictureOfTheWindowIsKept)
{
    Open();
    ASSERT_FALSE(Press(IDC_INCOME).empty());
    Deliver(hub, Answer(4, {Record("100002", kMemberId, "K币:120", "对话转帐", "26-12-14 09:12:40"),
                            Record("100003", kMemberId, "K币:35", "名片置顶三天", "26-12-14 10:05:18"),
                            Record("100004", kMemberId, "K币:8", "留言提醒", "26-12-14 13:47:02"),
                            Record("100002", kMemberId, "K币:200", "群组发布权限", "26-12-14 16:30:55")}));
    ASSERT_TRUE(platform::SelectListRow(Item(IDC_STATEMENT_LIST), 1));
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "osterbalk_window.png");
}

} // namespace
