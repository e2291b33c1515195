// ShellExecute: starting programs of the program folder by their Windows names, and
// opening web addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "afxshell.h"
#include "proc_util.h"
#include "testdesktop.h"

namespace {

INT_PTR Open(const std::string& file, const char* verb = "open")
{
    return (INT_PTR)ShellExecute(nullptr, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::string Utf8(const char8_t* s)
{
    return reinterpret_cast<const char*>(s);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Field 6 of /proc/<pid>/stat: the session.
std::string SessionOf(const std::string& statText)
{
    std::istringstream in(statText);
    std::string field;
    for (int i = 0; i < 6; ++i)
        in >> field;
    return field;
}

class ShellTest : public ::testing::Test {
protected:
    // A program of the folder: a script that reports how it was started into
    // "started.<its name>" in its working folder.
    void Program(const std::string& name, bool executable = true)
    {
        std::string path = m_dir / name;
        ptest::WriteFile(path, "#!/bin/sh\n"
                               "out=\"started.$(basename \"$0\")\"\n"
                               "stdout=$(readlink /proc/$$/fd/1)\n"
                               "{ pwd -P; echo \"$#\"; readlink /proc/$$/fd/0; echo \"$stdout\"; echo \"$PPID\";\n"
                               "  cut -d' ' -f6 /proc/$$/stat; echo \"$VORNASIL_SHELL_PROBE\"; } > \"$out.tmp\"\n"
                               "mv \"$out.tmp\" \"$out\"\n");
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    std::string Started(const std::string& name) const { return m_dir / ("started." + name); }

    ptest::TempFolder m_dir;
};

TEST_F(ShellTest, StartsProgramByNameWithoutCaseDetached)
{
    for (const char* name : {"Plimb", "find", "Kavrinot"})
        Program(name);
    Program("Gantrel", false);
    ptest::ScopedEnv probe("VORNASIL_SHELL_PROBE", std::string("inherited"));

    struct Case {
        const char* given;
        const char* started; // null: nothing may start
        bool succeeds;
    };
    const Case cases[] = {
        {"plimb.exe", "Plimb", true},
        {"FIND.EXE", "find", true},
        {"Kavrinot", "Kavrinot", true},
        {"Missing.exe", nullptr, false},
        {"Gantrel.exe", nullptr, false}, // not executable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        INT_PTR r = Open(m_dir / c.given);
        EXPECT_EQ(r > 32, c.succeeds) << r;
        if (c.started) {
            EXPECT_TRUE(ptest::WaitFor([&] { return std::filesystem::exists(Started(c.started)); }));
        }
    }
    EXPECT_EQ(Open(m_dir / "Missing.exe"), SE_ERR_FNF);
    // A name the program writes in GBK finds the file the system names in UTF-8.
    Program(Utf8(u8"查找"));
    EXPECT_GT(Open(m_dir / "查找.exe"), 32);
    EXPECT_TRUE(ptest::WaitFor([&] { return std::filesystem::exists(Started(Utf8(u8"查找"))); }));

    // In its own folder, with no arguments, input and output on /dev/null, the caller's
    // environment, started straight from us (no process in between) and in a session of its
    // own.
    std::vector<std::string> report = Lines(ptest::ReadFile(Started("Plimb")));
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], std::filesystem::canonical(m_dir.Folder().str()).string());
    EXPECT_EQ(report[1], "0");
    EXPECT_EQ(report[2], "/dev/null");
    EXPECT_EQ(report[3], "/dev/null");
    EXPECT_EQ(report[4], ptest::OwnPid());
    EXPECT_NE(report[5], SessionOf(ptest::ReadFile("/proc/self/stat")));
    EXPECT_EQ(report[6], "inherited");

    std::vector<std::string> started;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.Folder().str()))
        if (e.path().filename().string().rfind("started.", 0) == 0)
            started.push_back(e.path().filename().string());
    EXPECT_EQ(started.size(), 4u);
}

// A start that fails only at the exec or at the working folder is still told.
TEST_F(ShellTest, AStartThatFailsInTheNewProgramIsAFailedStart)
{
    ptest::WriteFile(m_dir / "Plimb", "no program, no script\n");
    std::filesystem::permissions(m_dir / "Plimb", std::filesystem::perms::owner_all);
    Program("Kavrinot");
    EXPECT_EQ(Open(m_dir / "plimb.exe"), SE_ERR_ACCESSDENIED);
    std::string gone = m_dir / "gone";
    EXPECT_EQ((INT_PTR)ShellExecute(nullptr, "open", (m_dir / "Kavrinot.exe").c_str(), nullptr, gone.c_str(),
                                    SW_SHOWNORMAL),
              SE_ERR_FNF);
}

// Programs that end at once leave nothing of ours behind: no child, no zombie.
TEST_F(ShellTest, StartedProgramsLeaveNoChildOfOurs)
{
    const int kStarts = 5;
    for (int i = 0; i < kStarts; ++i) {
        std::string name = "Quick" + std::to_string(i);
        Program(name);
        ASSERT_GT(Open(m_dir / (name + ".exe")), 32);
    }
    ASSERT_TRUE(ptest::WaitFor([&] {
        for (int i = 0; i < kStarts; ++i)
            if (!std::filesystem::exists(Started("Quick" + std::to_string(i))))
                return false;
        return true;
    }));
    // Field 4 of /proc/<pid>/stat, after the name in parentheses: the parent.
    auto children = [] {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            std::string stat = ptest::ReadFile(e.path() / "stat");
            size_t close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream in(stat.substr(close + 1));
            std::string state, parent;
            in >> state >> parent;
            if (parent == ptest::OwnPid())
                found.push_back(e.path().filename().string() + " " + state);
        }
        return found;
    };
    ptest::WaitFor([&] { return children().empty(); });
    EXPECT_EQ(children(), std::vector<std::string>());
}

