// Leave words: the title and body of a message card, the reply subject, the hand-over
// texts to the message programs, the daily limit, the notifier and who may send the codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "CardTables.h"
#include "LeaveWords.h"
#include "SenderBlock.h"
#include "SenderRules.h"
#include "page_fixture.h"
#include "waits.h"
#include "afxprocscan.h"
#include "afxprocess.h"

namespace {

using vtest::PageAloneTest;
using vtest::PageInWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

// Programs started whose file name ends with program.
int LaunchCount(const vtest::MemberDesktop& desk, const std::string& program)
{
    int n = 0;
    // Each launch adds 1 when its program path ends with the whole of program. The size check
    // comes first so compare is never given a start before the path's beginning. A path ending in
    // "Pondrelo.exe" matches "Pondrelo.exe", while one ending in "PondreloLW.exe" does not.
    for (const auto& l : desk.launches)
        n += l.program.size() >= program.size() &&
             l.program.compare(l.program.size() - program.size(), program.size(), program) == 0;
    return n;
}

// The text of hand-over block name.
CString BlockText(const char* name)
{
    CString text;
    HANDLE keep = nullptr;
    // A failed read is recorded as a test failure naming the block, but whatever text holds is
    // still returned.
    EXPECT_EQ(ReadHandOverMapping(name, text, keep), HandOverResult::Done) << name;
    // ReadHandOverMapping may hand back a handle in keep; it is closed here so that no read leaves
    // one open.
    if (keep)
        CloseHandle(keep);
    return text;
}

// Repeats piece n times; n of zero or less gives an empty string.
CString Times(const char* piece, int n)
{
    CString out;
    for (int i = 0; i < n; i++)
        out += piece;
    return out;
}

// Each case runs MessageTitle with own ID 000123 and name 王五. The expectations show several rules.
// An empty subject becomes the own ID. The "原主题：" prefix and a reply's "...(name)" are dropped. A
// "]" in the message turns full-width. The cut keeps at most 22 bytes. For example, "a"+ten+"百" is
// 23 bytes, and stopping at 22 would split 百, so 21 bytes stay; "ab"+ten+"c" ends a whole
// character at byte 22 and keeps 22.
TEST(LeaveWords, TitleCutsOnCharacterBoundaries)
{
    const CString ten = "一二三四五六七八九十";
    struct Case {
        const char* what;
        CString subject, message, title;
    } cases[] = {
        {"to a friend: own ID", "", "你好", "000123/你好...(王五)"},
        {"on a card: subject keeps its CR LF pairs", "原主题：二手车\r\n\r\n", "多少钱", "二手车\r\n\r\n/多少钱...(王五)"},
        {"22 bytes stay whole", "abcdefghijklmnopqrstuv", "m", "abcdefghijklmnopqrstuv/m...(王五)"},
        {"23 bytes, odd singles: 21", "a" + ten + "百", "", "a" + ten + "/...(王五)"},
        {"23 bytes, even singles: 22", "ab" + ten + "c", "", "ab" + ten + "/...(王五)"},
        {"ends with / already", "问价/", "x", "问价/x...(王五)"},
        {"a reply's sender name is cut", "回复：X...(李四)\r\n\r\n", "好", "回复：X/好...(王五)"},
        {"46 bytes, odd singles", "", "ab" + Times("中", 20), "000123/ab" + Times("中", 18) + "...(王五)"},
        {"message cannot end the manager's subject", "", "a\r\n\r\n]b", "000123/a\r\n\r\n］b...(王五)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leavewords::MessageTitle(c.subject, c.message, "000123", "王五"), c.title) << c.what;
}

// A subject without "回复：" keeps its whole text after the mark. One that already has the mark loses
// its trailing "...(李四)" instead of gaining a second mark. "]" turns full-width here too.
TEST(LeaveWords, ReplySubjectAddsTheMarkOnce)
{
    struct Case {
        const char* subject;
        const char* reply;
    } cases[] = {
        {"二手车/多少钱...(李四)", "回复：二手车/多少钱...(李四)"},
        {"回复：二手车/多少钱...(李四)", "回复：二手车/多少钱"},
        {"回复：没有名字", "回复：没有名字"},
        {"x\r\n\r\n]y", "回复：x\r\n\r\n］y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leavewords::ReplySubject(c.subject), CString(c.reply)) << c.subject;
}

TEST(LeaveWords, SenderMarksAndSmallRules)
{
    // Removing "(lw:" from "d((lw:lw:e" leaves "d(lw:e", which holds the mark again. The expected
    // "de" shows stripping goes on until no mark remains.
    EXPECT_EQ(sender::StripSenderMarks("a(lw:1]b]c]d((lw:lw:e"), CString("a1]b]c]de"));
    // The body keeps the subject, adds "留  言：" and the message, then closes with the sender block
    // "(lw:id]name]server]".
    EXPECT_EQ(leavewords::MessageBody("原主题：S\r\n\r\n", "m", "000123", "王五", "home.host"),
              CString("原主题：S\r\n\r\n留  言：m(lw:000123]王五]home.host]"));

    // Per the expectations, '0' and a non-digit allow nothing. '3' allows while fewer than three
    // were published, and '9' still allows at 500.
    struct Limit {
        char digit;
        int published;
        bool allows;
    } limits[] = {{'0', 0, false}, {'x', 0, false}, {'3', 2, true}, {'3', 3, false}, {'9', 500, true}};
    for (const Limit& l : limits)
        EXPECT_EQ(leavewords::DailyLimitAllows(l.digit, l.published), l.allows) << l.digit << l.published;

    // Per the expectations, "1" gives 2 minutes at star 3 but 1 at star 4, while "720" and "30"
    // pass through unchanged. "5" at star 5, a leading zero and an empty text all give 0.
    struct Interval {
        const char* text;
        int star, minutes;
    } intervals[] = {{"1", 3, 2}, {"1", 4, 1}, {"720", 0, 720}, {"30", 3, 30}, {"5", 5, 0}, {"030", 5, 0}, {"", 5, 0}};
    for (const Interval& i : intervals)
        EXPECT_EQ(leavewords::PollInterval(i.text, i.star), i.minutes) << i.text << " star " << i.star;
}

TEST(LeaveWords, CodesComeFromTheirSenderOnly)
{
    SenderFacts facts;
    facts.ownId = "000123";
    facts.isOwnProgram = [](const CString& a, UINT) { return a == "127.0.0.9"; };
    facts.isServer = [](const CString& a) { return a == "127.0.0.2"; };
    struct Case {
        const char* code;
        const char* from;
        bool allowed;
    } cases[] = {
        {"leave_words_pub_1___", "127.0.0.9", true},   {"leave_words_pub_1___", "127.0.0.7", false},
        {"leave_words_pub_1___", "127.0.0.2", false},  {"pondreloLW_get_time_", "127.0.0.9", true},
        {"pondreloLW_get_time_", "127.0.0.2", false},  {"Trellowen_del_rec___", "127.0.0.7", false},
        {"Trellowen_del_rec___", "127.0.0.9", true},   {"if_have_leave_wor_ok", "127.0.0.2", true},
        {"if_have_leave_wor_ok", "127.0.0.9", false},  {"leave_words_da_error", "127.0.0.9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SenderAllowed(c.code, "x", c.from, 4000, facts), c.allowed) << c.code << " from " << c.from;
}

class LeaveWordPageTest : public PageAloneTest {
protected:
    void SetUp() override
    {
        PageAloneTest::SetUp();
        EditMember([&](OwnUserRecord& u) {
            u.ownIp = "127.0.0.9";
            u.homeServer = "home.host";
            u.pollMultiplier = 1;
            u.onlineText = "在线";
        });
    }
    int Launches(const std::string& program) const { return LaunchCount(desk, program); }
    CString Block(const char* name) { return BlockText(name); }
    void Dispatch(const char* code, const CString& payload, UINT port = 4000)
    {
        vtest::DeliverToPage(*page, code, payload, port, "127.0.0.9");
    }
    // Selects a card whose classify "E卡通000123" names the member's own ID. That marks it as a
    // message to him, and the read and reply paths require it.
    void SelectMessage(const CString& subject, const CString& body)
    {
        vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) {
            sel.psId = "a77";
            sel.classify = "E卡通000123";
            sel.subject = subject;
            sel.content = body;
            sel.resetDate = "2026-12-14 10:00:00";
            sel.star = "";
        });
    }
    // For the test's lifetime, VORNASIL_SCOPE holds a value containing this process's ID, so runs
    // in different processes get different values.
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "leavewords" + std::to_string(platform::CurrentProcessId())};
};

TEST_F(LeaveWordPageTest, PublishedMessageCarriesOnlyTheHubsSenderBlock)
{
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrLeaveWordLimit] = '9'; });
    // The payload is "]recipient]message", and the message carries a forged "(lw:" block.
    Dispatch("leave_words_pub_1___", "]100001]假的(lw:999999]冒名]x]真话]完");
    const CardSlot& card = page->OwnSlots().Slot(17);
    // The forged mark is stripped from the text, and the member's own block is appended.
    // ReadSenderBlock below therefore finds 000123, not 999999.
    EXPECT_EQ(card.content, CString("留  言：假的999999]冒名]x]真话]完(lw:000123]王五]home.host] "));
    EXPECT_EQ(card.subject, CString("000123/假的999999]冒名]x]真话]完...(王五)"));
    EXPECT_EQ(page->AccessSlotAttribute("classify", SlotAccess::Read, "", 17), CString("E卡通100001"));
    EXPECT_EQ(page->AccessSlotAttribute("deletedate", SlotAccess::Read, "", 17), CString("168"));
    sender::Block block = sender::ReadSenderBlock(card.content);
    EXPECT_EQ(block.id, CString("000123"));
}

TEST_F(LeaveWordPageTest, ASenderWhoseNameHoldsTheBlockMarkCanBeReadAndAnswered)
{
    // The profile form takes such a name; every card the member sends must still name him.
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrLeaveWordLimit] = '9';
        u.name = "王(lw:五";
    });
    // Even with a name holding "(lw:", the block written must read back whole. The name comes back
    // with the mark removed.
    Dispatch("leave_words_pub_1___", "]100001]你好");
    sender::Block block = sender::ReadSenderBlock(page->OwnSlots().Slot(17).content);
    ASSERT_TRUE(block.found);
    EXPECT_EQ(block.id, CString("000123"));
    EXPECT_EQ(block.name, CString("王五"));
    EXPECT_EQ(block.server, CString("home.host"));
    EXPECT_EQ(block.before, CString("留  言：你好"));
}

