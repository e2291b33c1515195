// Sending from the chat window: the input rules, message ids, resends and drops, the five
// waiting messages, the status line, the acknowledgement and the phrase menus.
#include <gtest/gtest.h>

#include "afxkbd.h"
#include "talk_fixture.h"
#include "testdrive.h"

namespace {

using ttest::TalkTest;
using ttest::Utf8;

const std::string kA64(64, 'a'), kA65(65, 'a'), kA99(99, 'a'), kA100(100, 'a');

TEST_F(TalkTest, InputRulesDecideWhatIsSent)
{
    struct Case {
        const char* what;
        char sendKey;                    // setup.ini: '1' Ctrl+Enter sends
        std::vector<std::string> typing; // the input's texts, one change each
        const char* key;                 // then this key, or none
        std::vector<std::string> sent;   // chat texts that left
        std::string status;              // the status line after it
        std::string box;                 // a box it showed
        std::string input;               // the input after it
    };
    const std::string wait = "状态提示";
    const Case cases[] = {
        {"a message", '0', {"你好"}, "enter", {"你好"}, wait, "", ""},
        {"blanks and line breaks only", '0', {" \r\n "}, "enter", {}, "没有要发送的内容！", "", ""},
        {"a field mark", '0', {"a~@b"}, "enter", {}, "非法数据", "", ""},
        {"an empty line", '0', {"a\r\n\r\nb"}, "enter", {}, "非法数据", "", ""},
        {"a record mark", '0', {"x]]y"}, "enter", {}, wait, "提示：不能含有“]]”符号，请重新输入...", "x]]y\r\n"},
        {"brackets at both ends", '0', {"]ab]"}, "enter", {" ]ab] "}, wait, "", ""},
        {"a blank after byte 65, not inside a character", '0', {kA65, kA64 + "中文"}, "enter", {kA64 + " 中文"}, wait,
         "", ""},
        {"Ctrl+Enter makes a line in Enter mode", '0', {"ab"}, "ctrl+enter", {}, wait, "", "ab\r\n"},
        {"past 100 bytes is taken back", '0', {kA99, kA99 + "bc"}, nullptr, {}, wait, "提示：系统一次只能发送50个汉字。",
         kA99},
        {"Enter cannot end 100 bytes", '0', {kA100}, "enter", {}, wait, "提示：系统一次只能发送50个汉字。", kA100},
        {"Ctrl+Enter sends in its mode", '1', {"ab"}, "ctrl+enter", {"ab"}, wait, "", ""},
        {"Enter makes a line in Ctrl+Enter mode", '1', {"ab"}, "enter", {}, wait, "", "ab\r\n"},
        {"Ctrl+Enter sends 100 bytes", '1', {kA100}, "ctrl+enter", {kA100}, wait, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        WriteSetup(c.sendKey);
        Open();
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        for (size_t i = 0; i < c.typing.size(); ++i)
            Type(c.typing[i], i + 1 == c.typing.size() ? c.key : nullptr);
        hub.WaitFor(2 * c.sent.size());
        platform::PumpEvents(20);
        EXPECT_EQ(SentTexts(), c.sent);
        EXPECT_EQ(Text(IDC_STATUS), c.status);
        EXPECT_EQ(LastBox(), c.box.empty() ? "" : Utf8(c.box.c_str()));
        EXPECT_EQ(Text(IDC_INPUT), c.input);
        // The keys were let go again.
        EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
        EXPECT_GE(GetAsyncKeyState(VK_RETURN), 0);
    }
}

// The send key's byte once went into setup.ini in place, unchecked: a full disk kept the
// old key without a word.
TEST_F(TalkTest, TheSendKeyIsKeptInSetupIniOrTheMemberIsToldItWasNot)
{
    const std::string setup = "version number=2.000" + std::string("83867915490321765831") + "0"
                            + std::string("4589126709342518736503917264850129384756102938475610");
    struct Case {
        const char* what;
        std::string before;
        long long room;    // the disk's room while the key is written, -1 all it has
        std::string after; // setup.ini then
        bool box;
    };
    const Case cases[] = {
        {"Ctrl+Enter", setup, -1, setup.substr(0, 40) + "1" + setup.substr(41), false},
        {"a file too short for the key", "version number=2.000", -1,
         "version number=2.000" + std::string(20, '0') + "1", false},
        {"a full disk", setup, 0, setup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        desk.messageBoxes.clear();
        dir.Write("setup.ini", c.before);
        Open();
        if (c.box)
            desk.QueueAnswer(IDOK);
        platform::SetTestDiskRoom(c.room);
        bool clicked = Click(IDC_SEND_CTRL_ENTER);
        platform::SetTestDiskRoom(-1);
        ASSERT_TRUE(clicked);
        EXPECT_EQ(dir.Read("setup.ini"), c.after);
        EXPECT_FALSE(dir.Exists("setup.ini.new"));
        EXPECT_EQ(LastBox(), c.box ? Utf8("初始化文件无法读取！") : "");
        // The choice holds for this window all the same.
        EXPECT_EQ(dlg->SendsOnCtrlEnter(), true);
    }
}

TEST_F(TalkTest, AThirdMessageInOneSecondIsRefused)
{
    Open();
    CWnd* ok = dlg->GetDlgItem(IDC_OK_TEXT);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::ClickControl(ok));
    platform::AdvanceTestClock(1);
    ASSERT_TRUE(platform::ClickControl(ok));
    ASSERT_TRUE(hub.WaitFor(6));
    platform::PumpEvents(40);
    std::vector<std::string> ids;
    for (const auto& s : SentMessages())
        ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"[260305102030]", "[1260305102030]", "[260305102031]"}));
    // Each message goes first as the activity notice, then in its envelope.
    EXPECT_EQ(hub.got[0].text, "jxx_data_out_all_ok_000123~@000456~@m[260305102030]OK");
    EXPECT_EQ(hub.got[1].text,
              "jxx_data_out_transmthome.b]jxx_data_out_to_ser_4~@000456~@000123~@甲方~@home.a~@[260305102030]OK");
    EXPECT_EQ(Text(IDC_STATUS), "请等待2-5秒后再发送！");
}

