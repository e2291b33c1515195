// Publishing between two members, each on a machine with his own program folder: A starts
// the quick publisher and the three-step wizard from a category button's menu on his page,
// fills them in and publishes; B finds both cards by the category and by a keyword; A puts
// one on the top list and B sees it first; A deletes it and B no longer finds it; after a
// restart A's ps_data.ini holds exactly A's cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "member_pair.h"

namespace {

using namespace memberpair;

constexpr int IDC_KEYWORD = 1188;
constexpr int IDC_SEARCH = 1168;
constexpr int IDC_VIEW_MINE = 1327;
constexpr int IDC_CAT_SECOND_HAND = 1325;
constexpr int ID_MENU_PUBLISH_QUICK = 32863;
constexpr int ID_MENU_PUBLISH_GUIDED = 32862;
constexpr int ID_MENU_SET_RANKING = 32841;
constexpr int ID_MENU_DELETE_RECORD = 32847;

// The "]]"-separated fields of one ps_data.ini line.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    size_t at = 0;
    for (size_t next; (next = line.find("]]", at)) != std::string::npos; at = next + 2)
        f.push_back(line.substr(at, next - at));
    f.push_back(line.substr(at));
    return f;
}

class PublishersProcess : public MemberPairTest {
protected:
    void SetUp() override
    {
        PrepareMachines();
        // A's member card, from which a publisher learns whose cards the file holds.
        h.WriteMachineFile(a, "ps_data.ini",
                           "]]720]]]]]]]]团队成员——我是张明]]" + std::string(kA) + "-0]]答疑]]0]]系统信息，不可编辑。"
                               + std::string(11 * 2, ']') + "\r\n");
        // A may put his cards of slots 1 to 10 on the top list.
        std::string members = harness::ReadFile(h.MembersFile());
        const std::string attributes = "attributes=0000000010pppp050000000000000101e03111400000000000";
        ASSERT_NE(members.find(attributes), std::string::npos);
        members.replace(members.find(attributes), attributes.size(),
                        "attributes=0000000010pppp050000000000000100k03111400000000000");
        h.WriteMembers(members);
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        pidA = StartAndList(a);
        pidB = StartAndList(b);
        ASSERT_NE(pidA, 0);
        ASSERT_NE(pidB, 0);
    }

    // Starts the main client on a machine and waits until its page is online and has
    // listed the member's own cards, as it does at every start.
    int StartAndList(const std::string& machine)
    {
        const size_t queries = h.ServerCount("PS_get_data_Tel_Ip__", machine);
        int pid = h.Start("Vornasil", machine);
        if (!pid || !harness::WaitFor([&] { return h.ServerCount("PS_get_data_Tel_Ip__", machine) > queries; }, 15000))
            return 0;
        // The start's own-cards query has been answered when the list's status says so.
        harness::WaitFor([&] { return !Status(pid).empty(); }, 5000);
        return pid;
    }

    // Waits for the main client's message box with text and answers it.
    void Answer(int pid, const char* text, const char* button)
    {
        ASSERT_TRUE(h.AnswerBox("Vornasil", pid, Utf8(text), button, 10000));
    }

