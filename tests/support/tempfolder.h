// A fresh folder of a test's own under the system's temporary folder, removed with all it
// holds when the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "afxstr.h"

namespace testsupport {

class TempFolder {
public:
    TempFolder()
    {
        std::mt19937_64 rng{std::random_device{}()};
        m_path = std::filesystem::temp_directory_path() / ("vornasil-test-" + std::to_string(rng()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with its trailing separator, as a program folder is kept.
    CString Folder() const { return CString(m_path.string() + "/"); }
    // The folder without its trailing separator.
    std::string Root() const { return m_path.string(); }
    // A file's path as a program writes it (GBK), and as the file system names it (UTF-8).
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string operator/(const std::string& name) const { return Path(name); }
    std::filesystem::path OnDisk(const std::string& name) const { return m_path / AfxGbkToUtf8(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(OnDisk(name)); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(OnDisk(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(OnDisk(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
