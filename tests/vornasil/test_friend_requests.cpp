// Friend requests from the other programs of this machine and the page's "加为好友"
// commands, judged by the star rules of the cards the member looked at; and the card
// queries that start from the friends.
#include <gtest/gtest.h>

#include "chat_fixture.h"
#include "friend_page.h"
#include "page_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// A search-result record of 19 fields with the owner's star digit and the card body.
std::string Record(const std::string& psId, const std::string& star, const std::string& body = "内容",
                   const std::string& subject = "标题")
{
    const std::string fields[19] = {"公司", "72", "n", "张三", "http://x.invalid", subject, psId, "* 答疑", "50", body,
                                    "2024", "tel", "地址", "home.b", "学习000456", "答疑", "城", "餐饮100003", star};
    std::string text;
    for (const std::string& f : fields)
        text += f + "~@";
    return text;
}

// The page's result table holds these records; row i is selected as the member clicks it.
void ShowAndSelect(CPropPageSearch& page, const std::vector<std::string>& records, int row)
{
    std::string text = "00~@" + std::to_string(records.size()) + "~@";
    for (const std::string& r : records)
        text += r;
    page.OnSearchResults("PS_had_get_data__ok_", CString(text), 83, "127.0.0.1");
    page.LoadSelectedCard(row);
}

const FriendEntry* FriendWithId(const CPropPageSearch& page, const char* id)
{
    int i = page.Friends().Find(id);
    return i < 0 ? nullptr : &page.Friends().Entry(i);
}

class FriendRequestTest : public vtest::ChatHubTest {
protected:
    void SetUp() override
    {
        ChatHubTest::SetUp();
        server80.ignored.erase("save_my_friends_____");
        EditMember([&](OwnUserRecord& u) { u.starLevel = 4; });
    }
    // Sends a request from a program of this machine (or another machine) and returns
    // what came back to it.
    Texts Ask(vtest::PeerSocket& from, const std::string& request)
    {
        from.got.clear();
        Deliver(from, request);
        return from.Texts();
    }
    CPropPageSearch& Page() { return dlg->Page(); }
};

TEST_F(FriendRequestTest, AddFriendIsTakenFromThisMachineOnlyAndJudgedByTheOwnersStar)
{
    const std::string cards[] = {Record("000888-2", "3"), Record("000777-1", "5"), Record("000555-1", "3")};
    const std::string addZhao = "talk_add_friends____000888~@赵六~@home.b~@";

    // Nobody has looked at a card of 000888 yet.
    EXPECT_EQ(Ask(window, addZhao), Texts{"talk_add_fr_no_power"});

    ShowAndSelect(Page(), {cards[0], cards[1], cards[2]}, 0);
    // Another machine's request is dropped unanswered, whatever the rules say.
    EXPECT_EQ(Ask(stranger, addZhao), Texts{});
    EXPECT_EQ(FriendWithId(Page(), "000888"), nullptr);

    EXPECT_EQ(Ask(window, addZhao), Texts{"talk_add_friend_ok__"});
    const FriendEntry* zhao = FriendWithId(Page(), "000888");
    ASSERT_NE(zhao, nullptr);
    EXPECT_EQ(zhao->name, CString("赵六"));
    EXPECT_EQ(zhao->homeServer, CString("home.b"));
    EXPECT_EQ(zhao->kind, CString(""));
    EXPECT_EQ(zhao->marks, CString(""));
    EXPECT_EQ(Ask(window, addZhao), Texts{"talk_add_frie_ready_"});

    // An owner of five stars is above the member's four.
    Page().LoadSelectedCard(1);
    EXPECT_EQ(Ask(window, "talk_add_friends____000777~@孙八~@home.c~@"), Texts{"talk_add_fr_no_power"});
    EXPECT_EQ(FriendWithId(Page(), "000777"), nullptr);

    // A stranger who wrote before becomes a stored friend under his name.
    Page().Friends().Put(20, FriendEntry{"000555", "路人", "home.s", "man", 0, 0, "flash"});
    Page().LoadSelectedCard(2);
    server80.got.clear();
    EXPECT_EQ(Ask(window, "talk_add_friends____000555~@别名~@home.x~@"), Texts{"talk_add_friend_ok__"});
    EXPECT_EQ(Page().Friends().Entry(20).kind, CString("fri"));
    EXPECT_EQ(Page().Friends().Entry(20).name, CString("路人"));
    EXPECT_EQ(Page().Friends().Entry(20).marks, CString("flash"));
    // Saved at once, with the stranger now among the stored friends.
    const std::string saved = CString("]]000555]路人]home.s]fri]flash]]").str();
    EXPECT_TRUE(platform::RunUntil([&] {
        for (const vtest::Received& r : server80.got)
            if (r.text.rfind("save_my_friends_____", 0) == 0 && r.text.find(saved) != std::string::npos)
                return true;
        return false;
    }, 2000)) << [&] {
        std::string all;
        for (const vtest::Received& r : server80.got)
            all += vtest::Utf8(r.text.c_str()) + "\n";
        return all;
    }();
    EXPECT_EQ(Ask(window, "talk_add_friends____000555~@别名~@home.x~@"), Texts{"talk_add_frie_ready_"});

    // A field that would break the stored friend list is no request.
    EXPECT_EQ(Ask(window, "talk_add_friends____000888~@赵]六~@home.b~@"), Texts{});
}

