// Windows a program opens without the member's asking (the new-message notifier, a box a
// datagram raises, a window a timer shows, restores or makes topmost) leave the keyboard
// with the window the member is typing into. Offscreen nothing but the toolkit decides
// where the keyboard goes; under a window manager the manager decides as well, and a
// window brought back from its icon or a modal box the toolkit asks it to activate took
// the keyboard although the window had been shown without activating. So these tests run
// the programs on an X server of their own (Xvfb) with openbox, another program's window
// (xmessage) holding the focus, and watch the focus the whole time.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Harness.h"
#include "afxprocess.h"

namespace {

namespace fs = std::filesystem;
using harness::Stretched;
using testsupport::PollUntil;

// The program of that name on PATH, or "".
std::string Which(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && fs::exists(fs::path(dir) / name))
            return (fs::path(dir) / name).string();
    return "";
}

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// An X server of its own with openbox, and xmessage holding the focus: the window the
// member types into. Everything it started ends with it.
class Desktop {
public:
    explicit Desktop(const std::string& dir) : m_dir(dir) {}
    ~Desktop()
    {
        if (m_wmPaused)
            PauseWindowManager(false);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Starts the desktop; false with the reason when it could not.
    bool Start(std::string& why)
    {
        const std::string displayFile = m_dir + "display";
        m_xvfb.SetOutputFile(displayFile);
        // The server picks a free display itself and writes its number.
        if (!m_xvfb.Start(Which("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"})) {
            why = "Xvfb did not start";
            return false;
        }
        if (!harness::WaitFor([&] { return !(m_display = DisplayIn(displayFile)).empty(); }, 10000)) {
            why = "Xvfb named no display";
            return false;
        }
        const std::map<std::string, std::string> env = Env();
        if (!m_wm.Start(Which("openbox"), {"--sm-disable"}, env)
            || !harness::WaitFor([&] { return Tool("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
                                 10000)) {
            std::ifstream said(displayFile);
            why = "openbox did not start on " + m_display + "; the X server said: "
                  + std::string(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
            return false;
        }
        // The window manager names itself a moment before it manages windows: a window
        // mapped in that moment stays unmanaged until it is mapped again.
        if (!m_typing.Start(Which("xmessage"), {"-geometry", "300x100+40+40", "typing here"}, env)
            || !harness::WaitFor(
                [&] {
                    m_typingWindow = Tool("xdotool search --onlyvisible --class xmessage");
                    if (m_typingWindow.empty())
                        Tool("xdotool search --class xmessage windowmap");
                    return !m_typingWindow.empty();
                },
                10000)) {
            why = "xmessage did not show";
            return false;
        }
        m_typingWindow = m_typingWindow.substr(0, m_typingWindow.find('\n'));
        return true;
    }

    // The environment of a program on this desktop.
    std::map<std::string, std::string> Env() const { return {{"DISPLAY", m_display}, {"QT_QPA_PLATFORM", "xcb"}}; }

    // Gives the focus to the member's window; its focus and active window as they then read.
    bool FocusTyping(std::string& focus)
    {
        Tool("xdotool windowactivate --sync " + m_typingWindow);
        return harness::WaitFor(
            [&] { return Active() == m_typingWindow && !(focus = Focus()).empty(); }, 5000);
    }

    // The window with the keyboard, and the one the window manager calls active (decimal ids).
    std::string Focus() { return Tool("xdotool getwindowfocus"); }
    std::string Active() { return Tool("xdotool getactivewindow"); }

    // How many windows of a process are mapped with their top-left corner on the screen.
    int WindowsOnScreen(int pid)
    {
        std::stringstream ids(Tool("xdotool search --onlyvisible --pid " + std::to_string(pid)));
        int n = 0;
        for (std::string id; std::getline(ids, id);) {
            std::string geometry = Tool("xdotool getwindowgeometry --shell " + id);
            int x = ValueOf(geometry, "X="), y = ValueOf(geometry, "Y=");
            n += x >= 0 && x < 1024 && y >= 0 && y < 768;
        }
        return n;
    }

    // The rectangles (left, top, right, bottom, without frames) of the shown windows a
    // search of xdotool finds ("--pid 123", "--name 提示信息").
    std::vector<std::array<int, 4>> WindowRects(const std::string& search)
    {
        std::stringstream ids(Tool("xdotool search --onlyvisible " + search));
        std::vector<std::array<int, 4>> rects;
        for (std::string id; std::getline(ids, id);) {
            std::string g = Tool("xdotool getwindowgeometry --shell " + id);
            int x = ValueOf(g, "X="), y = ValueOf(g, "Y=");
            rects.push_back({x, y, x + ValueOf(g, "WIDTH="), y + ValueOf(g, "HEIGHT=")});
        }
        return rects;
    }

    // Stops the window manager, or lets it go on: what programs ask of it meanwhile waits
    // and is handled late, all at once, as by a window manager on a machine under load.
    void PauseWindowManager(bool paused)
    {
        Tool(std::string(paused ? "kill -STOP " : "kill -CONT ") + std::to_string(m_wm.Pid()));
        m_wmPaused = paused;
    }

    // A picture of the whole screen, for a person to look at.
    void SaveScreen(const std::string& png) { Tool("import -window root " + png); }

private:
    static std::string DisplayIn(const std::string& file)
    {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                return ":" + line;
        return "";
    }

    static int ValueOf(const std::string& shell, const std::string& key)
    {
        size_t at = shell.find(key);
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size());
    }

    // Runs a tool of the desktop; its output.
    std::string Tool(const std::string& command)
    {
        const std::string out = m_dir + "tool.out";
        std::string line = "DISPLAY=" + m_display + " " + command + " > '" + out + "' 2>/dev/null";
        if (std::system(line.c_str()) != 0)
            return "";
        return Trimmed(harness::ReadFile(out));
    }

    std::string m_dir, m_display, m_typingWindow;
    bool m_wmPaused = false;
    // Declared so that the member's window goes first and the server last.
    platform::Process m_xvfb, m_wm, m_typing;
};

class DesktopFocusProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xmessage"})
            if (Which(tool).empty())
                GTEST_SKIP() << tool << " is missing: the desktop tests need the packages xvfb, openbox, xdotool and x11-utils";
        desktop.emplace(h.Root());
        std::string why;
        ASSERT_TRUE(desktop->Start(why)) << why;
    }
    void TearDown() override
    {
        h.KillAll();
        desktop.reset();
    }

    harness::Harness h;
    std::optional<Desktop> desktop;
};

TEST_F(DesktopFocusProcess, AWindowOpenedUnaskedLeavesTheKeyboardWhereItIs)
{
    struct Case {
        const char* what;
        const char* program;
        const char* way; // DESKTOP_UNASKED_WAY of the helper
        int windows;     // on the screen once it has opened
    };
    const Case cases[] = {
        {"the new-message notifier: parked, minimised, hidden, shown, restored, moved and made topmost", "PondreloLW", "",
         1},
        {"a window restored from its icon on a timer", "desktop_focus_helper", "restore", 1},
        {"a hidden window shown on a timer", "desktop_focus_helper", "show", 1},
        {"a hidden window shown maximised on a timer", "desktop_focus_helper", "maximize", 1},
        {"a window shown, made topmost and moved on a timer", "desktop_focus_helper", "topmost", 1},
        {"a box a datagram raises over the program's window", "desktop_focus_helper", "box", 2},
        {"a file dialog opened on a timer", "desktop_focus_helper", "filedialog", 2},
    };
    const std::string machine = h.NewMachineAddress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string typing;
        ASSERT_TRUE(desktop->FocusTyping(typing));
        std::map<std::string, std::string> env = desktop->Env();
        // Started by another program, not by the member's press.
        env["VORNASIL_FOREGROUND"] = "0";
        env["DESKTOP_UNASKED_WAY"] = c.way;
        int pid = h.Start(c.program, machine, {}, env);
        ASSERT_NE(pid, 0);
        // The focus is read the whole time the window opens, and then for a while after,
        // as long as a window manager takes to give a window the keyboard.
        std::vector<std::string> moved;
        auto focusStays = [&] {
            std::string now = desktop->Focus();
            if (now != typing && moved.size() < 5)
                moved.push_back(now);
        };
        EXPECT_TRUE(harness::WaitFor(
            [&] {
                focusStays();
                return desktop->WindowsOnScreen(pid) >= c.windows;
            },
            testsupport::kProgramStartMs + 2000))
            << "the window did not open";
        PollUntil(
            [&] {
                focusStays();
                return false;
            },
            1500);
        if (!moved.empty())
            desktop->SaveScreen(h.Root() + std::string("focus-") + c.program + c.way + ".png");
        EXPECT_TRUE(moved.empty()) << "the keyboard went from the member's window " << typing << " to " << moved[0];
        h.Terminate(pid);
        EXPECT_TRUE(h.WaitExit(pid, Stretched(5000)).has_value());
    }
}