TEST_F(TalkTest, AMessageIsResentAt150And250And350TicksAndDroppedAt400)
{
    Open();
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    ASSERT_TRUE(hub.WaitFor(2));
    std::string envelope = hub.got[1].text;
    hub.got.clear();
    struct Step {
        int ticks;
        size_t sent;
    } steps[] = {{149, 0}, {1, 1}, {99, 1}, {1, 2}, {99, 2}, {1, 3}, {49, 3}, {1, 3}, {200, 3}};
    // The registration goes now and then meanwhile; only the envelopes are counted.
    auto envelopes = [&] {
        std::vector<std::string> sent;
        for (const auto& r : hub.got)
            if (r.text.rfind("short_cent_ini_start", 0) != 0)
                sent.push_back(r.text);
        return sent;
    };
    int total = 0;
    for (const Step& s : steps) {
        Ticks(s.ticks);
        total += s.ticks;
        platform::PumpUntil([&] { return envelopes().size() >= s.sent; }, 3000);
        platform::PumpEvents(20);
        SCOPED_TRACE(total);
        ASSERT_EQ(envelopes().size(), s.sent);
        for (const std::string& sent : envelopes())
            EXPECT_EQ(sent, envelope);
        EXPECT_EQ(dlg->Pending(0).waiting, total < 400 ? 1 : 0);
    }
    // The member is not told; the entry keeps its marker.
    EXPECT_EQ(Lines()[12], "甲方 （26-03-05  10:20:30）  正在发送...");
}

TEST_F(TalkTest, FiveWaitingMessagesRefuseASixthAndTheStatusGoesAfter100Ticks)
{
    Open();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Click(IDC_OK_TEXT));
        platform::AdvanceTestClock(1);
    }
    Ticks(60);
    Type("第六条");
    hub.WaitFor(10);
    platform::PumpEvents(20);
    EXPECT_EQ(SentTexts().size(), 5u);
    EXPECT_EQ(Text(IDC_STATUS), "请等待2-5秒后再发送！");
    EXPECT_EQ(Text(IDC_INPUT), "第六条\r\n");
    // The countdown that ran since the start is not begun again.
    Ticks(39);
    EXPECT_EQ(Text(IDC_STATUS), "请等待2-5秒后再发送！");
    Ticks(1);
    EXPECT_EQ(Text(IDC_STATUS), "");
    // A new text counts its own 100 ticks.
    ASSERT_TRUE(Click(IDC_SEND));
    EXPECT_EQ(Text(IDC_STATUS), "请等待2-5秒后再发送！");
    Ticks(99);
    EXPECT_EQ(Text(IDC_STATUS), "请等待2-5秒后再发送！");
    Ticks(1);
    EXPECT_EQ(Text(IDC_STATUS), "");
}

