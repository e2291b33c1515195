// The friend table inside the signed-in main window: what is saved to the server, the
// window's compact width, and a picture of the friend list with its menu open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "FriendTable.h"
#include "page_fixture.h"
#include "testdrive.h"

namespace {

using vtest::MainWindowTest;

// A one-entry friend text of exactly n bytes, its kind padded.
std::string TextOfBytes(size_t n)
{
    std::string head = "]]000002]管理员]h]";
    std::string tail = "]]]";
    return head + std::string(n - head.size() - tail.size(), 'k') + tail;
}

class FriendWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        IgnorePageRequests();
        vtest::PrepareMember(Session());
        EditMember([&](OwnUserRecord& u) { u.ownIp = own.c_str(); });
    }
    CPropPageSearch& Page() { return dlg->Page(); }
    // The last friend list the server was asked to store, as UTF-8.
    std::string LastSave()
    {
        std::string last;
        for (const vtest::Received& r : server80.got)
            if (r.text.rfind("save_my_friends_____", 0) == 0)
                last = r.text;
        return AfxGbkToUtf8(last);
    }
};

struct SaveCase {
    const char* what;
    std::string text;
    const char* box; // the box at sign-in, or ""
};

class FriendSaveTest : public FriendWindowTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(FriendSaveTest, AListThatDidNotLoadWholeIsNeverSavedOverTheServersCopy)
{
    const SaveCase& c = GetParam();
    EditMember([&](OwnUserRecord& u) { u.friendListText = c.text.c_str(); });
    if (*c.box)
        desk.QueueAnswer(IDOK);
    OpenWindow();
    if (*c.box) {
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8(c.box) + vtest::Utf8("\r\n\r\n本次登录对好友名单的更改不会保存。"));
    }
    server80.got.clear();
    Page().AddOrUpdateFriend("000999", "陌生人", "h", "man", "flash");
    Page().AddOrUpdateFriend("000555", "新人", "h", "朋友", "好友");
    // The page saves as it opens, and that save may arrive after the clear: wait for the
    // last change's.
    ASSERT_TRUE(platform::PumpUntil(
        [&] {
            return server80.TextsWithCode("save_my_friends_____").size() >= 2
                   && (*c.box || LastSave().find(vtest::Utf8("000555]")) != std::string::npos);
        },
        2000));
    const std::string head = "save_my_friends_____000123~@" + vtest::Utf8("]]学习0004562]科技0007893]]");
    std::string saved = LastSave();
    if (*c.box) {
        EXPECT_EQ(saved, head + AfxGbkToUtf8(c.text));
    } else {
        EXPECT_EQ(saved.rfind(head + vtest::Utf8("]]000002]管理员]h]朋友]]]"), 0), 0u) << saved;
        EXPECT_NE(saved.find(vtest::Utf8("000555]新人]h]朋友]好友]]")), std::string::npos) << saved;
        EXPECT_EQ(saved.find("000999"), std::string::npos) << saved; // strangers stay in memory
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FriendSaveTest,
    ::testing::Values(SaveCase{"loaded", "]]000002]管理员]h]朋友]]]", ""},
                      SaveCase{"malformed", "]]000002]管理员]h]朋友]]]000003]李四]h]朋友]x", "好友名单']]'数据 error！"},
                      SaveCase{"too long", TextOfBytes(friendtable::kTextMaxBytes + 1), "好友太多5000 error！"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(FriendWindowTest, BuiltInListsOfTheSignInAreNeverSavedAndTheMemberIsTold)
{
    // The sign-in found no list of the member's it could use and put its own in place.
    EditMember([&](OwnUserRecord& u) {
        u.builtInLists = true;
        u.groupList = "]]PlImb群组2]]";
        u.friendListText = "]]000002]管理员]h]朋友]]]200302]高级管理员]h]朋友]]]";
    });
    desk.QueueAnswer(IDOK);
    dlg = NewWindow();
    ASSERT_TRUE(dlg->Create(CVornasilDlg::IDD, nullptr));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text,
              vtest::Utf8("提示：好友名单和群组列表读取出错！\r\n\r\n本次登录对好友名单和群组的更改不会保存。"));

    // Neither the page's opening save nor a change goes to the server: a datagram sent
    // after them arrives alone.
    Page().AddOrUpdateFriend("000555", "新人", "h", "朋友", "好友");
    ASSERT_NE(Page().Friends().Find("000555"), -1);
    Session().Link().SendToServer("after_the_changes___", 80);
    ASSERT_TRUE(platform::PumpUntil([&] { return !server80.TextsWithCode("after_the_changes___").empty(); }, 2000));
    EXPECT_TRUE(server80.TextsWithCode("save_my_friends_____").empty());
}

TEST_F(FriendWindowTest, ANameHoldingABannedWordIsSavedAndSoIsEveryLaterChange)
{
    // The lists are the member's own data: a name a peer chose cannot stop their saving.
    EditMember([&](OwnUserRecord& u) { u.friendListText = "]]000002]管理员]h]朋友]]]"; });
    OpenWindow();
    server80.got.clear();
    Page().AddOrUpdateFriend("000555", "反赌博网站", "h", "朋友", "好友");
    ASSERT_TRUE(platform::PumpUntil([&] { return LastSave().find(vtest::Utf8("000555]反赌博网站]")) != std::string::npos; },
                                    10000));
    Page().AddOrUpdateFriend("000556", "新人", "h", "朋友", "好友");
    ASSERT_TRUE(platform::PumpUntil([&] { return LastSave().find(vtest::Utf8("000556]新人]")) != std::string::npos; },
                                    10000));
    EXPECT_NE(LastSave().find(vtest::Utf8("000555]反赌博网站]")), std::string::npos);
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(FriendWindowTest, TheWindowTakesTheCompactOrTheFullWidth)
{
    OpenWindow();
    dlg->SetCompactWidth(1, 40, 30);
    CRect r;
    dlg->GetWindowRect(r);
    EXPECT_EQ(r.Width(), 118);
    EXPECT_EQ(r.Height(), 515);
    dlg->SetCompactWidth(0, 20, 30);
    dlg->GetWindowRect(r);
    EXPECT_EQ(r.Width(), 631);
    EXPECT_EQ(r.Height(), 515);
}

TEST_F(FriendWindowTest, PictureOfTheFriendListWithItsMenuIsKept)
{
    EditMember([&](OwnUserRecord& u) {
        u.friendListText = "]]000002]管理员]h]朋友]]]000003]李四]h]同事]好友]]000004]张三]h]朋友]]]"
                           "000005]赵六]h]朋友]]]000006]钱七]h]朋友]]]";
    });
    OpenWindow();
    Page().MarkUserOnline("000002", "1", 0);
    Page().MarkUserOnline("000005", "1", 0);
    const int unread = Page().Friends().Find("000003");
    FriendEntry entry = Page().Friends().Entry(unread);
    entry.blink = 1;
    Page().Friends().Put(unread, entry);
    Page().FillFriendList("3**", 0, 18);
    dlg->ShowWindow(SW_SHOW);
    // The window's tick places the page over its whole client area.
    ASSERT_TRUE(platform::RunUntil([&] {
        CRect page, client;
        Page().GetWindowRect(page);
        dlg->GetClientRect(client);
        return page.Width() == client.Width() && page.Height() == client.Height();
    }));
    ASSERT_GE(Page().FriendList().GetItemCount(), 6);

    const char* env = std::getenv("VORNASIL_TEST_OUTPUT");
    std::filesystem::path folder = env ? env : "test-output";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "friend_list_menu.png";
    std::filesystem::remove(file);

    // A desktop that shows menus as they are, so the picture holds the real one.
    platform::TestDesktop plain;
    bool saved = false;
    int waits = 0;
    std::function<void()> shoot = [&] {
        if (!platform::CurrentPopupMenu() || ++waits < 5) {
            platform::PostCall(shoot);
            return;
        }
        saved = platform::SaveWindowImageWithPopupMenu(dlg.get(), file.string());
        platform::DismissPopupMenu();
    };
    platform::PostCall(shoot);
    CRect list;
    Page().FriendList().GetWindowRect(list);
    Page().SetPopupPoint(list.left + 20, list.top + 110); // below the last row
    Page().Friends().SetClickedImage(1);
    Page().ShowFriendMenu();

    ASSERT_TRUE(saved);
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    RecordProperty("screenshot", std::filesystem::absolute(file).string());
}

} // namespace
