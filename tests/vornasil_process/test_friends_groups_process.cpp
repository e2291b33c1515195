// Friends and groups between two members, each on a machine with his own program folder,
// through the stand-in: A adds B from B's member card and sees him online in his friend
// list; A applies for the publish right of B's private group, B approves the application
// card he finds among his messages, and A collects the approval and has the group as a
// publisher; after a restart A's friend list and group buttons are as he left them.
// A member who empties his group list, and signs in once where the sign-in gets his
// lists without the administrator, finds his friends whole at the next sign-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int IDC_GROUP_COMBO = 1044;
constexpr int IDC_FRIEND_LIST = 1286;
constexpr int IDC_CAT_NAMECARDS = 1318;
constexpr int IDC_VIEW_MESSAGES = 1329;
constexpr int kGroupButtons[] = {1291, 1293, 1294, 1296, 1297, 1298, 1299};
constexpr int ID_MENU_ADD_FRIEND = 32832;
constexpr int ID_MENU_SHOW_ONLINE_FRIENDS = 32833;
constexpr int ID_MENU_APPLY_PRIVATE_PUBLISHER = 32857;
constexpr int ID_MENU_APPROVE_APPLICATION = 32852;
constexpr int ID_MENU_COLLECT_APPROVED = 32855;
// A group button's menu: "信息发布" for a publisher, "申请发布权限" for a reader.
constexpr int ID_MENU_PUBLISH_QUICK = 32863;
constexpr int ID_MENU_APPLY_GROUP_PUBLISHER = 32872;
constexpr int ID_MENU_DELETE_GROUP = 32864;

// The administrators' entries every friend list carries; A's holds no B yet.
const char kMembers[] =
    "[100001]\n"
    "password=mingzhang8\n"
    "name=张明\n"
    "balance=500\n"
    "attributes=0000000010pppp050000000000000101e03111400000000000\n"
    "field4=0\n"
    "tempgroup=n\n"
    "groups=]]老乡会1000012]]\n"
    "friends=]]000002]管理员]server.vornasil.invalid]朋友]]]200302]高级管理员]server.vornasil.invalid]朋友]]]\n"
    "\n"
    "[100002]\n"
    "password=lihua2004\n"
    "name=李华\n"
    "balance=120\n"
    "attributes=0000000000ffff050000000000000101e03111300000000000\n"
    "field4=0\n"
    "tempgroup=n\n"
    "groups=]]摄影天地1000022]]\n"
    "friends=]]000002]管理员]server.vornasil.invalid]朋友]]]200302]高级管理员]server.vornasil.invalid]朋友]]]\n";

// B's private group card, among the cards of all groups.
const char kGroupCard[] =
    "100002-8]]/Viz000002/]]答疑]]Viz000002]]Viz000002]]摄影天地]]]]]]华光摄影工作室]]2004-12-31]]李华]]"
    "http://www.example.com/100002]]华光摄影工作室]]面议]](群组k:摄影天地100002--)周末外拍与作品交流。]]"
    "2004-03-14 17:10:00]]0571-800029]]城东路79号]]server.vornasil.invalid]]杭州]]12]]3";

class FriendsGroupsProcess : public MemberPairTest {
protected:
    void SetUp() override
    {
        PrepareMachines();
        h.WriteMembers(kMembers);
        // The two members' member cards, then B's group card: A's lists hold nothing else.
        std::string cards = SampleCards({std::string(kA) + "-0]]", std::string(kB) + "-0]]"});
        ASSERT_NE(cards.find(std::string(kB) + "-0]]"), std::string::npos) << "the sample store lost B's member card";
        h.WriteCards(cards + kGroupCard + "\n");
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        pidA = StartMember(a, true);
        pidB = StartMember(b, false);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
    }

    // The texts of the friend list's rows, top to bottom.
    std::vector<std::string> Friends(int pid)
    {
        std::vector<std::string> names;
        const Value list = PageControl(pid, IDC_FRIEND_LIST);
        for (const Value& row : list["rows"].elements())
            names.push_back(row.at(0).AsString());
        return names;
    }
    static bool Holds(const std::vector<std::string>& names, const char* gbk)
    {
        for (const std::string& n : names)
            if (n == Utf8(gbk))
                return true;
        return false;
    }
    static std::string Joined(const std::vector<std::string>& names)
    {
        std::string text;
        for (const std::string& n : names)
            text += "[" + n + "]";
        return text;
    }

