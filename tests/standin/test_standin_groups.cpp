// What the stand-in server keeps of the members' friends and groups: the lists a client
// saves (and the next sign-in answer carries), the system cards a member addresses to
// another (applications, the leaders' answers) delivered under the server's own IDs, and
// the category rights an approval grants, only by the category's leader or an
// administrator. The clients are played by sockets of this process on loopback addresses
// of their own; the process tests run as root (UDP 80 to 83).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Harness.h"
#include "MemberTable.h"

using harness::Datagram;
using harness::Harness;
using harness::Peer;

namespace {

using standin::CategoryRightKey;
using standin::Member;

TEST(StandinMemberRights, CategoryRightPositionAndBit)
{
    // The category of each position and bit, as the administrators' approvals send them.
    EXPECT_EQ(CategoryRightKey(10, 1), "企业100012");
    EXPECT_EQ(CategoryRightKey(10, 8), "餐饮100003");
    EXPECT_EQ(CategoryRightKey(12, 1), "个人名片100001");
    EXPECT_EQ(CategoryRightKey(13, 8), "二手市场100013");
    for (auto [position, bit] : std::vector<std::pair<int, int>>{{9, 1}, {14, 1}, {10, 0}, {10, 3}, {10, 16}, {11, -1}})
        EXPECT_EQ(CategoryRightKey(position, bit), "") << position << "/" << bit;

    struct Case {
        const char* before;
        int position, bit;
        const char* after; // nullptr: refused, unchanged
    } cases[] = {
        {"0000000000aaaa", 10, 8, "0000000000iaaa"}, // 'a' + 8
        {"0000000000afaa", 11, 2, "0000000000ahaa"}, // 5 | 2
        {"0000000000aaai", 13, 8, "0000000000aaai"}, // already there
        {"0000000000pppp", 12, 4, "0000000000pppp"},
        {"00000000001aaa", 10, 1, "0000000000paaa"}, // '1' stands for all four
        {"0000000000", 12, 2, "000000000000p"},      // filled with '0', which grants all four
        {"0000000000aaaa", 14, 1, nullptr},
        {"0000000000aaaa", 10, 5, nullptr},
    };
    for (const Case& c : cases) {
        Member m;
        m.attributes = c.before;
        EXPECT_EQ(m.GrantCategoryRight(c.position, c.bit), c.after != nullptr) << c.before;
        EXPECT_EQ(m.attributes, c.after ? c.after : c.before) << c.before << " " << c.position << "/" << c.bit;
    }
}

TEST(StandinMemberLists, SavedTextSplitsAsTheSignInAnswerIsRead)
{
    const CString groups = "]]老乡会1000012]摄影天地1000023]]";
    const CString friends = "]]000002]管理员]s]朋友]]]100002]李华]s]朋友]好友]]";
    Member m;
    ASSERT_TRUE(m.SaveLists(groups + friends));
    EXPECT_EQ(m.groups, groups);
    EXPECT_EQ(m.friends, friends);
    // No friends at all still splits; the groups and friends always give back the text.
    ASSERT_TRUE(m.SaveLists("]]老乡会1000012]]]]"));
    EXPECT_EQ(m.groups + m.friends, "]]老乡会1000012]]]]");
    EXPECT_EQ(m.friends, "]]");
    // No groups: the friends keep their two opening brackets, the empty group list its own.
    ASSERT_TRUE(m.SaveLists("]]]" + friends));
    EXPECT_EQ(m.groups, "]]]");
    EXPECT_EQ(m.friends, friends);

    // Refused, keeping what was stored: no separator, a line break, too long.
    Member kept;
    kept.groups = groups;
    kept.friends = friends;
    for (const CString& bad : {friends.Mid(2), CString("]]a1000012]]]]1]\n]s]朋友]]"),
                               "]]a1000012]]]]" + CString(std::string(standin::kMaxListsBytes - 13, 'x'))}) {
        EXPECT_FALSE(kept.SaveLists(bad)) << bad.GetLength();
        EXPECT_EQ(kept.groups + kept.friends, groups + friends);
    }
    EXPECT_TRUE(kept.SaveLists("]]a1000012]]]]" + CString(std::string(standin::kMaxListsBytes - 14, 'x'))));
}

const std::string kAttributes = "0000000000aaaa050000000000000101e03111300000000000";
const std::string kMembers = "[100001]\npassword=a\nname=张明\nbalance=500\nattributes=" + kAttributes
    + "\ngroups=]]老乡会1000012]]\nfriends=]]000002]管理员]s]朋友]]\n"
      "[100002]\npassword=b\nname=李华\nbalance=120\nattributes="
    + kAttributes + "\n[100003]\npassword=c\nname=王芳\nbalance=5\nattributes=" + kAttributes
    + "\n[200302]\npassword=d\nname=高级管理员\nbalance=0\nattributes=" + kAttributes + "\n";

// The system card of slot 17 as the main client publishes it (key: its ID, or the
// continuation's date~@ID), addressed by its classify.
std::string SystemCard(const std::string& owner, const std::string& key, const std::string& classify,
                       const std::string& subject, const std::string& body)
{
    return "psm_data_publish_all" + owner + "~@" + key + "~@" + classify + "~@杭州~@咨询~@咨询~@" + classify
        + "~@n~@地址~@" + subject + "~@0~@" + body + "~@96~@n~@0571~@公司~@n~@home~@3~@";
}

// The new-messages query of the member's card list.
std::string NewMessagesQuery(const std::string& id)
{
    return "PS_get_data_Tel_Ip__" + id + "~@0~@18~@[psattrib1] like '/%' and [tradeway] = '咨询' and ([classify] = 'E卡通"
        + id + "' or [classify] = 'Viz" + id + "') and [mail] = 'n' and [psconfigure] not like '团队成员——我是%'~@taxis~@";
}

class StandinGroupsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.WriteMembers(kMembers);
        // One card the server keeps, a leave word to 100003.
        h.WriteCards("#fields psID]]psattrib1]]tradeway]]classify]]psstreet]]psconfigure]]mail]]deletedate\n"
                     "a000101]]/留言/]]咨询]]E卡通100003]]留言]]周末聚会/老地方见...(李华)]]n]]96\n");
        ASSERT_TRUE(h.StartStandin({machineA + "=100001"})) << "the stand-in did not start (ports below 1024 need root)";
    }

    // Announces the member from the hub as the main client does: to port 80, then 83.
    void SignIn(Peer& hub, const std::string& id)
    {
        for (UINT port : {80u, 83u}) {
            hub.Send("Ipadd_Login_Change__" + id, h.ServerAddress(), port);
            std::optional<Datagram> d = hub.Receive(3000);
            ASSERT_TRUE(d) << id << " was not acknowledged on " << port;
        }
    }

    std::string Ask(Peer& peer, const std::string& text, UINT port, const std::string& to = {})
    {
        peer.Send(text, to.empty() ? h.ServerAddress() : to, port);
        std::optional<Datagram> d = peer.Receive(3000);
        if (!d) {
            ADD_FAILURE() << "no answer to " << CString(text);
            return {};
        }
        return d->text;
    }

    // Sends text, which the server takes without an answer, and waits until it has noted
    // note once more.
    void ExpectNote(Peer& from, const std::string& text, UINT port, const char* note)
    {
        size_t before = Notes(note);
        from.Send(text, h.ServerAddress(), port);
        EXPECT_TRUE(harness::WaitFor([&] { return Notes(note) == before + 1; }, 3000)) << note << ": " << CString(text);
    }

    size_t Notes(const std::string& note) const
    {
        size_t n = 0;
        for (const platform::json::Value& line : h.ServerLogLines())
            n += line["note"].AsString() == note;
        return n;
    }

    // The psIDs and subjects of the cards the member's new-messages query finds.
    std::vector<std::pair<std::string, std::string>> NewMessages(Peer& hub, const std::string& id)
    {
        std::string answer = Ask(hub, NewMessagesQuery(id), 83);
        std::vector<std::pair<std::string, std::string>> found;
        if (answer == "DataBase_End_find___")
            return found;
        std::vector<std::string> f;
        for (size_t from = 20, mark; (mark = answer.find("~@", from)) != std::string::npos; from = mark + 2)
            f.push_back(answer.substr(from, mark - from));
        // first, count, then 19 fields a record: psID the 7th, deletedate the 2nd, subject the 6th
        for (size_t r = 2; r + 19 <= f.size(); r += 19) {
            EXPECT_EQ(f[r + 1], "96") << "the validity in hours";
            found.emplace_back(f[r + 6], f[r + 5]);
        }
        return found;
    }

    Harness h;
    std::string machineA = h.NewMachineAddress(), machineB = h.NewMachineAddress(), machineC = h.NewMachineAddress();
    Peer a{machineA, 80}, b{machineB, 80}, c{machineC, 80};
};

