// Message boxes as the member sees them (the toolkit's buttons in Chinese, the caption as
// the title bar, owned or not), and the test desktop's member mode, where a scripted box
// or menu stays open with the loop running and one nothing answered is reported.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "afxdlg.h"
#include "afxloop.h"
#include "afxmenu.h"
#include "afxmsgbox.h"
#include "afxres.h"
#include "testdesktop.h"
#include "testdrive.h"
#include "ticking_dialog.h"

namespace {

#define IDD_BOX_OWNER 9441

AFX_RESOURCE(platform::DialogResource{IDD_BOX_OWNER, WS_POPUP | WS_CAPTION, "主窗口", 0, 0, 120, 60, "宋体", 9, {}});

std::string U(const char* gbk)
{
    return AfxGbkToUtf8(std::string(gbk));
}

class COwner : public CTickingDialog {
public:
    COwner() : CTickingDialog(IDD_BOX_OWNER) {}
};

TEST(MessageBoxTest, ButtonsSpeakChineseAndTheCaptionIsTheTitleOwnedOrNot)
{
    platform::EnsureApplication();
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_BOX_OWNER));
    struct Case {
        UINT type;
        bool owned;
        std::vector<const char*> texts;
        const char* answer;
        int want;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, false, {"确定"}, "ok", IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, true, {"确定", "取消"}, "cancel", IDCANCEL},
        {MB_YESNO, true, {"是(Y)", "否(N)"}, "no", IDNO},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, false, {"是(Y)", "否(N)", "取消"}, "yes", IDYES},
    };
    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path picture = std::filesystem::path(env ? env : "test-output") / "message_box.png";
    std::filesystem::create_directories(picture.parent_path());
    std::filesystem::remove(picture);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        platform::MessageBoxView seen;
        bool saved = false;
        // From the box's own loop, as the member answers it.
        platform::PostCall([&] {
            platform::GetOpenMessageBox(seen);
            if (c.owned && (c.type & MB_TYPEMASK) == MB_OKCANCEL)
                saved = platform::SaveOpenMessageBoxImage(picture.string());
            platform::AnswerOpenMessageBox(c.answer);
        });
        EXPECT_EQ(MessageBox(c.owned ? owner.m_hWnd : nullptr, "确定删除这条记录吗？", "提示信息", c.type), c.want);
        std::vector<std::string> texts;
        for (const char* t : c.texts)
            texts.push_back(U(t));
        EXPECT_EQ(seen.buttonTexts, texts);
        EXPECT_EQ(seen.title, U("提示信息"));
        EXPECT_EQ(seen.caption, U("提示信息"));
        if (c.owned && (c.type & MB_TYPEMASK) == MB_OKCANCEL) {
            EXPECT_TRUE(saved);
            RecordProperty("screenshot", std::filesystem::absolute(picture).string());
        }
    }
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

// A short text makes a narrow box; the box still shows its whole caption, as a window
// manager draws it (in a sans face of its own, wider than the dialog's for Latin letters),
// beside the title bar's icon and its iconify, maximise and close buttons.
TEST(MessageBoxTest, AShortBoxIsWideEnoughForItsCaption)
{
    platform::EnsureApplication();
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_BOX_OWNER));
    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path picture = std::filesystem::path(env ? env : "test-output") / "short_message_box.png";
    std::filesystem::create_directories(picture.parent_path());
    struct Case {
        const char* text;
        const char* caption;
    } cases[] = {
        {"好友已存在！", "与 高级管理员 的对话"}, {"传送完成！", "与 高级管理员 的对话"}, {"传送完成！", "提示信息"},
        {"传送完成！", "Kavrinot"}, {"传送完成！", "Plimb"}, {"套接字创建失败", "socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U(c.caption));
        platform::MessageBoxView seen;
        platform::PostCall([&] {
            platform::GetOpenMessageBox(seen);
            platform::SaveOpenMessageBoxImage(picture.string());
            platform::AnswerOpenMessageBox("ok");
        });
        MessageBox(owner.m_hWnd, c.text, c.caption, MB_OK | MB_ICONINFORMATION);
        // Latin letters are measured wider than the dialog font's half-width ones.
        bool latin = true;
        for (const char* p = c.caption; *p; ++p)
            latin = latin && (unsigned char)*p < 0x80;
        if (latin) {
            EXPECT_GT(seen.titleTextWidth, (int)std::strlen(c.caption) * 6);
        }
        // An icon and three buttons of at least 16 pixels each, with their margins.
        EXPECT_GE(seen.width, seen.titleTextWidth + 100);
    }
    RecordProperty("screenshot", std::filesystem::absolute(picture).string());
}