TEST_F(ShellTest, TestDesktopRecordsInsteadOfStartingAndTraces)
{
    Program("Plimb");
    std::string traceFile = m_dir / "trace.jsonl";
    ptest::ScopedEnv trace("VORNASIL_TRACE", traceFile);
    platform::TestDesktop desk;

    EXPECT_GT(Open(m_dir / "plimb.exe"), 32);
    EXPECT_GT(Open(m_dir / "NotBuilt.exe"), 32); // recorded even without a program file
    EXPECT_GT(Open("http://www.example.com/新闻"), 32);
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[0].program, "plimb.exe");
    EXPECT_EQ(desk.launches[0].folder, m_dir.Folder().str());
    EXPECT_EQ(desk.launches[1].program, "NotBuilt.exe");
    ASSERT_EQ(desk.webAddresses.size(), 1u);
    EXPECT_EQ(desk.webAddresses[0], "http://www.example.com/新闻");

    std::string lines = ptest::ReadFile(traceFile);
    EXPECT_NE(lines.find("\"event\":\"program_started\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"name\":\"plimb.exe\",\"folder\":\"" + m_dir.Folder().str() + "\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"event\":\"web_opened\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"address\":\"http://www.example.com/" + Utf8(u8"新闻") + "\""), std::string::npos) << lines;

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(Started("Plimb")));
}

TEST_F(ShellTest, RefusesAnythingButWebAddressesAndOpen)
{
    Program("Plimb");
    platform::TestDesktop desk;
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "JavaScript:alert(1)", "ftp://host/x",
                                "mailto:a@b.c", "http:", "http://", "https:/host", "http:host", "http://host/a\nb"}) {
        SCOPED_TRACE(address);
        EXPECT_LE(Open(address), 32);
    }
    EXPECT_EQ(Open(m_dir / "plimb.exe", "print"), SE_ERR_NOASSOC);
    EXPECT_TRUE(desk.webAddresses.empty());
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(ShellTest, WebAddressGoesToXdgOpenAsOneArgument)
{
    std::string out = m_dir / "xdg.out";
    std::filesystem::create_directory(m_dir / "bin");
    std::string opener = m_dir / "bin/xdg-open";
    ptest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " + ptest::Quote(out) + "\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    {
        ptest::ScopedEnv path("PATH", m_dir / "bin");
        EXPECT_GT(Open("HTTPS://example.invalid/新闻?q=a b;touch x&y=$(id)"), 32);
        ASSERT_TRUE(ptest::WaitFor([&] { return std::filesystem::exists(out) && !ptest::ReadFile(out).empty(); }));
        EXPECT_EQ(ptest::ReadFile(out), "1\nHTTPS://example.invalid/" + Utf8(u8"新闻") + "?q=a b;touch x&y=$(id)\n");
    }
    {
        ptest::ScopedEnv path("PATH", m_dir / "nothing-here");
        EXPECT_LE(Open("http://example.invalid/"), 32); // no opener installed: nothing happens
    }
}

// The opener's own failure (it found no browser) is a failed open; an opener that is
// still at work a moment later (it runs the browser itself) has opened the page, and the
// caller is not held until it ends.
TEST_F(ShellTest, AnOpenerThatFailsIsAFailedOpen)
{
    std::filesystem::create_directory(m_dir / "bin");
    std::string opener = m_dir / "bin/xdg-open";
    struct Case {
        const char* script;
        bool opened;
    } cases[] = {
        {"echo 'xdg-open: no method available' >&2; exit 3", false},
        {"kill -TERM $$", false},
        {"exit 0", true},
        {"exec sleep 30", true},
    };
    ptest::ScopedEnv path("PATH", std::string(m_dir / "bin") + ":/usr/bin:/bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ptest::WriteFile(opener, std::string("#!/bin/sh\n") + c.script + "\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        auto before = std::chrono::steady_clock::now();
        INT_PTR result = Open("http://example.invalid/");
        EXPECT_EQ(result > 32, c.opened) << result;
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    }
}

} // namespace