TEST_F(StandinGroupsProcess, SavedListsComeBackInTheNextSignInAnswer)
{
    Peer login(machineA, 83);
    const std::string before = Ask(login, "go_to_system_now____", 81, machineA);
    EXPECT_EQ(CString(before), CString("go_to_system_now_ok_100001]]a]]]]老乡会1000012]]]]000002]管理员]s]朋友]]"));
    SignIn(a, "100001");
    const std::string lists = "]]老乡会1000012]摄影天地1000023]]]]000002]管理员]s]朋友]]]100002]李华]s]n]好友]]";
    ExpectNote(login, "save_my_friends_____100001~@" + lists, 80, "lists saved");
    EXPECT_EQ(CString(Ask(login, "go_to_system_now____", 81, machineA)),
              CString("go_to_system_now_ok_100001]]a]]" + lists));

    // Nobody saves another member's lists, and a text without the separator is not taken.
    ExpectNote(b, "save_my_friends_____100001~@]]x1000012]]]]", 80, "lists refused");
    ExpectNote(a, "save_my_friends_____100001~@]]000002]管理员]s]朋友]]", 80, "lists refused");
    EXPECT_EQ(CString(Ask(login, "go_to_system_now____", 81, machineA)),
              CString("go_to_system_now_ok_100001]]a]]" + lists));
}