TEST_F(LeaveWordPageTest, OneNoticeProgramAtATimeANewNoticeReplacesItsText)
{
    // A notice program runs from the program folder (a long sleep under its name).
    const std::string program = std::string((LPCTSTR)ProgramFolder()) + "Pondrelo";
    // Copying /bin/sleep under the notice program's name gives a long-lived process that the
    // page's running-program check finds.
    std::filesystem::copy_file("/bin/sleep", program);
    platform::Process notice;
    ASSERT_TRUE(notice.Start(program, {"60"}));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return !platform::ProcessesRunningProgram((LPCTSTR)(ProgramFolder() + "Pondrelo.exe")).empty(); }));
    // A flood of the server's confirmations and of refused leave words starts no other one;
    // the open one is handed the latest text.
    for (int i = 0; i < 30; i++)
        Dispatch("vrm_edit_psID_nei_c1", "");
    EXPECT_EQ(Block("Pondrelo"), CString("提示：保存成功！"));
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrLeaveWordLimit] = '0'; });
    // With the limit digit '0', every publish is refused. Each refusal replaces the notice text,
    // again without a launch.
    for (int i = 0; i < 30; i++)
        Dispatch("leave_words_pub_1___", "]100001]x");
    EXPECT_EQ(Launches("Pondrelo.exe"), 0);
    EXPECT_EQ(Block("Pondrelo"), CString("你没有留言的权限，或当天的留言达到了最大值！"));
    // Once it has closed, the next notice starts one again.
    notice.Kill();
    // The next notice may start a program only after the running one has exited.
    ASSERT_TRUE(notice.Wait(10000));
    Dispatch("vrm_edit_psID_nei_c1", "");
    EXPECT_EQ(Launches("Pondrelo.exe"), 1);
}

