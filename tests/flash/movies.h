// Test movies made by the project's generator into a folder of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tempfolder.h"

namespace flashtest {

class MovieFolder {
public:
    // Makes name with the generator's options ("--kind CWS --frames 3 ..."); its path.
    std::string Make(const std::string& name, const std::string& options)
    {
        std::string path = m_dir.Path(name);
        std::string cmd = "python3 '" VORNASIL_MAKE_SWF "' '" + path + "' " + options;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return path;
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir.Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    std::string Path(const std::string& name) const { return m_dir.Path(name); }

private:
    testsupport::TempFolder m_dir;
};

} // namespace flashtest
