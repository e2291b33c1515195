// A picture of the publisher's form with a category's example in it, rendered offscreen
// and kept in the test output (test-output/quillomert_window.png, or the folder named by
// VORNASIL_TEST_OUTPUT) for people to review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "afxgrab.h"
#include "quillomert_fixture.h"

namespace {

using qtest::QuillomertTest;

TEST_F(QuillomertTest, PictureOfTheFormIsKept)
{
    Open();
    HandOver("二手市场100013");
    Click(IDC_SHOW_EXAMPLE);
    platform::PumpEvents(50);

    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path folder = env ? env : "test-output";
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / "quillomert_window.png";
    ASSERT_TRUE(platform::SaveWindowImage(dlg.get(), file.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    RecordProperty("screenshot", std::filesystem::absolute(file).string());
}

} // namespace
