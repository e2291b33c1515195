// A picture of the main window with the workspace page showing an answer, rendered
// offscreen and kept in the test output (test-output/workspace_page.png, or the folder
// named by VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "screenshot.h"

namespace {

using vtest::CardRecord;
using vtest::PageInWindowTest;

TEST_F(PageInWindowTest, PictureOfThePageWithAnAnswerIsKept)
{
    Click(IDC_CAT_DINING);
    std::string answer = "PS_had_get_data__ok_00~@4~@";
    answer += CardRecord("100003-1", "* 答疑", "3", "川菜馆开业八折优惠");
    answer += CardRecord("100004-2", "* 咨询", "4", "周末自助餐预订");
    answer += CardRecord("100005-1", "答疑", "2", "江南小吃外卖");
    answer += CardRecord("100006-3", "$ 答疑", "5", "私房菜包间");
    Deliver(server83, answer);
    ASSERT_EQ(Page().CardList().GetItemCount(), 4);
    dlg->ShowWindow(SW_SHOW);
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "workspace_page.png");
}

} // namespace