TEST_F(LeaveWordPageTest, OneNotifierAtATimeAndOnlyItsIntervals)
{
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrStarLevel] = '3'; });
    // Two server answers in a row start the notifier once.
    Dispatch("if_have_leave_wor_ok", "");
    Dispatch("if_have_leave_wor_ok", "");
    EXPECT_EQ(Launches("PondreloLW.exe"), 1);
    EXPECT_EQ(Block("Pondrelo"), CString("(sd:playjvx.exe)127.0.0.9]提示：您有新的留言！"));

    // After "5" the multiplier stays 1, and another answer starts no second notifier. After "1" at
    // star 3 the multiplier becomes 2, matching PollInterval("1", 3), and the next answer starts
    // one.
    Dispatch("pondreloLW_get_time_", "5");
    EXPECT_EQ(Member().pollMultiplier, 1);
    Dispatch("if_have_leave_wor_ok", "");
    EXPECT_EQ(Launches("PondreloLW.exe"), 1);

    Dispatch("pondreloLW_get_time_", "1");
    EXPECT_EQ(Member().pollMultiplier, 2);
    Dispatch("if_have_leave_wor_ok", "");
    EXPECT_EQ(Launches("PondreloLW.exe"), 2);
}

TEST_F(LeaveWordPageTest, ReadAndReplyHandTheSenderOfTheLastBlock)
{
    // The body holds a forged block before the real last one. Trellowen must be handed the last
    // block's sender 100001 李四 home.host, followed by the content cut before that last block.
    SelectMessage("二手车\r\n\r\n/多少钱...(李四)",
                  "原主题：二手车\r\n\r\n留  言：多少钱(lw:999999]冒名]x](lw:100001]李四]home.host]");
    ASSERT_TRUE(page->LeaveWords().OpenSelectedLeaveWord());
    EXPECT_EQ(Block("Trellowen"), CString("回复：二手车\r\n\r\n/多少钱...(李四)\r\n\r\n]a77]127.0.0.9]李四]100001]home.host]"
                                          "2026-12-14 10:00:00]原主题：二手车\r\n\r\n留  言：多少钱(lw:999999]冒名]x]"));
    EXPECT_EQ(Launches("Trellowen.exe"), 1);

    SelectMessage("回复：二手车...(李四)", "好(lw:100001]李四]home.host]");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_REPLY_LEAVE_WORD, 0), 0);
    // The reply hand-over is subject, sender ID, own IP and sender name, each field ended by "]".
    EXPECT_EQ(Block("glemwik"), CString("回复：二手车\r\n\r\n]100001]127.0.0.9]李四]"));
    EXPECT_EQ(Launches("Glemwik.exe"), 1);

    // Not a message to the member, or no sender: nothing opens.
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) { sel.classify = "E卡通100001"; });
    // A card classified for 100001 is not a message to the member, so nothing opens.
    EXPECT_FALSE(page->LeaveWords().OpenSelectedLeaveWord());
    SelectMessage("x", "no block");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_REPLY_LEAVE_WORD, 0), 0);
    EXPECT_EQ(Launches("Glemwik.exe"), 1);
}