    // Opens a publisher from the 二手市场 button's menu on A's page; its process id, once
    // the hub has handed it its slot (the control enabled then).
    int OpenPublisher(int menuItem, const std::string& program, int readyControl)
    {
        const size_t before = h.DrivePids(program, a).size();
        PageClick(pidA, IDC_CAT_SECOND_HAND, "rclick");
        EXPECT_TRUE(harness::WaitFor([&] { return h.Dump("Vornasil", pidA)["menu"].IsArray(); }));
        Drive("Vornasil", pidA, Request({{"cmd", "command"}, {"id", menuItem}}));
        int pid = 0;
        harness::WaitFor(
            [&] {
                std::vector<int> pids = h.DrivePids(program, a);
                if (pids.size() <= before)
                    return false;
                pid = pids.back();
                return ControlOf(h.Dump(program, pid), readyControl)["enabled"].AsBool();
            },
            10000);
        if (pid && !ControlOf(h.Dump(program, pid), readyControl)["enabled"].AsBool()) {
            ADD_FAILURE() << program << " got no slot: " << h.Dump(program, pid).Dump();
            for (const Value& line : h.TraceLines())
                std::cerr << line.Dump() << "\n";
        }
        return pid;
    }
    // The psIDs of the cards a page lists now, top to bottom.
    std::vector<std::string> ListedNow(int pid)
    {
        std::vector<std::string> ids;
        const Value list = PageControl(pid, IDC_CARD_LIST);
        for (const Value& row : list["rows"].elements())
            ids.push_back(row.at(kPsIdColumn).AsString());
        return ids;
    }
    // The same once its list shows n rows.
    std::vector<std::string> Listed(int pid, size_t n)
    {
        std::vector<std::string> ids;
        harness::WaitFor([&] { return (ids = ListedNow(pid)).size() == n; }, 10000);
        return ids;
    }
    // B's 二手市场 cards, after a click on the category button. The button opens its menu
    // for a member of B's star level too, which B closes.
    std::vector<std::string> SecondHandAtB(size_t n)
    {
        const size_t queries = h.ServerCount("PS_get_data_Tel_Ip__", b);
        PageClick(pidB, IDC_CAT_SECOND_HAND);
        EXPECT_TRUE(harness::WaitFor([&] { return h.ServerCount("PS_get_data_Tel_Ip__", b) > queries; }));
        EXPECT_TRUE(harness::WaitFor([&] { return h.Dump("Vornasil", pidB)["menu"].IsArray(); }));
        Drive("Vornasil", pidB, Request({{"cmd", "close"}}));
        EXPECT_TRUE(harness::WaitFor([&] { return h.Dump("Vornasil", pidB)["menu"].IsNull(); }));
        return Listed(pidB, n);
    }
    // Right-clicks A's listed card, once his list shows it, and chooses an item of its menu.
    void OnOwnCard(const std::string& psId, int menuItem)
    {
        std::vector<std::string> ids;
        size_t row = 0;
        ASSERT_TRUE(harness::WaitFor(
            [&] {
                ids = ListedNow(pidA);
                row = (size_t)(std::find(ids.begin(), ids.end(), psId) - ids.begin());
                return row < ids.size();
            },
            10000))
            << psId << " is not among " << ::testing::PrintToString(ids);
        Drive("Vornasil", pidA,
              Request({{"cmd", "select"}, {"control", IDC_CARD_LIST}, {"row", (int)row}, {"how", "rclick"},
                       {"window", kPage}}));
        ASSERT_TRUE(harness::WaitFor([&] { return h.Dump("Vornasil", pidA)["menu"].IsArray(); }));
        Drive("Vornasil", pidA, Request({{"cmd", "command"}, {"id", menuItem}}));
    }

    // The psIDs of the slots of A's ps_data.ini that hold a card, and whether every line
    // is A's.
    std::set<std::string> CardsInFileOfA(bool& onlyA)
    {
        std::set<std::string> ids;
        onlyA = true;
        std::string text = h.ReadMachineFile(a, "ps_data.ini");
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
            std::vector<std::string> f = Fields(text.substr(at, end - at));
            if (f.size() < 7)
                continue;
            onlyA = onlyA && f[6].rfind(std::string(kA) + "-", 0) == 0;
            if (!f[5].empty())
                ids.insert(f[6]);
        }
        return ids;
    }
};