// A window manager handles a program's requests in its own time: one slow under load
// hears a whole turn's requests after the turn is over. A window minimised, hidden, shown
// and restored in one turn (as the new-message notifier shows itself) still ends on the
// screen, not on its icon.
TEST_F(DesktopFocusProcess, AWindowRestoredInTheTurnItWasMinimisedEndsOnTheScreen)
{
    const std::string go = h.Root() + "go";
    std::map<std::string, std::string> env = desktop->Env();
    env["VORNASIL_FOREGROUND"] = "0";
    env["DESKTOP_UNASKED_WAY"] = "oneturn";
    env["DESKTOP_UNASKED_GO"] = go;
    int pid = h.Start("desktop_focus_helper", h.NewMachineAddress(), {}, env);
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return desktop->WindowsOnScreen(pid) >= 1; },
                                 testsupport::kProgramStartMs + 2000));
    desktop->PauseWindowManager(true);
    std::ofstream(go).close();
    const bool turnDone = harness::WaitFor([&] { return fs::exists(go + ".done"); }, 5000);
    desktop->PauseWindowManager(false);
    ASSERT_TRUE(turnDone);
    EXPECT_TRUE(harness::WaitFor([&] { return desktop->WindowsOnScreen(pid) >= 1; }, 5000))
        << "the window did not come back";
    // Once there, it stays: nothing the window manager still had to handle takes it away.
    bool gone = false;
    PollUntil(
        [&] {
            gone = gone || desktop->WindowsOnScreen(pid) == 0;
            return gone;
        },
        1500);
    if (gone)
        desktop->SaveScreen(h.Root() + "oneturn.png");
    EXPECT_FALSE(gone) << "the window went to its icon";
}

