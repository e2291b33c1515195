// Friends and groups between two members, each on a machine with his own program folder,
// through the stand-in: A adds B from B's member card and sees him online in his friend
// list; A applies for the publish right of B's private group, B approves the application
// card he finds among his messages, and A collects the approval and has the group as a
// publisher; after a restart A's friend list and group buttons are as he left them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "afxstr.h"

namespace {

using harness::ControlOf;
using harness::Request;
using harness::Utf8;
using platform::json::Value;

const char kA[] = "100001";
const char kB[] = "100002"; // leads 摄影天地; his member card names him 李华
constexpr int kPage = 103;
constexpr int IDC_CARD_LIST = 1001;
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
// Card list columns.
constexpr size_t kSubjectColumn = 1;
constexpr size_t kPsIdColumn = 8;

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

class FriendsGroupsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = h.NewMachineAddress();
        b = h.NewMachineAddress();
        for (const auto& [machine, id] : {std::pair{a, kA}, std::pair{b, kB}}) {
            h.GiveOwnFolder(machine);
            h.PrepareMemberMachine(machine, id);
        }
        h.WriteMembers(kMembers);
        // The sample store's comment and field lines and the two members' member cards,
        // then B's group card: A's lists hold nothing else.
        std::string cards;
        const std::string sample = harness::ReadFile(h.CardsFile());
        for (size_t at = 0, end; at < sample.size(); at = end + 1) {
            end = sample.find('\n', at);
            if (end == std::string::npos)
                end = sample.size();
            std::string line = sample.substr(at, end - at);
            if (line.rfind("#", 0) == 0 || line.rfind(std::string(kA) + "-0]]", 0) == 0
                || line.rfind(std::string(kB) + "-0]]", 0) == 0)
                cards += line + "\n";
        }
        ASSERT_NE(cards.find(std::string(kB) + "-0]]"), std::string::npos) << "the sample store lost B's member card";
        h.WriteCards(cards + kGroupCard + "\n");
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        pidA = StartMember(a);
        pidB = StartMember(b);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
    }

    // Starts the main client on a machine and waits until the server has confirmed its
    // announcement from both ports: from then on it is online and answers presence. The
    // start lists the member's own cards; A has published none and is told so.
    int StartMember(const std::string& machine)
    {
        const size_t announced = h.ServerCount("Ipadd_Login_Change__", machine);
        int pid = h.Start("Vornasil", machine);
        if (!pid
            || !harness::WaitFor([&] { return h.ServerCount("Ipadd_Login_Change__", machine) >= announced + 2; }, 15000))
            return 0;
        if (machine == a) {
            const char* noCards = "\r\n提示：你没有发布信息。\r\n\r\n      请点击服务项目如：咨询、招聘，发布信息。\r\n\r\n";
            ::testing::AssertionResult told = h.AnswerBox("Vornasil", pid, Utf8(noCards), "ok", 10000);
            EXPECT_TRUE(told);
            if (!told)
                return 0;
        }
        return pid;
    }

    Value Dump(int pid) { return h.Dump("Vornasil", pid); }
    Value PageControl(int pid, int id) { return ControlOf(Dump(pid), id, kPage); }

    void Drive(int pid, Value request)
    {
        Value r = h.Drive("Vornasil", pid, request);
        ASSERT_TRUE(r["ok"].AsBool()) << request.Dump() << " -> " << r.Dump() << "\nbox: " << Dump(pid)["msgbox"].Dump();
    }
    void PageClick(int pid, int id, const char* how = "click")
    {
        Drive(pid, Request({{"cmd", "click"}, {"control", id}, {"how", how}, {"window", kPage}}));
    }
    void SelectRow(int pid, int list, int row, const char* how)
    {
        Drive(pid, Request({{"cmd", "select"}, {"control", list}, {"row", row}, {"how", how}, {"window", kPage}}));
    }

    // The popup menu that opens, as a dump shows it (null when none opened).
    Value WaitMenu(int pid)
    {
        Value menu;
        harness::WaitFor([&] { return (menu = Dump(pid)["menu"]).IsArray(); });
        return menu;
    }
    static bool Offers(const Value& menu, int item)
    {
        for (const Value& i : menu.elements())
            if (i["id"].AsInt() == item)
                return true;
        return false;
    }
    // Chooses an item of the menu that opens.
    void Choose(int pid, int item)
    {
        Value menu = WaitMenu(pid);
        ASSERT_TRUE(Offers(menu, item)) << "no item " << item << " in " << menu.Dump();
        Drive(pid, Request({{"cmd", "command"}, {"id", item}}));
        ASSERT_TRUE(harness::WaitFor([&] { return Dump(pid)["menu"].IsNull(); }));
    }
    void CloseMenu(int pid)
    {
        Drive(pid, Request({{"cmd", "close"}}));
        ASSERT_TRUE(harness::WaitFor([&] { return Dump(pid)["menu"].IsNull(); }));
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

    // The first card row whose column holds text (UTF-8), or -1; shown gets the rows.
    int FindCard(int pid, size_t column, const std::string& text, std::string& shown)
    {
        int found = -1, i = 0;
        shown.clear();
        const Value list = PageControl(pid, IDC_CARD_LIST);
        for (const Value& row : list["rows"].elements()) {
            shown += row.at(kSubjectColumn).AsString() + " | " + row.at(kPsIdColumn).AsString() + "\n";
            if (found < 0 && row.at(column).AsString().find(text) != std::string::npos)
                found = i;
            i++;
        }
        return found;
    }
    // Right-clicks the card row that holds text and chooses an item of its menu.
    void OnCard(int pid, size_t column, const std::string& text, int item)
    {
        std::string shown;
        int row = -1;
        harness::WaitFor([&] { return (row = FindCard(pid, column, text, shown)) >= 0; }, 10000);
        ASSERT_GE(row, 0) << "no card " << text << " among:\n" << shown;
        SelectRow(pid, IDC_CARD_LIST, row, "rclick");
        Choose(pid, item);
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

    harness::Harness h;
    std::string a, b;
    int pidA = 0, pidB = 0;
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
    ASSERT_TRUE(h.WaitExit(pidA, 5000));
    pidA = StartMember(a);
    ASSERT_NE(pidA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return Holds(Friends(pidA), "李华"); })) << Joined(Friends(pidA));
    ExpectPublisherOfGroup(pidA);
}

} // namespace