TEST_F(PublishersProcess, CardsPublishedThroughBothPublishersAreFoundRankedAndDeleted)
{
    // The sample store holds two 二手市场 cards of other members.
    const std::vector<std::string> before = SecondHandAtB(2);
    ASSERT_EQ(before.size(), 2u);

    // The quick publisher: the hub gives it the first free slot, 1.
    int quick = OpenPublisher(ID_MENU_PUBLISH_QUICK, "Quillomert", 1000);
    ASSERT_NE(quick, 0);
    Type("Quillomert", quick, 1001, "自行车");
    Type("Quillomert", quick, 1002, "九成新山地车转让");
    Type("Quillomert", quick, 1003, "车况良好，自提");
    Type("Quillomert", quick, 1005, "720");
    Click("Quillomert", quick, 1000);
    EXPECT_EQ(h.WaitExit(quick, 15000), 0);
    const std::string bike = std::string(kA) + "-1";
    Answer(pidA, "恭喜，提交成功！是否设为排行榜？", "cancel");

    // The wizard: keyword and subject, the text, the page and validity.
    int guided = OpenPublisher(ID_MENU_PUBLISH_GUIDED, "Dulcament", 1007);
    ASSERT_NE(guided, 0);
    Type("Dulcament", guided, 1000, "书架");
    Type("Dulcament", guided, 1001, "实木书架便宜出售");
    Click("Dulcament", guided, 1007);
    Type("Dulcament", guided, 1002, "搬家处理，八成新");
    Click("Dulcament", guided, 1007);
    Type("Dulcament", guided, 1005, "48");
    Click("Dulcament", guided, 1007);
    EXPECT_EQ(h.WaitExit(guided, 15000), 0);
    const std::string shelf = std::string(kA) + "-10";
    Answer(pidA, "恭喜，提交成功！是否设为排行榜？", "cancel");

    // B finds both in the category, after the cards that were there, and by a keyword.
    std::vector<std::string> found = SecondHandAtB(4);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              (std::set<std::string>{before[0], before[1], bike, shelf}));
    Drive("Vornasil", pidB, Request({{"cmd", "settext"}, {"control", IDC_KEYWORD}, {"text", Utf8("书架")}, {"window", kPage}}));
    // On a loaded machine a search may meet the last pages of the one before, or a list
    // the page filled meanwhile; a member searches again until the card shows alone.
    std::vector<std::string> listed;
    for (int attempt = 0; attempt < 6 && listed != std::vector<std::string>{shelf}; attempt++) {
        PageClick(pidB, IDC_SEARCH);
        listed = Listed(pidB, 1);
    }
    EXPECT_EQ(listed, std::vector<std::string>{shelf});
    Drive("Vornasil", pidB, Request({{"cmd", "settext"}, {"control", IDC_KEYWORD}, {"text", ""}, {"window", kPage}}));

    // A lists his own cards and puts the wizard's card on the top list; B sees it first.
    PageClick(pidA, IDC_VIEW_MINE);
    OnOwnCard(shelf, ID_MENU_SET_RANKING);
    Answer(pidA, "恭喜，该信息已增加到排行榜。", "ok");
    found = SecondHandAtB(4);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0], shelf);

    // A deletes it in the server's two steps; B no longer finds it.
    OnOwnCard(shelf, ID_MENU_DELETE_RECORD);
    Answer(pidA, "提示：删除、撤消成功。", "ok");
    EXPECT_EQ(h.ServerCount("user_record_manage__", a), 3u);
    found = SecondHandAtB(3);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              (std::set<std::string>{before[0], before[1], bike}));

    // After a restart A's file holds his own cards, the deleted one no more.
    h.Terminate(pidA);
    ASSERT_TRUE(h.WaitExit(pidA, 15000));
    pidA = StartAndList(a);
    ASSERT_NE(pidA, 0);
    bool onlyA = false;
    std::set<std::string> inFile = CardsInFileOfA(onlyA);
    EXPECT_TRUE(onlyA) << AfxGbkToUtf8(h.ReadMachineFile(a, "ps_data.ini"));
    inFile.erase(std::string(kA) + "-0");
    EXPECT_EQ(inFile, std::set<std::string>{bike}) << AfxGbkToUtf8(h.ReadMachineFile(a, "ps_data.ini"));
}

} // namespace