TEST_F(StandinGroupsProcess, AddressedSystemCardsAreDeliveredUntilDeleted)
{
    SignIn(a, "100001");
    SignIn(b, "100002");
    SignIn(c, "100003");
    // 100001 applies to 100002's group; the confirmation names his own slot, the card is
    // numbered after the server's cards in the store.
    const std::string application = "(申请k:摄影天地100002)w(lw:100001]张明]home]";
    const std::string subject = "（张明）申请发布会员：摄影天地100002";
    std::string ok = Ask(a, SystemCard("100001", "100001-17", "Viz100002", subject, application), 80);
    ASSERT_EQ(ok.rfind("psm_data_publish_ok_100001-17~@", 0), 0u) << ok;
    const std::string date = ok.substr(31, ok.size() - 33);
    using Found = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(NewMessages(b, "100002"), (Found{{"a000102", subject}}));
    // The continuation confirms the same card; the sender's next system card, to another
    // member, leaves it where it is.
    EXPECT_EQ(Ask(a, SystemCard("100001", date + "~@100001-17", "Viz100002", subject, application), 83), ok);
    Ask(a, SystemCard("100001", "100001-17", "E卡通100003", "你好/...(张明)", "你好(lw:100001]张明]home]"), 80);
    EXPECT_EQ(NewMessages(b, "100002"), (Found{{"a000102", subject}}));
    EXPECT_EQ(NewMessages(c, "100003"), (Found{{"a000101", "周末聚会/老地方见...(李华)"}, {"a000103", "你好/...(张明)"}}));

    // The leader answers; the answer reaches the applicant.
    const std::string approval = "组长应答----恭喜，申请通过，请点击鼠标右键增加！";
    Ask(b, SystemCard("100002", "100002-17", "Viz100001", approval, "(申请k:摄影天地100002)w(lw:100002]李华]home]"), 80);
    EXPECT_EQ(NewMessages(a, "100001"), (Found{{"a000104", approval}}));

    // A card the server keeps is never ranked, and only its sender or its addressee
    // deletes it, in the two steps of every deletion.
    ExpectNote(a, "user_record_manage__a000102~@0~@", 83, "publish refused");
    ExpectNote(c, "user_record_manage__a000102~@2~@", 80, "publish refused");
    EXPECT_EQ(Ask(b, "user_record_manage__a000102~@2~@", 80), "user_record_man_ok__2a000102");
    EXPECT_EQ(NewMessages(b, "100002").size(), 1u);
    EXPECT_EQ(Ask(b, "user_record_manage__a000102~@2~@", 83), "user_record_man_ok__2a000102");
    EXPECT_EQ(NewMessages(b, "100002"), Found{});
    for (UINT port : {80u, 83u}) {
        EXPECT_EQ(Ask(b, "user_record_manage__a000104~@2~@", port), "user_record_man_ok__2a000104");
        EXPECT_EQ(Ask(c, "user_record_manage__a000101~@2~@", port), "user_record_man_ok__2a000101");
    }
    EXPECT_EQ(NewMessages(a, "100001"), Found{});
    EXPECT_EQ(NewMessages(c, "100003"), (Found{{"a000103", "你好/...(张明)"}}));
}

TEST_F(StandinGroupsProcess, CategoryRightOnlyFromTheLeaderOrAnAdministrator)
{
    Peer admin(h.NewMachineAddress(), 80);
    SignIn(a, "100001");
    SignIn(b, "100002");
    SignIn(c, "100003");
    SignIn(admin, "200302");
    auto attributes = [&](Peer& hub, const std::string& id) {
        std::string answer = Ask(hub, "Get_member_attrib2__" + id, 80);
        size_t from = answer.find("~@", answer.find("~@") + 2) + 2;
        return answer.substr(from, answer.find("~@", from) - from).substr(10, 4);
    };
    // Not the leader of 二手市场100013 nor an administrator; a member outside the table;
    // an address nobody signed in from; a position and bit of no category.
    ExpectNote(b, "change_use8_23but___100001~@13~@8~@", 80, "rights refused");
    ExpectNote(b, "change_use8_23but___999999~@13~@8~@", 80, "rights refused");
    Peer nobody(h.NewMachineAddress(), 80);
    ExpectNote(nobody, "change_use8_23but___100001~@10~@8~@", 80, "rights refused");
    ExpectNote(admin, "change_use8_23but___100001~@14~@1~@", 80, "rights refused");
    EXPECT_EQ(attributes(a, "100001"), "aaaa");

    // 100003 leads 餐饮100003 (position 10, bit 8); the administrator grants any category.
    ExpectNote(c, "change_use8_23but___100001~@10~@8~@", 80, "rights");
    ExpectNote(admin, "change_use8_23but___100001~@13~@8~@", 80, "rights");
    ExpectNote(admin, "change_use8_23but___100001~@13~@1~@", 80, "rights");
    EXPECT_EQ(attributes(a, "100001"), "iaaj");
    EXPECT_EQ(attributes(b, "100002"), "aaaa");
}

} // namespace