TEST_F(FriendRequestTest, LeaveMessagePermissionFollowsTheRuleOfTheWholeCard)
{
    // A five-star owner who accepts messages from two-star members and up.
    ShowAndSelect(Page(), {Record("000999-12", "5", "只接受二星级会员留言")}, 0);
    struct Case {
        int ownStar;
        const char* psId;
        bool fromHere;
        Texts answer;
    } cases[] = {
        {4, "000999-12", true, {"plimb_new_record_ok_"}},
        {3, "000999-12", true, {"plimb_new_record_no_"}},
        // Card 1 of the same member was never looked at.
        {5, "000999-1", true, {"plimb_new_record_no_"}},
        {5, "000999-12", false, {}},
    };
    for (const Case& c : cases) {
        EditMember([&](OwnUserRecord& u) { u.starLevel = c.ownStar; });
        EXPECT_EQ(Ask(c.fromHere ? window : stranger, std::string("plimb_new_record____") + c.psId), c.answer)
            << c.ownStar << " " << c.psId << " " << c.fromHere;
    }
}

class FriendCommandTest : public vtest::PageInWindowTest {
protected:
    std::string StatusText()
    {
        CString s;
        Page().GetDlgItem(IDC_STATUS)->GetWindowText(s);
        return vtest::Utf8(s);
    }
    void Command(UINT id) { Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

TEST_F(FriendCommandTest, AddFriendCommandsTakeTheCardOwnerOrTheLastSenderBlock)
{
    EditMember([&](OwnUserRecord& u) { u.starLevel = 4; });
    ShowAndSelect(Page(),
                  {Record("000888-0", "3", "内容", "团队成员——我是赵六"),
                   Record("000777-0", "5", "内容", "团队成员——我是孙八"),
                   Record("a17", "3", "看(lw:000001]管理员]x]吧(lw:000666]钱七]home.c]", "留言"),
                   Record("a18", "5", "你好(lw:000444]周九]home.d]", "留言")},
                  0);
    Command(ID_MENU_ADD_FRIEND);
    const FriendEntry* zhao = FriendWithId(Page(), "000888");
    ASSERT_NE(zhao, nullptr);
    EXPECT_EQ(zhao->name, CString("赵六"));
    EXPECT_EQ(zhao->homeServer, CString("home.b"));
    EXPECT_EQ(zhao->kind, CString("学习000456"));
    EXPECT_EQ(zhao->marks, CString("好友"));

    // The sender named by the block his program appended, not the one typed in the text;
    // the check uses the message card he sent.
    Page().LoadSelectedCard(2);
    Command(ID_MENU_ADD_SENDER_AS_FRIEND);
    EXPECT_EQ(FriendWithId(Page(), "000001"), nullptr);
    const FriendEntry* qian = FriendWithId(Page(), "000666");
    ASSERT_NE(qian, nullptr);
    EXPECT_EQ(qian->name, CString("钱七"));
    EXPECT_EQ(qian->homeServer, CString("home.c"));
    EXPECT_EQ(qian->kind, CString("n"));
    EXPECT_EQ(qian->marks, CString("好友"));

    // Owners above the member's level: the box, and nobody added.
    for (int row : {1, 3}) {
        Page().LoadSelectedCard(row);
        desk.messageBoxes.clear();
        desk.QueueAnswer(IDOK);
        Command(row == 1 ? ID_MENU_ADD_FRIEND : ID_MENU_ADD_SENDER_AS_FRIEND);
        ASSERT_EQ(desk.messageBoxes.size(), 1u) << row;
        EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("加为好友失败：您的信誉星级太低，请升星级！"));
    }
    EXPECT_EQ(FriendWithId(Page(), "000777"), nullptr);
    EXPECT_EQ(FriendWithId(Page(), "000444"), nullptr);
}

TEST_F(FriendCommandTest, ALongOwnNameLeavesTheQuestionOnAndABlacklistedFriendAsHeIs)
{
    // A name of 18 bytes, which the profile allows: the own entry holds its first 16.
    EditMember([&](OwnUserRecord& u) { u.name = "欧阳长名字会员甲乙"; });
    const int own = Page().Friends().Find("000123");
    FriendEntry ownEntry = Page().Friends().Entry(own);
    ownEntry.name = "欧阳长名字会员甲";
    Page().Friends().Put(own, ownEntry);
    Page().Friends().Put(10, vtest::Friend("000888", "赵六#", 0, "朋友", "/22/好友"));
    Page().AddSelfAsFriend();
    EXPECT_TRUE(desk.messageBoxes.empty());

    // Adding the blacklisted friend again from his member card asks first; Cancel keeps
    // him on the blacklist.
    ShowAndSelect(Page(), {Record("000888-0", "3", "内容", "团队成员——我是赵六")}, 0);
    desk.QueueAnswer(IDCANCEL);
    Command(ID_MENU_ADD_FRIEND);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("好友已经存在，\r\n\r\n是否更新？"));
    EXPECT_EQ(Page().Friends().Entry(10).name, CString("赵六#"));
    EXPECT_EQ(Page().Friends().Entry(10).marks, CString("/22/好友"));
}