    // The group button captioned with the name (UTF-8); 0 when none is.
    int GroupButton(int pid, const char* gbk)
    {
        Value dump = Dump(pid);
        for (int id : kGroupButtons)
            if (ControlOf(dump, id, kPage)["text"].AsString() == Utf8(gbk))
                return id;
        return 0;
    }
    // A's group 摄影天地 is on a button, and its menu is the publisher's.
    void ExpectPublisherOfGroup(int pid)
    {
        int button = 0;
        ASSERT_TRUE(harness::WaitFor([&] { return (button = GroupButton(pid, "摄影天地")) != 0; }, 10000))
            << "no group button " << Utf8("摄影天地");
        PageClick(pid, button, "rclick");
        Value menu = WaitMenu(pid);
        EXPECT_TRUE(Offers(menu, ID_MENU_PUBLISH_QUICK) && !Offers(menu, ID_MENU_APPLY_GROUP_PUBLISHER))
            << "not the publisher's menu: " << menu.Dump();
        CloseMenu(pid);
    }
};

TEST_F(FriendsGroupsProcess, AFriendAndAnApprovedGroupSurviveARestart)
{
    // A lists the 个人名片 cards, closes the button's menu and adds B from his member card.
    ASSERT_FALSE(Holds(Friends(pidA), "李华")) << Joined(Friends(pidA));
    PageClick(pidA, IDC_CAT_NAMECARDS);
    ASSERT_TRUE(WaitMenu(pidA).IsArray()) << "the category button opened no menu";
    CloseMenu(pidA);
    OnCard(pidA, kPsIdColumn, std::string(kB) + "-0", ID_MENU_ADD_FRIEND);
    ASSERT_TRUE(harness::WaitFor([&] { return Holds(Friends(pidA), "李华"); })) << Joined(Friends(pidA));

    // Among the friends online B is listed, the administrators (never signed in) are not.
    std::vector<std::string> friends = Friends(pidA);
    int rowB = 0;
    while (rowB < (int)friends.size() && friends[(size_t)rowB] != Utf8("李华"))
        rowB++;
    SelectRow(pidA, IDC_FRIEND_LIST, rowB, "rclick");
    Choose(pidA, ID_MENU_SHOW_ONLINE_FRIENDS);
    EXPECT_TRUE(harness::WaitFor([&] {
        friends = Friends(pidA);
        return Holds(friends, "李华") && !Holds(friends, "管理员");
    })) << Joined(friends);

    // A lists the cards of all groups and applies for the publish right of B's group.
    int all = 0;
    const Value selector = PageControl(pidA, IDC_GROUP_COMBO);
    for (const Value& item : selector["items"].elements()) {
        if (item.AsString() == Utf8("--全部--"))
            break;
        all++;
    }
    SelectRow(pidA, IDC_GROUP_COMBO, all, "click");
    const size_t published = h.ServerCount("psm_data_publish_all", a);
    OnCard(pidA, kPsIdColumn, std::string(kB) + "-8", ID_MENU_APPLY_PRIVATE_PUBLISHER);
    // Published in its two steps: the card waits for B.
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("psm_data_publish_all", a) >= published + 2; }))
        << "A's application was not published";

    // B finds the application among his messages and approves it; it leaves his list.
    PageClick(pidB, IDC_VIEW_MESSAGES);
    const std::string application = Utf8("申请发布会员：摄影天地100002");
    OnCard(pidB, kSubjectColumn, application, ID_MENU_APPROVE_APPLICATION);
    std::string shown;
    EXPECT_TRUE(harness::WaitFor([&] { return FindCard(pidB, kSubjectColumn, application, shown) < 0; }, 15000))
        << "the application is still listed:\n" << shown;

    // A finds the approval among his messages and collects the group as a publisher.
    PageClick(pidA, IDC_VIEW_MESSAGES);
    OnCard(pidA, kSubjectColumn, Utf8("组长应答----恭喜"), ID_MENU_COLLECT_APPROVED);
    ExpectPublisherOfGroup(pidA);
    EXPECT_TRUE(Dump(pidA)["msgbox"].IsNull()) << Dump(pidA)["msgbox"].Dump();

    // After a restart the server's copy gives A his friend and his group back.
    h.Terminate(pidA);
    ASSERT_TRUE(h.WaitExit(pidA, 15000));
    pidA = StartMember(a, true);
    ASSERT_NE(pidA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Holds(Friends(pidA), "李华"); })) << Joined(Friends(pidA));
    ExpectPublisherOfGroup(pidA);
}

