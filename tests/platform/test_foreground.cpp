// Windows a program opens without the member's action: they come to the front but take
// the keyboard only by a desktop's foreground rule, so a notifier or a box a datagram
// raises never takes the text the member is typing into another program's window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxres.h"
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

} // namespace