TEST_F(LeaveWordPageTest, MessageOnACardGoesToItsOwnerOrTheAdministrator)
{
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) {
        sel.psId = "345678-3";
        sel.subject = "二手车";
        sel.name = "张三";
        sel.content = "";
        sel.star = "5";
    });
    // RememberStarRule records the selected card's star rule. The menu command after it checks
    // that rule before starting Glemwik.
    page->RememberStarRule("345678-3");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LEAVE_MESSAGE, 0), 0);
    // The owner ID is the psId before "-3", and the subject gains the "原主题：" prefix and a CR LF
    // pair.
    EXPECT_EQ(Block("glemwik"), CString("原主题：二手车\r\n\r\n]345678]127.0.0.9]张三]"));
    // The owner's name is his own text: it ends no field, and the message stays his.
    vtest::SelectCardFromSearch(*page,
                                [&](carddetails::CardFields& sel) { sel.name = "Wang\r\n\r\n]000999]127.0.0.1]Wang"; });
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LEAVE_MESSAGE, 0), 0);
    // Every "]" in the owner's name turns full-width, so the name cannot add fields, and the
    // recipient stays 345678.
    EXPECT_EQ(Block("glemwik"), CString("原主题：二手车\r\n\r\n]345678]127.0.0.9]Wang\r\n\r\n］000999］127.0.0.1］Wang]"));
    // A category's own card ("餐饮100003"): the message goes to the administrator.
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) {
        sel.psId = "100003-3";
        sel.name = "张三";
    });
    page->RememberStarRule("100003-3");
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LEAVE_MESSAGE, 0), 0);
    // Card 100003 belongs to a category, so the recipient becomes administrator 200302 高级管理员.
    EXPECT_EQ(Block("glemwik"), CString("原主题：二手车\r\n\r\n]200302]127.0.0.9]高级管理员]"));
    EXPECT_EQ(Launches("Glemwik.exe"), 3);

    // An owner who takes messages from three-star members only: refused with a box,
    // nothing started.
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) {
        sel.psId = "100009-1";
        sel.content = "只接受三星级会员留言";
    });
    desk.QueueAnswer(IDOK);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_LEAVE_MESSAGE, 0), 0);
    // The three-star rule refuses the member, so the launch count stays at 3 and a box explains
    // why.
    EXPECT_EQ(Launches("Glemwik.exe"), 3);
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("留言失败：您的信誉星级太低，请升星级！"));

    // A short comment needs no star rule: the card and the member go to the outside program.
    EditMember([&](OwnUserRecord& u) {
        u.id = "000123";
        u.name = "王五";
    });
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) { sel.content = "卖车]便宜"; });
    page->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_POST_COMMENT, 0), 0);
    // Sarnite gets the card's psId, own IP, owner name, member ID, member name and the card
    // content, whose "]" stays as written.
    EXPECT_EQ(Block("sarnite"), CString("100009-1]127.0.0.9]张三]000123]王五]卖车]便宜"));
    EXPECT_EQ(Launches("Sarnite.exe"), 1);
}

