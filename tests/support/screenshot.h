// Pictures of windows for people to review: rendered offscreen and kept in the test output.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "afxgrab.h"

namespace testsupport {

// Saves a picture of the window as name in the test output folder (test-output, or the
// folder named by VORNASIL_TEST_OUTPUT) and records its path as the test's property.
// Fails the test when no picture of some size was written.
inline void KeepScreenshot(CWnd* window, const std::string& name, const std::string& property = "screenshot")
{
    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path folder = env ? env : "test-output";
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / name;
    ASSERT_TRUE(platform::SaveWindowImage(window, file.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    ::testing::Test::RecordProperty(property, std::filesystem::absolute(file).string());
}

} // namespace testsupport
