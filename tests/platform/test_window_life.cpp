// Windows that go while a nested loop runs on them: the owner of an open message box,
// and a modal dialog destroyed instead of ended, or deleted.
#include <gtest/gtest.h>

#include <functional>

#include "afxdlg.h"
#include "ticking_dialog.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxres.h"
#include "testdrive.h"

namespace {

#define IDD_LIFE 9411

AFX_RESOURCE(platform::DialogResource{IDD_LIFE, WS_POPUP | WS_CAPTION, "存活", 0, 0, 80, 40, "宋体", 9, {}});

// A ticking dialog on this file's template.
class CLife : public CTickingDialog {
public:
    CLife() : CTickingDialog(IDD_LIFE) {}
};

TEST(WindowLifeTest, BoxWhoseOwnerIsDestroyedEndsWithoutHarm)
{
    platform::EnsureApplication();
    CLife owner, other;
    ASSERT_TRUE(owner.Create(IDD_LIFE));
    ASSERT_TRUE(other.Create(IDD_LIFE));
    platform::MessageBoxView seen;
    other.onTick = [&](int tick) {
        if (tick == 3 && platform::GetOpenMessageBox(seen))
            owner.DestroyWindow();
        if (tick == 200)
            platform::AnswerOpenMessageBox("ok"); // still open: end it so the test ends
    };
    other.SetTimer(1, 10);
    MessageBox(owner.m_hWnd, "还在吗？", "提示信息", MB_OKCANCEL);
    EXPECT_LT(other.ticks, 200);
    EXPECT_EQ(owner.m_hWnd, nullptr);
    platform::MessageBoxView none;
    EXPECT_FALSE(platform::GetOpenMessageBox(none));
    platform::PumpEvents(20);
}

TEST(WindowLifeTest, ModalDialogDestroyedInsteadOfEndedLeavesItsRun)
{
    platform::EnsureApplication();
    CLife dlg;
    CLife guard;
    ASSERT_TRUE(guard.Create(IDD_LIFE));
    dlg.onTick = [&](int tick) {
        if (tick == 2)
            dlg.DestroyWindow();
    };
    guard.onTick = [&](int tick) {
        if (tick == 100)
            dlg.EndDialog(IDOK); // the run did not end by itself
    };
    platform::PostCall([&] { dlg.SetTimer(1, 10); });
    guard.SetTimer(1, 10);
    dlg.DoModal();
    EXPECT_LT(guard.ticks, 100);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(WindowLifeTest, ModalDialogDeletedDuringItsRunIsNotTouchedAfterIt)
{
    platform::EnsureApplication();
    auto* dlg = new CLife;
    CLife guard;
    ASSERT_TRUE(guard.Create(IDD_LIFE));
    guard.onTick = [&](int tick) {
        if (tick == 3 && dlg) {
            delete dlg;
            dlg = nullptr;
        }
    };
    guard.SetTimer(1, 10);
    // The sanitizer build reports any write to the deleted dialog after its run.
    EXPECT_EQ(dlg->DoModal(), -1);
    EXPECT_EQ(dlg, nullptr);
}

} // namespace