// The notice is on top of every window; a box the member is answering when it comes stays
// clear of it, so that a click meant for the box's buttons never lands on the notice.
TEST_F(DesktopFocusProcess, TheNoticeKeepsClearOfABoxOpenOnTheScreen)
{
    const std::string machine = h.NewMachineAddress();
    std::map<std::string, std::string> env = desktop->Env();
    env["DESKTOP_UNASKED_WAY"] = "box";
    int boxOwner = h.Start("desktop_focus_helper", machine, {}, env);
    ASSERT_NE(boxOwner, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return desktop->WindowsOnScreen(boxOwner) >= 2; },
                                 testsupport::kProgramStartMs + 2000));
    std::vector<std::array<int, 4>> boxes = desktop->WindowRects("--name " + harness::Utf8("提示信息"));
    ASSERT_EQ(boxes.size(), 1u);
    env["VORNASIL_FOREGROUND"] = "0";
    env.erase("DESKTOP_UNASKED_WAY");
    int notice = h.Start("PondreloLW", machine, {}, env);
    ASSERT_NE(notice, 0);
    // Read once its one window is on the screen: a window on its way to the top is
    // hidden and shown anew for a moment.
    std::vector<std::array<int, 4>> shown;
    ASSERT_TRUE(harness::WaitFor(
        [&] {
            shown = desktop->WindowRects("--pid " + std::to_string(notice));
            return shown.size() == 1 && shown[0][0] >= 0 && shown[0][0] < 1024 && shown[0][1] >= 0
                && shown[0][1] < 768;
        },
        testsupport::kProgramStartMs + 2000));
    const std::array<int, 4>& n = shown[0];
    const std::array<int, 4>& b = boxes[0];
    const bool overlap = n[0] < b[2] && b[0] < n[2] && n[1] < b[3] && b[1] < n[3];
    if (overlap)
        desktop->SaveScreen(h.Root() + "notice-over-box.png");
    EXPECT_FALSE(overlap) << "notice at " << n[0] << "," << n[1] << " over the box at " << b[0] << "," << b[1];
}

} // namespace
