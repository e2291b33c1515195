// A program of another user of the machine: the layer's test helper started as the
// ordinary user, holding a port until it is stopped (when the object goes).
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "afxfile.h"
#include "afxloop.h"
#include "afxprocess.h"
#include "testsupport.h"
#include "waits.h"

namespace testsupport {

class OtherUsersProgram {
public:
    OtherUsersProgram() = default;
    OtherUsersProgram(const OtherUsersProgram&) = delete;
    OtherUsersProgram& operator=(const OtherUsersProgram&) = delete;
    ~OtherUsersProgram()
    {
        if (m_process.Running()) {
            m_process.Terminate();
            m_process.Wait(Stretched(5000));
        }
        if (!m_output.empty())
            std::filesystem::remove(m_output);
    }
    // Starts the helper with args as the ordinary user and waits until it says it holds its
    // port; false when it did not (starting it needs root).
    bool StartHolding(const std::vector<std::string>& args)
    {
        static int made = 0;
        m_output = (std::filesystem::temp_directory_path()
                    / ("vornasil-helper-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++made)))
                       .string();
        m_process.SetOutputFile(m_output);
        const std::string helper = std::string(AfxGetProgramFolder()) + "platform_test_helper";
        if (!m_process.Start(kAsUserProgram, AsOrdinaryUser(helper, args)))
            return false;
        return platform::PumpUntil([&] { return Output().find("bound") != std::string::npos || !m_process.Running(); },
                                   Stretched(kProgramStartMs))
            && Output().find("bound") != std::string::npos;
    }

private:
    std::string Output() const
    {
        CFile f;
        if (!f.Open(m_output.c_str(), CFile::modeRead | CFile::shareDenyNone))
            return std::string();
        // The program's error output comes first.
        char buf[4096];
        const UINT n = f.Read(buf, sizeof buf);
        return std::string(buf, n);
    }
    platform::Process m_process;
    std::string m_output;
};

} // namespace testsupport
