// Pictures of the wizard at each of its three steps, rendered offscreen and kept in the
// test output (test-output/dulcament_step<n>.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <string>

#include "dulcament_fixture.h"
#include "screenshot.h"

namespace {

using dtest::DulcamentTest;

TEST_F(DulcamentTest, PicturesOfTheThreeStepsAreKept)
{
    auto keep = [&](int step) {
        platform::PumpEvents(30);
        const std::string n = std::to_string(step);
        testsupport::KeepScreenshot(dlg.get(), "dulcament_step" + n + ".png", "screenshot" + n);
    };

    OpenReady(dtest::kMyId + "-10", "优惠与促销100005");
    Type(IDC_KEYWORD, "明远电器");
    Type(IDC_SUBJECT, "国庆期间空调八折优惠");
    ASSERT_TRUE(Click(IDC_SUBJECT));
    keep(1);
    Next();
    Type(IDC_CONTENT, "十月一日至七日，全场空调八折，\r\n买冰箱送电饭煲。");
    keep(2);
    Next();
    Type(IDC_WEB_PAGE, "www.mingyuan.example");
    ASSERT_TRUE(Click(IDC_WEB_PAGE));
    keep(3);
}

} // namespace