// A may delete the group he leads; his friends hold B.
const char kMembersWithFriend[] =
    "[100001]\n"
    "password=mingzhang8\n"
    "name=张明\n"
    "balance=500\n"
    "attributes=0000000210pppp050000000000000101e03111400000000000\n"
    "field4=0\n"
    "tempgroup=n\n"
    "groups=]]老乡会1000012]]\n"
    "friends=]]000002]管理员]server.vornasil.invalid]朋友]]]200302]高级管理员]server.vornasil.invalid]朋友]]]"
    "100002]李华]server.vornasil.invalid]朋友]好友]]\n"
    "\n"
    "[100002]\n"
    "password=lihua2004\n"
    "name=李华\n"
    "balance=120\n"
    "attributes=0000000000ffff050000000000000101e03111300000000000\n"
    "field4=0\n"
    "tempgroup=n\n"
    "groups=]]摄影天地1000022]]\n"
    "friends=]]000002]管理员]server.vornasil.invalid]朋友]]]\n";

// A alone, on his machine and on a second one whose sign-in service leaves the
// administrator out of his lists.
class ListsKeptProcess : public FriendsGroupsProcess {
protected:
    void SetUp() override
    {
        PrepareMachines();
        c = h.NewMachineAddress();
        h.GiveOwnFolder(c);
        h.PrepareMemberMachine(c, kA);
        h.WriteMembers(kMembersWithFriend);
        h.WriteCards(SampleCards({std::string(kA) + "-0]]", std::string(kB) + "-0]]"}));
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB, c + "=" + kA + ":no-admin"}));
    }
    void Stop(int pid)
    {
        h.Terminate(pid);
        ASSERT_TRUE(h.WaitExit(pid, 15000));
    }
    std::string c;
};

TEST_F(ListsKeptProcess, ASignInWithoutTheAdministratorAndAnEmptiedGroupListLoseNoFriend)
{
    // On the other machine the sign-in gets no administrator: A is told that nothing of
    // this sign-in is kept, and the built-in lists never reach the server.
    const int pidC = h.Start("Vornasil", c);
    ASSERT_NE(pidC, 0);
    EXPECT_TRUE(h.AnswerBox("Vornasil", pidC,
                            Utf8("提示：好友名单和群组列表读取出错！\r\n\r\n本次登录对好友名单和群组的更改不会保存。"),
                            "ok", 15000));
    EXPECT_TRUE(h.AnswerBox(
        "Vornasil", pidC,
        Utf8("\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n"), "ok", 15000));
    EXPECT_EQ(h.ServerCount("save_my_friends_____", c), 0u);
    Stop(pidC);

    // On his own machine A has his friend and his group, and deletes the group: the saved
    // lists begin with an empty group list.
    pidA = StartMember(a, true);
    ASSERT_NE(pidA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Holds(Friends(pidA), "李华"); })) << Joined(Friends(pidA));
    int button = GroupButton(pidA, "老乡会");
    ASSERT_NE(button, 0);
    PageClick(pidA, button, "rclick");
    Choose(pidA, ID_MENU_DELETE_GROUP);
    ASSERT_TRUE(h.AnswerBox("Vornasil", pidA, Utf8("提示：真的确定要删除[老乡会]群组？"), "ok"));
    std::string emptied = kA;
    emptied += "~@]]]]]000002]";
    ASSERT_TRUE(harness::WaitFor([&] {
        for (const std::string& p : h.ServerPayloads("save_my_friends_____", a))
            if (p.rfind(emptied, 0) == 0)
                return true;
        return false;
    })) << "no save of the emptied group list";
    Stop(pidA);

    // At the next sign-in his lists load without a word: his friends, and no group.
    pidA = StartMember(a, true);
    ASSERT_NE(pidA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Holds(Friends(pidA), "李华") && Holds(Friends(pidA), "管理员"); }))
        << Joined(Friends(pidA));
    EXPECT_EQ(GroupButton(pidA, "老乡会"), 0);
    EXPECT_EQ(GroupButton(pidA, "PlImb群组"), 0);
    EXPECT_TRUE(Dump(pidA)["msgbox"].IsNull()) << Dump(pidA)["msgbox"].Dump();
}

} // namespace