TEST_F(FriendCommandTest, FriendsCardsOfEachKindAndOneMembersCards)
{
    for (int i = 0; i < kFriendCount; i++)
        Page().Friends().Put(i, FriendEntry());
    Page().Friends().Put(0, FriendEntry{"100001", "甲", "", "", 0, 0, ""});
    Page().Friends().Put(3, FriendEntry{"200002", "乙", "", "", 0, 0, ""});
    const std::string friends = "([psID] like '100001-%' or [psID] like '200002-%' ) and ";
    const std::string tail = "[tradeway] = '答疑' and [psattrib1] like '/%' and [psconfigure] not like '团队成员——我是%'";
    struct Case {
        UINT command;
        bool online;
        const char* piece;
    } cases[] = {
        {ID_MENU_FRIENDS_NAMECARDS, true, "([psstreet] = '个人名片100001' or [psstreet] = '企业100012') and "},
        {ID_MENU_FRIENDS_CONSULTING, false, "[psstreet] = '咨询100006' and "},
        {ID_MENU_FRIENDS_JOBS, false, "[psstreet] = '招聘100010' and "},
        {ID_MENU_FRIENDS_GAMES, false, "[psstreet] = '游戏456852' and "},
        {ID_MENU_FRIENDS_SALES, true, "[psstreet] = '二手市场100013' and "},
    };
    for (const Case& c : cases) {
        if (Page().IsOnlineOnly() != c.online)
            Page().OnButtonOnlineOnly();
        Page().SetStatusText("");
        server83.got.clear();
        // Chosen from the friends' button's own menu, as the member does.
        menus.QueueChoice(c.command);
        Page().OnButtonRightClick(Page().ButtonOf(IDC_VIEW_FRIENDS));
        ASSERT_TRUE(platform::RunUntil([&] { return !Queries().empty(); }, 2000)) << c.command;
        std::string where = std::string(c.online ? "[online] = '是' and " : "") + friends + c.piece + tail;
        EXPECT_EQ(Queries().back(), vtest::Utf8(("PS_get_data_Tel_Ip__000123~@0~@18~@" + where + "~@taxis~@").c_str()))
            << c.command;
        EXPECT_EQ(StatusText(), vtest::Utf8("正在查找..."));
    }

    // One member's cards and his member card: no online scope, the status line stays.
    if (!Page().IsOnlineOnly())
        Page().OnButtonOnlineOnly();
    Page().SetStatusText("旧");
    Page().Friends().SelectMember("000777");
    server83.got.clear();
    Command(ID_MENU_USER_CARDS);
    Command(ID_MENU_USER_MEMBER_CARD);
    ASSERT_TRUE(platform::RunUntil([&] { return Queries().size() >= 2; }, 2000));
    EXPECT_EQ(Queries(), (Texts{"PS_get_data_Tel_Ip__000123~@0~@18~@[psID] <> '000777-0'  and [psID] <> '000777-17' and "
                                "[psattrib1] like '/%' and [psID] like '000777-%' ~@taxis~@",
                                "PS_get_data_Tel_Ip__000123~@0~@18~@[psID] = '000777-0' and [psattrib1] like '/%'~@taxis~@"}));
    EXPECT_EQ(StatusText(), vtest::Utf8("旧"));
}

} // namespace
