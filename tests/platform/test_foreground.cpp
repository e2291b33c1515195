// Windows a program opens without the member's action: they come to the front but take
// the keyboard only by a desktop's foreground rule, so a notifier or a box a datagram
// raises never takes the text the member is typing into another program's window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxres.h"
#include "afxshell.h"
#include "proc_util.h"
#include "testdesktop.h"
#include "testpointer.h"

namespace {

#define IDD_UNASKED 9471

AFX_RESOURCE(platform::DialogResource{IDD_UNASKED, WS_POPUP | WS_CAPTION, "Plimb留言信息提示", 0, 0, 120, 60, "宋体",
                                      9, {}});

class ForegroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnsureApplication();
        const char* given = std::getenv("VORNASIL_FOREGROUND");
        had = given != nullptr;
        if (had)
            old = given;
    }
    void TearDown() override
    {
        if (had)
            setenv("VORNASIL_FOREGROUND", old.c_str(), 1);
        else
            unsetenv("VORNASIL_FOREGROUND");
        platform::RestartForegroundClock(false);
    }
    bool had = false;
    std::string old;
};

TEST_F(ForegroundTest, AWindowTakesTheKeyboardOnlyWhenTheProgramMayTakeIt)
{
    struct Case {
        const char* what;
        const char* starterGave; // VORNASIL_FOREGROUND, null for a program the member started
        bool justStarted;
        bool takes;
    };
    const Case cases[] = {
        {"started by a program in the background", "0", true, false},
        {"long running, its window opened on a timer", "1", false, false},
        {"started by a program the member was using", "1", true, true},
        {"started by the member", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.starterGave)
            setenv("VORNASIL_FOREGROUND", c.starterGave, 1);
        else
            unsetenv("VORNASIL_FOREGROUND");
        platform::RestartForegroundClock(c.justStarted);
        CDialog notice(IDD_UNASKED);
        ASSERT_TRUE(notice.Create(IDD_UNASKED, nullptr));
        notice.ShowWindow(SW_SHOW);
        EXPECT_TRUE(notice.IsWindowVisible());
        EXPECT_EQ(platform::ShownWithoutTakingKeyboard(&notice), !c.takes);
        notice.DestroyWindow();
        platform::PumpEvents(20);
    }
}

// A program started while the member's press has just reached this one may take the
// keyboard as it starts; one started on a timer or by a datagram may not, even while this
// program holds the active window (the member is typing into it) or is itself starting.
TEST_F(ForegroundTest, OnlyTheMembersActionLetsAStartedProgramTakeTheKeyboard)
{
    ptest::TempFolder dir;
    std::string program = dir / "Notice";
    std::string given = dir / "given";
    ptest::WriteFile(program, "#!/bin/sh\nprintf '%s' \"$VORNASIL_FOREGROUND\" > " + ptest::Quote(given + ".tmp") +
                                  " && mv " + ptest::Quote(given + ".tmp") + " " + ptest::Quote(given) + "\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    CDialog typing(IDD_UNASKED);
    ASSERT_TRUE(typing.Create(IDD_UNASKED, nullptr));
    typing.ShowWindow(SW_SHOW);
    typing.SetForegroundWindow();
    platform::PumpEvents(20);

    struct Case {
        const char* what;
        bool justStarted;
        bool memberJustActed;
        const char* passed;
    };
    const Case cases[] = {
        {"on a timer while the member types into this program", false, false, "0"},
        {"at this program's own start", true, false, "0"},
        {"by the member's click", false, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(given);
        platform::RestartForegroundClock(c.justStarted, c.memberJustActed);
        ASSERT_GT((INT_PTR)ShellExecute(nullptr, "open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL), 32);
        ASSERT_TRUE(ptest::WaitFor([&] { return std::filesystem::exists(given); }));
        EXPECT_EQ(ptest::ReadFile(given), c.passed);
    }
    typing.DestroyWindow();
}

} // namespace
