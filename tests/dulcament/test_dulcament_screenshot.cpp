// Pictures of the wizard at each of its three steps, rendered offscreen and kept in the
// test output (test-output/dulcament_step<n>.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "afxgrab.h"
#include "dulcament_fixture.h"

namespace {

using dtest::DulcamentTest;

TEST_F(DulcamentTest, PicturesOfTheThreeStepsAreKept)
{
    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path folder = env ? env : "test-output";
    std::filesystem::create_directories(folder);
    auto keep = [&](int step) {
        platform::PumpEvents(30);
        std::filesystem::path file = folder / ("dulcament_step" + std::to_string(step) + ".png");
        ASSERT_TRUE(platform::SaveWindowImage(dlg.get(), file.string().c_str()));
        EXPECT_GT(std::filesystem::file_size(file), 1000u);
        RecordProperty("screenshot" + std::to_string(step), std::filesystem::absolute(file).string());
    };

    OpenReady(dtest::kMyId + "-10", "优惠与促销100005");
    Type(IDC_KEYWORD, "明远电器");
    Type(IDC_SUBJECT, "国庆期间空调八折优惠");
    ASSERT_TRUE(platform::ClickControl(Item(IDC_SUBJECT)));
    keep(1);
    Next();
    Type(IDC_CONTENT, "十月一日至七日，全场空调八折，\r\n买冰箱送电饭煲。");
    keep(2);
    Next();
    Type(IDC_WEB_PAGE, "www.mingyuan.example");
    ASSERT_TRUE(platform::ClickControl(Item(IDC_WEB_PAGE)));
    keep(3);
}

} // namespace