TEST_F(TalkTest, AnAcknowledgementEndsItsOwnMarkerWithTheAutomaticReply)
{
    Open();
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    ASSERT_TRUE(hub.WaitFor(2));
    const std::string id = "[260305102030]";
    // The peer's text holds the id and something like a marker after it.
    platform::AdvanceTestClock(1);
    Incoming("[260305102031]", id + "）  正在发送...");
    Ack(id, "@@~对方正在开会，请稍后联系");
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[9], "甲方 （26-03-05  10:20:30）对方正在开会，请稍后联系");
    EXPECT_EQ(lines[10], "OK");
    EXPECT_EQ(lines[12], "乙方 （26-03-05  10:20:31）");
    EXPECT_EQ(lines[13], id + "）  正在发送...");
    EXPECT_EQ(dlg->Pending(0).waiting, 0);

    // A second acknowledgement changes nothing.
    Ack(id, "");
    EXPECT_EQ(Lines(), lines);
    // One without a reply just ends the marker.
    platform::AdvanceTestClock(1);
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    Ack("[260305102032]", "OK");
    EXPECT_EQ(Lines()[12], "甲方 （26-03-05  10:20:32）");
}

// An own line was recorded as said when it left, though the hub's word filter dropped it
// or the peer never got it: only its acknowledgement puts it into the transcript, with
// the time it was sent.
TEST_F(TalkTest, AnOwnLineIsRecordedAsSaidOnlyOnceAcknowledged)
{
    const std::string said = "甲方]]合同明天签]]26-03-05  10:20:31]]000123]]000456]]home.a]]\r\n";
    dir.Write("000123_000456.txt", "");
    Open();
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    platform::AdvanceTestClock(1);
    Type("合同明天签");
    ASSERT_TRUE(hub.WaitFor(4));
    platform::AdvanceTestClock(1);
    EXPECT_TRUE(platform::PumpUntil([&] { return !dlg->TranscriptWaiting(); }, 4000));
    EXPECT_EQ(dir.Read("000123_000456.txt"), "");
    Ack("[260305102031]", "合同明天签");
    EXPECT_EQ(dir.Read("000123_000456.txt"), said);

    // The first line is given up, and the window closes: it was never said, nor was the
    // leave notice nobody acknowledged.
    Ticks(400);
    dlg->OnCancel();
    EXPECT_EQ(dir.Read("000123_000456.txt"), said);
}

// A window the hub ended (a main client started again did not know it) went without a
// word, and the line the member had typed while the main client was away was lost.
TEST_F(TalkTest, AWindowTheHubEndsNamesItsUnacknowledgedLinesAndPutsThemBackIntoItsInput)
{
    Open();
    Type("我方同意价格");
    platform::AdvanceTestClock(1);
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    ASSERT_TRUE(hub.WaitFor(4));
    Ack("[260305102031]", "OK");
    hub.got.clear();

    desk.QueueAnswer(IDOK);
    Deliver("plimb_change_Cancel_");
    EXPECT_FALSE(dlg->Closed());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(LastBox(), Utf8("提示：对话窗口已被主程序结束，以下消息对方没有收到，已放回输入框：\r\n\r\n我方同意价格"));
    EXPECT_EQ(Text(IDC_INPUT), "我方同意价格");
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[9], "甲方 （26-03-05  10:20:30）  未送达");
    EXPECT_EQ(lines[12], "甲方 （26-03-05  10:20:31）");
    // It lets the transcript go for a new window with the peer, resends and registers no
    // more, takes nothing and sends nothing.
    EXPECT_FALSE(dlg->TranscriptOpen());
    Ticks(400);
    Incoming("[260305102040]", "在吗");
    ASSERT_TRUE(Click(IDC_SEND));
    EXPECT_EQ(Text(IDC_STATUS), "对话已结束，请关闭后重新打开对话窗口");
    EXPECT_EQ(Text(IDC_INPUT), "我方同意价格");
    EXPECT_EQ(Lines(), lines);
    // The member closes it, silently.
    dlg->OnCancel();
    EXPECT_TRUE(dlg->Closed());
    platform::PumpEvents(50);
    EXPECT_TRUE(hub.got.empty());
}

TEST_F(TalkTest, PhraseMenusSendTheChosenPhrase)
{
    Open();
    platform::PopupMenuScript menus;
    menus.QueueChoice(32778);
    ASSERT_TRUE(Click(IDC_GREETINGS));
    hub.WaitFor(2);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].items.size(), 4u);
    EXPECT_EQ(SentTexts(), std::vector<std::string>{"好久没见了"});
    // Releasing the mouse over the send button opens no menu.
    ASSERT_TRUE(Click(IDC_SEND));
    platform::PumpEvents(40);
    EXPECT_EQ(menus.shown.size(), 1u);
}

} // namespace
