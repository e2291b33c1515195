// The exit: its two questions, the private files deleted and kept, and who is told.
#include <gtest/gtest.h>

#include "ChatTranscript.h"
#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

const std::vector<std::string> kPrivate = {"ps_data.ini",       "FileC1Con.ini",    "ip.ini",
                                           "osterbalk.ini",     "Selvonyra.ini",    "my_data.ini",
                                           "set_att.ini",       "000123_000777.txt", "000123_ab12.txt",
                                           "ps_data.ini.bad",   "ps_data.ini.bad2", "000123_unread.ini"};
const std::vector<std::string> kKept = {"hoskandel.ini", "readme.txt", "000999_000123.txt", "000123_notes_backup.txt",
                                        "000123_.txt", "talk.exe"};

class ExitTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        OpenWindow();
        // my_data.ini is the fixture's profile, which a window opened again reads.
        for (const std::string& name : kPrivate)
            if (!dir.Exists(name))
                dir.Write(name, "private");
        for (const std::string& name : kKept)
            dir.Write(name, "kept");
        dir.Write("ps_databak.ini", "old backup");
        dir.Write("setup.ini", std::string(100, 'S'));
        // Two chat windows registered, a third still starting.
        ASSERT_TRUE(chat0.Open(own, 0));
        ASSERT_TRUE(chat3.Open(own, 0));
        RegisterChats();
    }

    // Chat windows in slots 0 and 3 registered, one in slot 1 still starting.
    void RegisterChats()
    {
        CString a;
        UINT p0 = 0, p3 = 0;
        chat0.GetSockName(a, p0);
        chat3.GetSockName(a, p3);
        vtest::PutChat(Session(), 0, (int)p0, "000777");
        vtest::PutChat(Session(), 1, 0, "000888");
        vtest::PutChat(Session(), 3, (int)p3, "000999");
    }

    // Runs the exit with the answers to its boxes.
    void Exit(std::initializer_list<int> answers)
    {
        for (int a : answers)
            desk.QueueAnswer(a);
        dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    // What reached the server's two ports.
    void ExpectSignedOut(bool signedOut)
    {
        std::vector<std::string> expected;
        if (signedOut) {
            ASSERT_TRUE(server80.WaitFor(1));
            ASSERT_TRUE(server83.WaitFor(1));
            expected = {"login_out_Cancel____000123"};
        }
        platform::PumpEvents(100);
        EXPECT_EQ(server80.Texts(), expected);
        EXPECT_EQ(server83.Texts(), expected);
    }

    void ExpectChatWindowsTold()
    {
        ASSERT_TRUE(chat0.WaitFor(1));
        ASSERT_TRUE(chat3.WaitFor(1));
        EXPECT_EQ(chat0.Texts(), std::vector<std::string>{"short_main_Cancel___000123"});
        EXPECT_EQ(chat3.Texts(), std::vector<std::string>{"short_main_Cancel___000123"});
    }

    vtest::ServingPeer chat0, chat3;
};

TEST_F(ExitTest, TwoConfirmationsDeleteOnlyTheMembersPrivateFiles)
{
    Exit({IDOK, IDOK});
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("退出并删除私人信息（对话记录、发布信息等）？"));
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("确定删除？"));
    for (const auto& box : desk.messageBoxes) {
        EXPECT_EQ(box.caption, Utf8("提示信息"));
        EXPECT_EQ(box.style, (UINT)(MB_OKCANCEL | MB_ICONINFORMATION));
    }
    for (const std::string& name : kPrivate)
        EXPECT_FALSE(dir.Exists(name)) << name;
    for (const std::string& name : kKept)
        EXPECT_TRUE(dir.Exists(name)) << name;
    EXPECT_EQ(dir.Read("ps_databak.ini"), "");
    EXPECT_EQ(dir.Read("setup.ini"), std::string(60, 'S') + "0000000000" + std::string(30, 'S'));

    ExpectChatWindowsTold();
    ExpectSignedOut(true);
    EXPECT_EQ(Session().Link().Socket(), nullptr);
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(ExitTest, CancelAtEitherQuestionKeepsTheFilesAndStillExits)
{
    for (auto answers : {std::vector<int>{IDCANCEL}, std::vector<int>{IDOK, IDCANCEL}}) {
        SCOPED_TRACE(answers.size());
        TearDown();
        server80.got.clear();
        server83.got.clear();
        chat0.got.clear();
        chat3.got.clear();
        desk.messageBoxes.clear();
        OpenWindow();
        RegisterChats();
        for (int a : answers)
            desk.QueueAnswer(a);
        dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(desk.messageBoxes.size(), answers.size());
        for (const std::string& name : kPrivate)
            EXPECT_TRUE(dir.Exists(name)) << name;
        EXPECT_EQ(dir.Read("ps_databak.ini"), "old backup");
        EXPECT_EQ(dir.Read("setup.ini"), std::string(100, 'S'));
        ExpectChatWindowsTold();
        ExpectSignedOut(true);
    }
}