TEST_F(LeaveWordPageTest, ManagerDeletesOnlyTheSelectedCard)
{
    vtest::SelectCardFromSearch(*page, [&](carddetails::CardFields& sel) { sel.psId = "a77"; });
    // The payload names a card other than the selected a77, so no manager port is recorded.
    Dispatch("Trellowen_del_rec___", "a78", 5001);
    EXPECT_EQ(page->OwnSlots().ManagerPort(), 0u);
    Dispatch("Trellowen_del_rec___", "a77", 5001);
    EXPECT_EQ(page->OwnSlots().ManagerPort(), 5001u);
}

// The page in a signed-in window; the leave-a-message window is a socket of this machine.
class LeaveWordWindowTest : public PageInWindowTest {
protected:
    void SetUp() override
    {
        PageInWindowTest::SetUp();
        // The window socket is opened on this machine, which is what lets its codes pass the hub's
        // sender check.
        ASSERT_TRUE(window.Open(own, 0));
        EditMember([&](OwnUserRecord& u) {
            u.name = "王五";
            u.homeServer = "home.host";
            u.onlineText = "在线";
            u.memberAttributes[kAttrLeaveWordLimit] = '2';
        });
        // Earlier traffic is cleared so that Published counts only this test's cards.
        server80.got.clear();
    }
    // The window sends a message; the hub's answer.
    std::string Send(const std::string& payload)
    {
        window.got.clear();
        window.Send("leave_words_pub_1___" + payload, own, 80);
        // Waits for one answer; "(no answer)" makes a missing reply show up in the comparison.
        return window.WaitFor(1) ? window.got[0].text : "(no answer)";
    }
    // Counts the card publishes sent to the server on port 80.
    size_t Published() { return server80.TextsWithCode("psm_data_publish_all").size(); }
    void SetOnline(bool online)
    {
        EditMember([&](OwnUserRecord& u) { u.onlineText = online ? "在线" : "离线"; });
    }

    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "leavewordwindow" + std::to_string(platform::CurrentProcessId())};
    PeerSocket window;
};

