// The account tools against the stand-in, started as a member starts them from his page:
// the profile program changes his profile and password, the find program finds the other
// member, the statement lists a payment made in a chat, and the settings program makes
// him invisible.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "member_pair.h"

namespace {

using memberpair::kA;
using memberpair::kB;
using memberpair::kPage;
using memberpair::kPsIdColumn;
using memberpair::IDC_CARD_LIST;
using memberpair::MemberPairTest;
using platform::json::Value;
using harness::Request;
using harness::Utf8;

constexpr int IDC_SYSTEM_MENU = 1179;
constexpr int IDC_FIND = 1290;
constexpr int IDC_BALANCE = 1295;
constexpr int ID_MENU_ACCOUNT = 32817;
constexpr int ID_MENU_SETTINGS = 32818;

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AccountToolsProcess : public MemberPairTest {
protected:
    void StartA()
    {
        PrepareMachines();
        ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
        pidA = StartMember(a, false);
        ASSERT_NE(pidA, 0);
    }
    // Starts a program from A's page (a button, or an item of the system menu).
    int Open(const std::string& program, int button, int menuItem = 0)
    {
        const size_t before = h.DrivePids(program, a).size();
        PageClick(pidA, button);
        if (menuItem)
            Choose(pidA, menuItem);
        return WaitProgram(program, a, before);
    }
    // The card IDs A's page lists once it lists n of them.
    std::vector<std::string> Listed(size_t n)
    {
        std::vector<std::string> ids;
        harness::WaitFor(
            [&] {
                ids.clear();
                const Value list = PageControl(pidA, IDC_CARD_LIST);
                for (const Value& row : list["rows"].elements())
                    ids.push_back(row.at(kPsIdColumn).AsString());
                return ids.size() == n;
            },
            10000);
        return ids;
    }

    // The main window's title.
    std::string MainTitle()
    {
        const Value d = Dump(pidA);
        for (const Value& w : d["windows"].elements())
            if (w["template"].AsInt() == 102)
                return w["title"].AsString();
        return std::string();
    }

    int pidA = 0;
};

TEST_F(AccountToolsProcess, TheMemberChangesHisProfileAndPasswordAndSignsInWithIt)
{
    StartA();
    int form = Open("Selvonyra", IDC_SYSTEM_MENU, ID_MENU_ACCOUNT);
    ASSERT_NE(form, 0);
    Type("Selvonyra", form, 1002, "张小明");
    Type("Selvonyra", form, 1004, "0571-88886666");
    Type("Selvonyra", form, 1005, "城西路8号");
    Click("Selvonyra", form, 1011);
    Type("Selvonyra", form, 1012, "newpw88");
    Type("Selvonyra", form, 1013, "newpw88");
    Click("Selvonyra", form, 1014);
    ASSERT_TRUE(h.AnswerBox("Selvonyra", form, Utf8("提示： 保存完毕，请点击[更新/退出]按钮更新注册资料！")));
    Click("Selvonyra", form, 1);
    EXPECT_EQ(h.WaitExit(form, 5000), 0);
    ASSERT_TRUE(h.AnswerBox("Vornasil", pidA, Utf8("更新成功,欢迎使用Dastra互动商务系统！"), "ok", 10000));

    // The hub kept the profile; the server took it; nobody wrote the password down.
    EXPECT_NE(h.ReadMachineFile(a, "my_data.ini").find("张小明]]0571-88886666]]城西路8号]]"), std::string::npos);
    ASSERT_EQ(h.ServerCount("user_Refurbish_all__", a), 1u);
    for (const std::string& file : {h.ServerLog(), h.TraceFile()})
        EXPECT_EQ(FileText(file).find("newpw88"), std::string::npos) << file;

    // Signed in again, the server knows him by the new password and his new name.
    h.Terminate(pidA);
    ASSERT_TRUE(h.WaitExit(pidA, 5000).has_value());
    pidA = StartMember(a, false);
    ASSERT_NE(pidA, 0);
    EXPECT_TRUE(harness::WaitFor([&] { return MainTitle().find(Utf8("〖张小明〗")) != std::string::npos; })) << MainTitle();
}

TEST_F(AccountToolsProcess, TheFindProgramFindsTheOtherMemberByIdAndByName)
{
    StartA();
    int find = Open("Find", IDC_FIND);
    ASSERT_NE(find, 0);
    Type("Find", find, 1001, "100002");
    Click("Find", find, 1);
    EXPECT_EQ(h.WaitExit(find, 5000), 0);
    EXPECT_EQ(Listed(1), std::vector<std::string>{std::string(kB) + "-0"});

    find = Open("Find", IDC_FIND);
    ASSERT_NE(find, 0);
    Type("Find", find, 1002, "李华");
    Click("Find", find, 1);
    EXPECT_EQ(h.WaitExit(find, 5000), 0);
    harness::WaitFor([&] { return Status(pidA) != Utf8("正在查找..."); });
    EXPECT_EQ(Listed(1), std::vector<std::string>{std::string(kB) + "-0"});
}

TEST_F(AccountToolsProcess, TheDaysStatementListsAPaymentMadeInAChat)
{
    PrepareMachines();
    // A's tray blinks for a waiting message, so that "显示窗口" opens its chat.
    h.WriteMachineFile(a, "hoskandel.ini", "01" + std::string(18, '0'));
    ASSERT_TRUE(h.StartStandin({a + "=" + kA, b + "=" + kB}));
    pidA = StartMember(a, false);
    ASSERT_NE(pidA, 0);
    int pidB = StartMember(b, false);
    ASSERT_NE(pidB, 0);
    // A sales talk in which A pays B 10 K币.
    int talk = StartSalesTalk(pidA);
    ASSERT_NE(talk, 0);
    ASSERT_TRUE(harness::WaitFor([&] { return h.Dump("talk", talk)["ok"].AsBool(); }));
    Click("talk", talk, 1038);
    ASSERT_TRUE(h.AnswerBox("talk", talk, Utf8("立即给【李华】转 10 K币？")));
    ASSERT_TRUE(harness::WaitFor([&] { return h.ServerCount("search_good_i_am____", a) >= 1; }));

    int statement = Open("Osterbalk", IDC_BALANCE);
    ASSERT_NE(statement, 0);
    Click("Osterbalk", statement, 1003);
    Value list;
    std::string total;
    ASSERT_TRUE(harness::WaitFor([&] {
        Value d = h.Dump("Osterbalk", statement);
        list = harness::ControlOf(d, 1001);
        total = harness::ControlOf(d, 1005)["text"].AsString();
        return !total.empty();
    })) << h.Dump("Osterbalk", statement).Dump();
    bool listed = false;
    for (const Value& row : list["rows"].elements())
        listed = listed || (row.at(0).AsString() == kA && row.at(1).AsString() == kB
                            && row.at(2).AsString().find("10") != std::string::npos);
    EXPECT_TRUE(listed) << list.Dump();
    EXPECT_EQ(total.rfind(Utf8("当天支出："), 0), 0u) << total;
}

TEST_F(AccountToolsProcess, InvisibilityStopsPresenceAnswersAtOnce)
{
    StartA();
    harness::Peer server(h.ServerAddress());
    ASSERT_TRUE(server.Ok());
    const std::string question = "Are_You_Online_uID?1" + std::string(kA) + "~@" + kB + "~@";
    server.Send(question, a, 80);
    auto answer = server.Receive(3000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->text.rfind("CS_is_Online__Tel1__", 0), 0u) << answer->text;

    int settings = Open("Hoskandel", IDC_SYSTEM_MENU, ID_MENU_SETTINGS);
    ASSERT_NE(settings, 0);
    Click("Hoskandel", settings, 1005);
    Click("Hoskandel", settings, 1);
    ASSERT_TRUE(h.AnswerBox("Hoskandel", settings, Utf8("设置完毕退出设置窗口？")));
    EXPECT_EQ(h.WaitExit(settings, 5000), 0);
    EXPECT_EQ(h.ReadMachineFile(a, "hoskandel.ini")[4], '1');

    ASSERT_TRUE(harness::WaitFor([&] {
        server.Send(question, a, 80);
        return server.Silent(500);
    }));
}

} // namespace
