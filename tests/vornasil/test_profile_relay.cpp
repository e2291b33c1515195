// The profile, settings and account statement relays, and the find program's member
// search: the texts as tables, then the hub between the child programs and the server.
#include <gtest/gtest.h>

#include "ProfileRules.h"
#include "QueryClauses.h"
#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

const char kMemberCards[] = "[psattrib1] like '/%' and [psconfigure] like '团队成员——我是%";
const char kOnline[] = "[online] = '是' and ";

// Each payload is judged as a whole: the password is the tenth field and must be closed by its own
// mark, an empty password still counts, and any "]]" in a value is refused, as is a "]" at a
// value's end, which would touch the file's "]]" separator; a lone "]" inside a value passes.
TEST(ProfileRules, SavesAreReadWholeAndNeverBreakTheFile)
{
    struct Case {
        const char* payload;
        bool ok;
    } cases[] = {
        {"000123~@李华~@0571-800031~@城东路47号~@华光~@a@b.cn~@www.a.cn~@remark~@公开~@secret1~@", true},
        {"000123~@李华~@0571-800031~@城东路47号~@华光~@a@b.cn~@www.a.cn~@remark~@公开~@~@", true},
        {"000123~@李华~@0571-800031~@城东路47号~@华光~@a@b.cn~@www.a.cn~@remark~@公开~@", false}, // no password field
        {"000123~@李]]华~@0571~@路~@华~@m~@w~@r~@公开~@~@", false},                               // "]]" in a value
        {"000123~@李华]~@0571~@路~@华~@m~@w~@r~@公开~@~@", false}, // "]" that joins the mark
        {"000123~@李]华~@0571~@路~@华~@m~@w~@r~@公开~@~@", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        // A fresh ProfileSave for each case, so a refused payload cannot pass because of fields
        // left over from an earlier case.
        profile::ProfileSave save;
        EXPECT_EQ(profile::ParseProfileSave(c.payload, save), c.ok);
    }
    profile::ProfileSave save;
    // The fields come in this order: ID, name, phone, address, company, mail, web, remark,
    // privacy, password. So "华光" is the fifth field and "secret1" the tenth.
    ASSERT_TRUE(profile::ParseProfileSave(cases[0].payload, save));
    EXPECT_EQ(save.company, "华光");
    EXPECT_EQ(save.remark, "remark");
    EXPECT_EQ(save.password, "secret1");
}

TEST(ProfileRules, MyDataLineKeepsThePublicAddressAndRefusesWhatDoesNotFit)
{
    OwnUserRecord user;
    user.id = "000123";
    user.name = "李华";
    user.publicAddress = "127.1.2.3";
    user.ownIp = "127.0.0.9";
    user.privacy = "私人";
    user.carriedField8 = "f8";
    user.carriedField14 = "f14";
    user.homeServer = "home";
    user.city = "杭州";
    user.password = "never";
    // The line joins fields with "]]" and leaves unset ones empty. It takes publicAddress, not
    // ownIp, and leaves the password out, while the server datagram carries it.
    EXPECT_EQ(profile::MyDataLine(user),
              "李华]]]]]]]]]]]]000123]]f8]]home]]杭州]]自己]]127.1.2.3]]私人]]f14]]/1/]]");
    EXPECT_EQ(profile::RefurbishDatagram(user),
              "user_Refurbish_all__000123~@李华~@~@~@~@~@~@127.1.2.3~@私人~@never~@");
    // fixed is the length of everything but the name, so a name of 1000 - fixed characters makes a
    // line of exactly 1000; one more character and MyDataLine returns an empty string, so 1000 is
    // the largest line it gives.
    const int fixed = profile::MyDataLine(user).GetLength() - user.name.GetLength();
    user.name = CString(std::string(1000 - fixed, 'a'));
    EXPECT_EQ(profile::MyDataLine(user).GetLength(), 1000);
    user.name += "a";
    EXPECT_TRUE(profile::MyDataLine(user).IsEmpty());
}

TEST(ProfileRules, SettingsAndStatementQueriesTakeOnlyTheirForms)
{
    // Settings must be exactly six characters, each '0' or '1'; five, seven, a letter or an empty
    // text are refused.
    for (auto [text, ok] : {std::pair{"101101", true}, {"000000", true}, {"10110", false}, {"1011011", false},
                            {"1x1101", false}, {"", false}})
        EXPECT_EQ(profile::ValidSettings(text), ok) << text;

    // The only query forms accepted; both keep the two spaces after "like", and both must name the
    // member's own ID, in attrib1 for income and in psID for expense.
    const std::string income = "[dateTime] like  '26-12-14*' and [attrib1] = '000123'";
    const std::string expense = "[dateTime] like  '26-12-14*' and [psID] = '000123'";
    struct Case {
        std::string payload;
        bool ok;
    } cases[] = {
        {"0~@10~@" + income + "~@", true},
        {"20~@10~@" + expense + "~@", true},
        {"0~@10~@[dateTime] like  '26-12-14*' and [attrib1] = '000999'~@", false}, // another member
        {"0~@10~@" + income + " or 1=1~@", false},
        {"0~@10~@[dateTime] like  '26-1x-14*' and [attrib1] = '000123'~@", false},
        {"0~@100~@" + income + "~@", false},
        {"-1~@10~@" + income + "~@", false},
        {"0~@10~@" + income + "~@more", false},
        {"0~@10~@" + income, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profile::StatementQueryAllowed(c.payload.c_str(), "000123"), c.ok) << c.payload;
}

// The payload has three parts split by "]]": a scope that is empty or exactly the online filter,
// an ID of six digits, and a name. An ID gives "[psID] = 'ID-0'"; a name gets a trailing "%", its
// quotes doubled and %, _ and [ bracketed. The cases also show the ID "470325" with own ID 000002
// or 200302 turning into a search of online members by name only.
TEST(MemberSearchRules, TheHubBuildsTheClauseFromTheScopeAndTheTypedValues)
{
    struct Case {
        const char* payload;
        const char* ownId;
        bool ok;
        std::string clause;
    } cases[] = {
        {"]]000012]]]]", "000123", true, std::string(kMemberCards) + "' and [psID] = '000012-0'"},
        {"[online] = '是' and ]]]]李'华]]", "000123", true, std::string(kOnline) + kMemberCards + "李''华%'"},
        {"]]470325]]]]", "000002", true, std::string(kOnline) + kMemberCards + "%'"},
        {"]]470325]]王]]", "200302", true, std::string(kOnline) + kMemberCards + "王%'"},
        // The database's wildcards in a name are matched as themselves, never as "every
        // member"; a GBK character whose trail byte looks like a mark stays whole.
        {"[online] = '是' and ]]]]%]]", "000123", true, std::string(kOnline) + kMemberCards + "[%]%'"},
        {"]]]]a_b[c]]", "000123", true, std::string(kMemberCards) + "a[_]b[[]c%'"},
        {"]]]]\x81[\x81_\x81%]]", "000123", true, std::string(kMemberCards) + "\x81[\x81_\x81[%]%'"},
        {"]]470325]]%]]", "000002", true, std::string(kOnline) + kMemberCards + "[%]%'"},
        {"]]470325]]]]", "000123", true, std::string(kMemberCards) + "' and [psID] = '470325-0'"},
        {"1=1 or ]]000012]]]]", "000123", false, ""},           // a filter of its own
        {"]]00001a]]]]", "000123", false, ""},                  // an ID of letters
        {"]]0000123]]]]", "000123", false, ""},                 // seven digits
        {"]]]]]]", "000123", false, ""},                        // nothing asked
        {"]]000012]]]]extra", "000123", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        cardquery::MemberSearch search;
        ASSERT_EQ(cardquery::ParseMemberSearch(c.payload, search), c.ok);
        if (c.ok) {
            // The clause is compared as a C string, so the expected text must match it byte for
            // byte.
            EXPECT_EQ(cardquery::MemberSearchClause(search, c.ownId, "470325"), c.clause.c_str());
        }
    }
}

// The child program sits on this machine's address and the stranger on a foreign one; port 0 lets
// each socket take any free port.
class ProfileRelayTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        ASSERT_TRUE(child.Open(own, 0));
        ASSERT_TRUE(stranger.Open(foreign, 0));
        OpenWindow();
        // A known password, so each test can tell whether a save changed it.
        EditMember([&](OwnUserRecord& u) { u.password = "oldpass"; });
    }
    // Sends bytes to the hub and waits until they were offered to the handlers.
    void Deliver(PeerSocket& from, const std::string& bytes)
    {
        size_t before = dlg->calls.size();
        from.Send(bytes, own, 80);
        ASSERT_TRUE(WaitCalls(before + 1));
        platform::PumpEvents(30);
    }
    // Sends bytes from another machine, which the hub may drop before any handler.
    void FromStranger(const std::string& bytes)
    {
        stranger.Send(bytes, own, 80);
        platform::PumpEvents(100);
    }
    // Fixed profile values; an empty password means the one in memory is kept.
    static std::string Save(const std::string& id, const std::string& password)
    {
        return "Selvonyra_save_all__" + id + "~@王五~@0571-12345~@新地址~@新公司~@w@x.cn~@www.w.cn~@remark~@私人~@" +
               password + "~@";
    }

    PeerSocket child, stranger;
};

// A save is written to my_data.ini and confirmed to the child; the finish ("and_cancel") then
// sends the whole profile to the server's port 80.
TEST_F(ProfileRelayTest, ASaveIsKeptInTheFileThenConfirmedAndTheFinishSendsIt)
{
    Deliver(child, Save("000123", "newpass1"));
    ASSERT_TRUE(child.WaitFor(1));
    EXPECT_EQ(child.got[0].text, "Selvonyra_save_ok___000123");
    // The public address stays as the server knows it; no password in the file.
    EXPECT_EQ(dir.Read("my_data.ini"), "王五]]0571-12345]]新地址]]w@x.cn]]www.w.cn]]新公司]]000123]]f8]]home.host]]城市]]自己]]" + own
                                           + "]]私人]]f14]]/1/]]");
    EXPECT_FALSE(dir.Exists("my_data.ini.new"));
    EXPECT_EQ(Member().password, "newpass1");

    // A save without a password keeps the one in memory.
    Deliver(child, Save("000123", ""));
    ASSERT_TRUE(child.WaitFor(2));
    EXPECT_EQ(Member().password, "newpass1");

    Deliver(child, "Selvonyra_and_cancel000123");
    ASSERT_TRUE(server80.WaitFor(1));
    EXPECT_EQ(server80.got[0].text, "user_Refurbish_all__000123~@王五~@0571-12345~@新地址~@w@x.cn~@www.w.cn~@新公司~@" + own
                                        + "~@私人~@newpass1~@");
    EXPECT_EQ(Member().id, "000123");
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(ProfileRelayTest, AnUpdateTheServerWouldNeverGetIsToldNotLeftWaiting)
{
    std::string save = Save("000123", "");
    // A company name holding a banned word: the save is confirmed, but at the finish the member
    // gets the banned-word box and no update goes out.
    save.replace(save.find("新公司"), std::string("新公司").size(), "反赌博网站公司");
    Deliver(child, save);
    ASSERT_TRUE(child.WaitFor(1));
    desk.QueueAnswer(IDOK);
    Deliver(child, "Selvonyra_and_cancel000123");
    ASSERT_TRUE(platform::PumpUntil([&] { return !desk.messageBoxes.empty(); }, 10000));
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("提示：内容含有禁止发送的词语，提交失败！"));
    EXPECT_TRUE(server80.TextsWithCode("user_Refurbish_all__").empty());
}

TEST_F(ProfileRelayTest, SavesFromElsewhereForOthersOrTooLongChangeNothing)
{
    const std::string before = dir.Read("my_data.ini");
    std::string broken = Save("000123", "x123456");
    // Puts "]]" inside the name, which would split the stored line into extra fields.
    broken.replace(broken.find("王五"), 4, "王]]五");
    FromStranger(Save("000123", "x123456"));  // another machine
    // Saves for another member or from another machine, a breaking save, and finishes for another
    // member or from elsewhere must all leave the file, the password and every socket untouched.
    Deliver(child, Save("000999", "x123456")); // another member
    Deliver(child, broken);                    // would break the file
    Deliver(child, "Selvonyra_and_cancel000999");
    FromStranger("Selvonyra_and_cancel000123");
    platform::PumpEvents(100);
    EXPECT_TRUE(child.got.empty());
    EXPECT_TRUE(stranger.got.empty());
    EXPECT_TRUE(server80.got.empty());
    EXPECT_EQ(dir.Read("my_data.ini"), before);
    EXPECT_EQ(Member().password, "oldpass");

    // Too long for the file: refused whole, the member told, nothing confirmed.
    std::string longSave = Save("000123", "");
    // Swaps the address for 990 characters, pushing the line past the 1000 limit seen in
    // MyDataLine.
    longSave.replace(longSave.find("新地址"), 6, std::string(990, 'a'));
    desk.QueueAnswer(IDOK);
    Deliver(child, longSave);
    platform::PumpEvents(50);
    EXPECT_TRUE(child.got.empty());
    EXPECT_EQ(dir.Read("my_data.ini"), before);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("my_data.ini文件初始化文件无法读取！"));
}