// The window is told a message was kept only once its card went to the server; when it
// did not go, why (the window shows it and keeps the text), with no box of the hub's own,
// and only messages that went count against the day's limit.
TEST_F(LeaveWordWindowTest, KeptOnlyOnceItWentOutAndOnlyThenCounted)
{
    const std::string done = "leave_words_pub_done";
    const struct {
        const char* what;
        bool online;
        std::string payload, answer;
    } refused[] = {
        {"a recipient that is no member", true, "]1000' or 1=1]a", "0"},
        {"a subject without a star rule", true, "原主题：S\r\n\r\n]100001]b", "0"},
        {"a banned word inside an everyday one", true, "]100001]请帮我举报那个赌博网站，谢谢",
         "0提示：内容含有禁止发送的词语，提交失败！"},
        {"offline", false, "]100001]你好",
         "0离线状态,提交失败！\r\n\r\n可能是网络不通，或系统有问题\r\n\r\n请确认系统为在线状态时，重新提交！"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        SetOnline(c.online);
        // Each refusal answers done plus "0", followed by the reason the window shows. No card
        // goes out and no box opens.
        EXPECT_EQ(Send(c.payload), done + c.answer);
    }
    // The star-rule refusal is also written to the Pondrelo notice block.
    EXPECT_EQ(BlockText("Pondrelo"), CString("留言失败：您的信誉星级太低，请升星级！"));
    platform::PumpEvents(50);
    EXPECT_EQ(Published(), 0u);
    EXPECT_TRUE(desk.messageBoxes.empty());

    // The day's two, each heard once its card has gone; the third is over the limit.
    SetOnline(true);
    EXPECT_EQ(Send("]100001]one"), done + "1");
    EXPECT_EQ(Send("]100002]two"), done + "1");
    // The two accepted sends are answered "1" only after their cards went out. This waits until
    // the server has seen both.
    ASSERT_TRUE(platform::RunUntil([&] { return Published() >= 2; }, 2000));
    int notices = LaunchCount(desk, "Pondrelo.exe");
    // The limit digit '2' is used up, so the third send answers "0" and starts one more notice
    // with the limit text.
    EXPECT_EQ(Send("]100003]three"), done + "0");
    EXPECT_EQ(LaunchCount(desk, "Pondrelo.exe"), notices + 1);
    EXPECT_EQ(BlockText("Pondrelo"), CString("你没有留言的权限，或当天的留言达到了最大值！"));
    // Slot 17 holds the last accepted message. The refused third one neither replaced it nor
    // reached the server.
    EXPECT_EQ(Page().OwnSlots().Slot(17).subject, CString("000123/two...(王五)"));
    platform::PumpEvents(50);
    EXPECT_EQ(Published(), 2u);
}

} // namespace
