// Test movies made by the project's generator into a folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace flashtest {

class MovieFolder {
public:
    MovieFolder()
    {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("vornasil_flash_" + std::string(t->test_suite_name()) + "_" + t->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~MovieFolder() { std::filesystem::remove_all(m_dir); }

    // Makes name with the generator's options ("--kind CWS --frames 3 ..."); its path.
    std::string Make(const std::string& name, const std::string& options)
    {
        std::string path = (m_dir / name).string();
        std::string cmd = "python3 '" VORNASIL_MAKE_SWF "' '" + path + "' " + options;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path;
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};

} // namespace flashtest
