// Message boxes run a nested loop in which every window's timers keep ticking: the real
// box, answered from inside that loop, and the test desktop's scripted box.
#include <gtest/gtest.h>

#include <functional>

#include "afxdlg.h"
#include "ticking_dialog.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxres.h"
#include "testdesktop.h"
#include "testdrive.h"

namespace {

#define IDD_TICKER 9401

AFX_RESOURCE(platform::DialogResource{IDD_TICKER, WS_POPUP | WS_CAPTION, "计时", 0, 0, 80, 40, "宋体", 9, {}});

std::string U(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

// A ticking dialog on this file's template.
class CTicker : public CTickingDialog {
public:
    CTicker() : CTickingDialog(IDD_TICKER) {}
};

TEST(ModalLoopTest, RealBoxIsAnsweredFromInsideItsLoopWhileTimersTick)
{
    platform::EnsureApplication();
    CTicker ticker;
    ASSERT_TRUE(ticker.Create(IDD_TICKER));
    platform::MessageBoxView seen;
    bool wrongButtonRefused = false;
    ticker.onTick = [&](int tick) {
        if (tick == 5 && platform::GetOpenMessageBox(seen)) {
            wrongButtonRefused = !platform::AnswerOpenMessageBox("yes");
            platform::AnswerOpenMessageBox("cancel");
        }
    };
    ticker.SetTimer(1, 10);
    int answer = MessageBox(ticker.m_hWnd, "删除吗？", "提示信息", MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_GE(ticker.ticks, 5);
    EXPECT_EQ(seen.caption, U("提示信息"));
    EXPECT_EQ(seen.text, U("删除吗？"));
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_TRUE(wrongButtonRefused);
    platform::MessageBoxView none;
    EXPECT_FALSE(platform::GetOpenMessageBox(none));
    EXPECT_FALSE(platform::AnswerOpenMessageBox("ok"));
}

TEST(ModalLoopTest, TestDesktopRecordsTheBoxWhileTimersTickInItsScript)
{
    platform::TestDesktop desk;
    CTicker ticker;
    ASSERT_TRUE(ticker.Create(IDD_TICKER));
    ticker.SetTimer(1, 10);
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        // A script that waits as a member would: the program's timers run meanwhile.
        int start = ticker.ticks;
        EXPECT_TRUE(platform::RunUntil([&] { return ticker.ticks >= start + 3; }));
        return IDNO;
    };
    EXPECT_EQ(MessageBox(ticker.m_hWnd, "保存吗？", "提问", MB_YESNO), IDNO);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, U("提问"));
    EXPECT_EQ(desk.messageBoxes[0].text, U("保存吗？"));
    EXPECT_EQ(desk.messageBoxes[0].style, (UINT)MB_YESNO);
    EXPECT_EQ(desk.messageBoxes[0].answer, IDNO);
    EXPECT_GE(ticker.ticks, 3);
}

} // namespace
