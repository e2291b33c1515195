// How a program ends: the application's message loop until WM_QUIT, which the main
// window's destruction posts and which leaves every nested loop; and, for a program run
// as a process, the end the desktop asks for with a signal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxmsgbox.h"
#include "afxprocess.h"
#include "afxres.h"
#include "afxshm.h"
#include "driveclient.h"
#include "json.h"
#include "proc_util.h"
#include "testdrive.h"
#include "ticking_dialog.h"

namespace {

#define IDD_END 9431

AFX_RESOURCE(platform::DialogResource{IDD_END, WS_POPUP | WS_CAPTION, "结束", 0, 0, 80, 40, "宋体", 9, {}});

class CEnd : public CTickingDialog {
public:
    CEnd() : CTickingDialog(IDD_END) {}
};

TEST(ProgramEndTest, RunEndsWhenTheModelessMainWindowIsDestroyed)
{
    platform::EnsureApplication();
    CWinApp app("结束");
    CEnd main, guard;
    ASSERT_TRUE(main.Create(IDD_END));
    ASSERT_TRUE(guard.Create(IDD_END));
    app.m_pMainWnd = &main;
    main.onTick = [&](int tick) {
        if (tick == 2)
            main.DestroyWindow();
    };
    guard.onTick = [&](int tick) {
        if (tick == 200)
            PostQuitMessage(99); // the run did not end by itself
    };
    main.SetTimer(1, 10);
    guard.SetTimer(1, 10);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_LT(guard.ticks, 200);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(ProgramEndTest, QuitLeavesTheBoxAndModalRunItArrivesInThenTheRunWithItsCode)
{
    platform::EnsureApplication();
    CWinApp app("结束");
    CEnd main, modal, watcher;
    ASSERT_TRUE(main.Create(IDD_END));
    ASSERT_TRUE(watcher.Create(IDD_END));
    app.m_pMainWnd = &main;
    INT_PTR modalResult = 0;
    int boxAnswer = 0, laterAnswer = 0;
    bool posted = false;
    modal.onTick = [&](int tick) {
        if (tick == 2)
            boxAnswer = MessageBox(modal.m_hWnd, "还在吗？", "提示信息", MB_YESNO);
    };
    watcher.onTick = [&](int tick) {
        platform::MessageBoxView box;
        if (!posted && platform::GetOpenMessageBox(box)) {
            posted = true;
            PostQuitMessage(5);
        } else if (tick == 300) {
            // The quit did not end them: end them so the test ends.
            platform::AnswerOpenMessageBox("yes");
            modal.EndDialog(IDOK);
            PostQuitMessage(99);
        }
    };
    platform::PostCall([&] {
        platform::PostCall([&] { modal.SetTimer(1, 10); });
        modalResult = modal.DoModal();
        // Started while the quit waits for the run: it ends at once.
        laterAnswer = MessageBox(main.m_hWnd, "之后", "提示信息", MB_OK);
    });
    watcher.SetTimer(1, 10);
    EXPECT_EQ(app.Run(), 5);
    EXPECT_EQ(boxAnswer, IDNO);
    EXPECT_EQ(modalResult, -1);
    EXPECT_EQ(laterAnswer, IDOK);
    EXPECT_EQ(modal.m_hWnd, nullptr);
    EXPECT_LT(watcher.ticks, 300);
}

// The fixture program, as the drive tests run it, holding a named block of a scope of its own.
TEST(ProgramEndTest, SigtermWhileAMessageBoxIsOpenEndsTheProgramThroughItsExit)
{
    namespace fs = std::filesystem;
    ptest::TempFolder dir;
    std::string drive = dir.Root();
    std::string scope = "end-" + ptest::UniqueSuffix();
    std::string program = std::string((const char*)AfxGetProgramFolder()) + "vornasil_fixture";
    platform::Process process;
    process.SetOutputFile(dir / "output.txt");
    ASSERT_TRUE(process.Start(program, {},
                              {{"QT_QPA_PLATFORM", "offscreen"},
                               {"VORNASIL_DRIVE", drive},
                               {"VORNASIL_SCOPE", scope},
                               {"VORNASIL_FIXTURE_BLOCK", "held"}}));
    std::string socket = platform::DriveClient::SocketPath(drive, "vornasil_fixture", process.Pid());
    platform::DriveClient client;
    ASSERT_TRUE(client.Connect(socket, testsupport::Stretched(10000)));
    platform::json::Value request;
    ASSERT_TRUE(platform::json::Value::Parse(R"({"cmd":"click","control":1001})", request));
    ASSERT_TRUE(client.Call(request)["ok"].AsBool());
    ASSERT_TRUE(platform::json::Value::Parse(R"({"cmd":"dump"})", request));
    ASSERT_TRUE(testsupport::WaitFor([&] { return client.Call(request)["msgbox"].IsObject(); }, 10000));
    client.Close();
    EXPECT_EQ(platform::NamedBlocksInScope(scope), std::vector<std::string>{"held"});

    process.Terminate();
    ASSERT_TRUE(process.Wait(testsupport::Stretched(5000)));
    EXPECT_EQ(process.ExitCode(), 0) << ptest::ReadFile(dir / "output.txt");
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_TRUE(platform::NamedBlocksInScope(scope).empty());
    platform::RemoveNamedBlocksInScope(scope);
}

} // namespace