TEST_F(ProfileRelayTest, TheServersAnswerIsCheckedAgainstTheMemberAndHisAddress)
{
    desk.QueueAnswer(IDOK);
    desk.QueueAnswer(IDOK);
    Deliver(server80, "user_Refurbish_ok___000123~@127.9.9.9~@");
    Deliver(server80, "user_Refurbish_ok___000123~@" + own + "~@");
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("更新失败，请重新更新..."));
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("更新成功,欢迎使用Dastra互动商务系统！"));
    // Even the accepted answer leaves the fixture's name as it was.
    EXPECT_EQ(Member().name, "名字");
}

TEST_F(ProfileRelayTest, SettingsTakeEffectAtOnceOnlyFromThisMachineAndInTheirForm)
{
    Deliver(child, "Hoskandel_change____100101");
    // The six characters map in order to sound, tray blink, keep-alive, start hidden, invisible
    // and LED alert.
    EXPECT_EQ(std::string({Member().soundOn, Member().trayBlinkOn, Member().keepAliveOn, Member().startHidden,
                           Member().invisible, Member().ledAlertOn}),
              "100101");
    // Five and seven characters and a letter are refused, as is a valid text from another machine,
    // so invisible stays '0' from "100101".
    for (const char* bad : {"Hoskandel_change____11111", "Hoskandel_change____11111x", "Hoskandel_change____1111111"})
        Deliver(child, bad);
    FromStranger("Hoskandel_change____111111");
    EXPECT_EQ(Member().invisible, '0');

    // Invisible: the server's presence question goes unanswered.
    Deliver(child, "Hoskandel_change____000010");
    EXPECT_EQ(Member().invisible, '1');
    Deliver(server83, "Are_You_Online_uID?1000123~@000777~@");
    platform::PumpEvents(100);
    EXPECT_TRUE(server83.got.empty());
}

TEST_F(ProfileRelayTest, StatementQueriesAndAnswersPassUnchanged)
{
    // The statement program listens on this machine at port 98; the server's answers go there.
    PeerSocket statement;
    ASSERT_TRUE(statement.Open(own, 98));
    const std::string query = "Money_search_inOut__0~@10~@[dateTime] like  '26-12-14*' and [psID] = '000123'~@";
    Deliver(child, query);
    FromStranger(query);
    Deliver(child, "Money_search_inOut__0~@10~@[dateTime] like  '26-12-14*' and [psID] = '000999'~@");
    const std::string answer = "Money_search_inOutOk0~@1~@000123~@000777~@K币:120~@对话转帐~@26-12-14 10:01:02~@";
    Deliver(server80, answer);
    ASSERT_TRUE(statement.WaitFor(1));
    ASSERT_TRUE(server80.WaitFor(1));
    platform::PumpEvents(100);
    // Only the child's query naming the own ID reaches the server, exactly once; the stranger's
    // copy and the one for 000999 are dropped, and the answer reaches port 98 unchanged.
    EXPECT_EQ(server80.Texts(), std::vector<std::string>{query});
    EXPECT_EQ(statement.Texts(), std::vector<std::string>{answer});
}

} // namespace