TEST(MessageBoxTest, MemberDesktopKeepsScriptedBoxesOpenAndReportsUnscriptedOnes)
{
    platform::TestDesktop outer;
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_BOX_OWNER));
    owner.SetTimer(1, 10);
    {
        platform::TestDesktop desk(true, 150);
        ASSERT_EQ(platform::TestDesktop::Active(), &desk);
        std::vector<std::string> reported;
        desk.onUnexpected = [&](const std::string& what) { reported.push_back(what); };

        // The queued answer comes after the program's timers ran inside the box.
        desk.QueueAnswer(IDNO);
        int before = owner.ticks;
        EXPECT_EQ(MessageBox(owner.m_hWnd, "保存吗？", "提问", MB_YESNO), IDNO);
        EXPECT_GE(owner.ticks - before, 2);
        EXPECT_TRUE(reported.empty());

        // Answered from inside its loop: that answer, and nothing is unexpected.
        platform::PostCall([] { platform::AnswerOpenMessageBox("cancel"); });
        EXPECT_EQ(MessageBox(owner.m_hWnd, "删除吗？", "提问", MB_OKCANCEL), IDCANCEL);
        EXPECT_TRUE(reported.empty());

        // Nothing answers it: reported, and it takes its first button.
        EXPECT_EQ(MessageBox(owner.m_hWnd, "意外", "提示", MB_OKCANCEL), IDOK);
        EXPECT_EQ(reported, std::vector<std::string>{"message box " + U("提示") + ": " + U("意外")});
        ASSERT_EQ(desk.messageBoxes.size(), 3u);
        EXPECT_EQ(desk.messageBoxes[1].answer, IDCANCEL);
        EXPECT_TRUE(outer.messageBoxes.empty());
    }
    EXPECT_EQ(platform::TestDesktop::Active(), &outer);
}

TEST(MessageBoxTest, MenuScriptsNestAndAnUnchosenMenuIsReportedOnAMemberDesktop)
{
    platform::TestDesktop desk(true, 50);
    std::vector<std::string> reported;
    desk.onUnexpected = [&](const std::string& what) { reported.push_back(what); };
    COwner owner;
    ASSERT_TRUE(owner.Create(IDD_BOX_OWNER));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 501, "打开");
    menu.AppendMenu(MF_STRING, 502, "关闭");
    auto track = [&] { return (UINT)menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner); };

    platform::PopupMenuScript outer;
    outer.QueueChoice(502);
    {
        platform::PopupMenuScript inner;
        inner.QueueChoice(501);
        inner.QueueDismiss();
        EXPECT_EQ(track(), 501u);
        EXPECT_EQ(track(), 0u);
        EXPECT_TRUE(reported.empty());
        // The inner script has no choice left.
        EXPECT_EQ(track(), 0u);
        EXPECT_EQ(reported, std::vector<std::string>{"pop-up menu: " + U("打开") + " | " + U("关闭")});
        EXPECT_EQ(inner.shown.size(), 3u);
    }
    EXPECT_EQ(track(), 502u);
    EXPECT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(reported.size(), 1u);
}

} // namespace