TEST_F(ExitTest, MissingSetupFileAbandonsTheExitAfterTheDeletion)
{
    std::filesystem::remove(dir.Path("setup.ini"));
    Exit({IDOK, IDOK, IDOK});
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_EQ(desk.messageBoxes[2].text, Utf8("setup.ini文件初始化文件无法读取！"));
    EXPECT_EQ(desk.messageBoxes[2].caption, Utf8("提示信息"));
    EXPECT_FALSE(dir.Exists("000123_000777.txt"));
    EXPECT_FALSE(dir.Exists("ip.ini"));
    EXPECT_EQ(dir.Read("ps_databak.ini"), "");
    EXPECT_FALSE(dir.Exists("setup.ini"));
    // The window stays open and signed in; the chat windows, told before the deletion so
    // that they let their transcripts go, are gone, but the server was not told.
    EXPECT_NE(Session().Link().Socket(), nullptr);
    EXPECT_EQ(dlg->LoginState(), 1);
    ExpectChatWindowsTold();
    platform::PumpEvents(150);
    EXPECT_TRUE(server80.got.empty());
}

TEST_F(ExitTest, ChatWindowsLetTheirTranscriptsGoFirstAndWhatStaysIsNamed)
{
    // The window in slot 0 holds its transcript until it is told that the member leaves;
    // the one in slot 3 never lets its transcript go. Rewrites cut off left temporaries.
    dir.Write("000123_000999.txt", "held");
    for (const char* name : {"000123_000777.txt.new", "my_data.ini.new", "ps_data.ini.new", "hoskandel.ini.new"})
        dir.Write(name, "cut off");
    CTranscriptFile window0, window3;
    ASSERT_TRUE(window0.Open(dir.Folder() + "000123_000777.txt"));
    ASSERT_TRUE(window3.Open(dir.Folder() + "000123_000999.txt"));
    // A stranger's message comes while the exit waits: it is neither kept nor acknowledged.
    chat0.onGot = [&] {
        window0.Close();
        server83.Send("jxx_data_out_all____4~@000123~@000555~@王五~@peer.host~@[1]你好", own, 80);
    };
    // The page's poll for leave words may fall due while the exit waits for the windows.
    server83.ignored.insert(kCodeIfHaveLeaveWord);
    Exit({IDOK, IDOK, IDOK});
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_EQ(desk.messageBoxes[2].text, Utf8("以下文件无法删除：\r\n000123_000999.txt"));
    EXPECT_EQ(desk.messageBoxes[2].caption, Utf8("提示信息"));
    for (const std::string& name : kPrivate)
        EXPECT_FALSE(dir.Exists(name)) << name;
    for (const char* name : {"000123_000777.txt.new", "my_data.ini.new", "ps_data.ini.new"})
        EXPECT_FALSE(dir.Exists(name)) << name;
    EXPECT_TRUE(dir.Exists("000123_000999.txt"));
    EXPECT_FALSE(dir.Exists("000123_000555.txt"));
    EXPECT_TRUE(dir.Exists("hoskandel.ini.new"));
    // The rest of the exit goes on, and each window was told once.
    EXPECT_EQ(dir.Read("setup.ini"), std::string(60, 'S') + "0000000000" + std::string(30, 'S'));
    ExpectChatWindowsTold();
    ExpectSignedOut(true);
    EXPECT_EQ(Session().Link().Socket(), nullptr);
}

TEST_F(ExitTest, SetupFileThatCannotBeRewrittenAbandonsTheExitWithTheSignInKept)
{
    // A full disk: the patched setup.ini cannot be written, so the sign-in stays remembered
    // and the exit does not pretend otherwise.
    platform::SetTestDiskRoom(0);
    Exit({IDOK, IDOK, IDOK});
    platform::SetTestDiskRoom(-1);
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_EQ(desk.messageBoxes[2].text, Utf8("setup.ini文件初始化文件无法读取！"));
    EXPECT_EQ(dir.Read("setup.ini"), std::string(100, 'S'));
    EXPECT_FALSE(dir.Exists("setup.ini.new"));
    EXPECT_NE(Session().Link().Socket(), nullptr);
    EXPECT_EQ(dlg->LoginState(), 1);
}

TEST_F(ExitTest, WithoutPromptOrAfterSignInElsewhere)
{
    dlg->ExitWithoutPrompt();
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_TRUE(dir.Exists("ip.ini"));
    ExpectChatWindowsTold();
    ExpectSignedOut(true);

    TearDown();
    server80.got.clear();
    server83.got.clear();
    chat0.got.clear();
    chat3.got.clear();
    OpenWindow();
    RegisterChats();
    // Online, then signed in elsewhere: the server's notice takes the window offline and
    // the exit follows its box without a question.
    server83.Send("Ipadd_Login_Chang_ok", own, 80);
    ASSERT_TRUE(platform::RunUntil([&] { return dlg->LoginState() == 2; }));
    desk.QueueAnswer(IDOK);
    server80.Send("stop_myIpadd_Chang__000123", own, 80);
    ASSERT_TRUE(platform::RunUntil([&] { return Session().Link().Socket() == nullptr; }));
    EXPECT_EQ(dlg->LoginState(), 0);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("同ID号用户从其它电脑登入，请退出系统！"));
    ExpectChatWindowsTold();
    ExpectSignedOut(false);
}

} // namespace
