// The chat window's start, its registration and closing datagrams, what it takes from
// whom, incoming messages with their display, transcript and history, the title
// flashing and the transcript it loads at start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "afxgdi.h"
#include "CommandDatagram.h"
#include "TalkText.h"
#include "talk_fixture.h"

namespace {

using ttest::TalkTest;
using ttest::Utf8;

struct Closing {
    const char* what;
    int from;  // 0 the hub, 1 another machine's port 80, 2 the hub's address from another port, -1 the member
    const char* datagram;
    bool closes;
    std::vector<std::string> sent;  // the datagrams the hub got, codes and payloads
};

TEST_F(TalkTest, TheWindowClosesOnlyWhenItsHubOrTheMemberSays)
{
    const std::string notice = "》对方已经退出！";
    const std::vector<std::string> leaving{
        "jxx_data_out_all_ok_000123~@000456~@m[260305102030]" + notice,
        "jxx_data_out_transmthome.b]jxx_data_out_to_ser_4~@000456~@000123~@甲方~@home.a~@[260305102030]" + notice,
        "short_cent_Cancel___0~@000456"};
    const Closing cases[] = {
        {"the member closes it", -1, "", true, leaving},
        {"the main client leaves", 0, "short_main_Cancel___000123", true, leaving},
        {"another member's main client leaves", 0, "short_main_Cancel___000999", false, {}},
        {"the card centre takes over", 0, "plimb_change_Cancel_", true, {}},
        {"another machine", 1, "plimb_change_Cancel_", false, {}},
        {"another program of this machine", 2, "plimb_change_Cancel_", false, {}},
    };
    for (const Closing& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        hub.got.clear();
        Open();
        if (c.from < 0) {
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        } else if (c.from == 0) {
            Deliver(c.datagram);
        } else {
            ttest::PeerSocket other;
            ASSERT_TRUE(other.Open(c.from == 1 ? foreign : own, c.from == 1 ? 80 : 0));
            other.Send(c.datagram, own, windowPort);
            platform::PumpEvents(60);
        }
        hub.WaitFor(c.sent.size());
        platform::PumpEvents(20);
        EXPECT_EQ(dlg->Closed(), c.closes);
        EXPECT_EQ(dlg->IsWindowVisible() != 0, !c.closes);
        EXPECT_EQ(hub.Texts(), c.sent);
    }
}

// A box at start may stay open longer than the hub holds a slot whose window has not
// registered; the registration once came only after it, and a lost one never again.
TEST_F(TalkTest, TheWindowRegistersBeforeAnyStartUpBoxAndRepeatsUntilTheHubAnswers)
{
    struct Case {
        const char* what;
        const char* box;
    };
    const Case cases[] = {
        {"no setup.ini", "初始化文件无法读取！"},
        {"the transcript held by another program", "文件初始化文件出错！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        WriteSetup('0');
        CTranscriptFile held;
        if (c.box == std::string("初始化文件无法读取！"))
            std::filesystem::remove(dir.OnDisk("setup.ini"));
        else
            ASSERT_TRUE(held.Open(dir.Path("000123_000456.txt").c_str()));
        // What the hub had got by the time the box opened.
        std::vector<std::string> beforeBox;
        desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
            hub.WaitFor(1, 1000);
            beforeBox = hub.Texts();
            return IDOK;
        };
        ASSERT_TRUE(MakeWindow());
        dlg->KillTimer(1);
        desk.onMessageBox = nullptr;
        EXPECT_EQ(LastBox(), Utf8(c.box));
        ASSERT_FALSE(beforeBox.empty());
        EXPECT_EQ(beforeBox[0], "short_cent_ini_start0~@" + ttest::kPeerId);
        ASSERT_TRUE(AwaitHub());

        // Unanswered, it goes again about every second, and no more once answered.
        hub.got.clear();
        Ticks(kRegisterRepeatTicks);
        ASSERT_TRUE(hub.WaitFor(1));
        Deliver("short_cent_ini_st_ok");
        Ticks(4 * kRegisterRepeatTicks);
        platform::PumpEvents(50);
        EXPECT_EQ(hub.Texts(), std::vector<std::string>{"short_cent_ini_start0~@" + ttest::kPeerId});
    }
}

// A window of an earlier launch took its relaunched successor's slot, and one left from
// before the main client started again held the transcript for good: the window repeats
// its launch's number, and the hub ends one it does not know.
TEST_F(TalkTest, TheRegistrationRepeatsTheLaunchNumberAndGoesOnNowAndThen)
{
    WriteLaunch("4", "482913775]]");
    ASSERT_TRUE(MakeWindow());
    dlg->KillTimer(1);
    ASSERT_TRUE(AwaitHub());
    const std::string registration = "short_cent_ini_start0~@" + ttest::kPeerId + "~@482913775";
    EXPECT_EQ(hub.got[0].text, registration);
    Deliver("short_cent_ini_st_ok");
    hub.got.clear();
    Ticks(kRegisterCheckTicks - 1);
    platform::PumpEvents(50);
    EXPECT_TRUE(hub.got.empty());
    Ticks(1);
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{registration});

    // A main client started again took the window over under a number of its own: the
    // window repeats that one from now on.
    hub.got.clear();
    Deliver("short_cent_ini_st_ok700000001");
    Ticks(kRegisterCheckTicks);
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.Texts(), std::vector<std::string>{"short_cent_ini_start0~@" + ttest::kPeerId + "~@700000001"});

    // The hub does not know the window: it goes without a word to the peer or the hub.
    hub.got.clear();
    Deliver("plimb_change_Cancel_");
    EXPECT_TRUE(dlg->Closed());
    platform::PumpEvents(50);
    EXPECT_TRUE(hub.got.empty());
}

// Bytes after the record's last mark once kept the window's start reading for ever.
TEST_F(TalkTest, BytesAfterTheLaunchRecordsLastMarkAreNoLaunchNumber)
{
    WriteLaunch("4", "482913775]]\r\n");
    ASSERT_TRUE(MakeWindow());
    dlg->KillTimer(1);
    ASSERT_TRUE(AwaitHub());
    EXPECT_EQ(hub.got[0].text, "short_cent_ini_start0~@" + ttest::kPeerId + "~@482913775");
}

// The hub acknowledged a peer's message as it passed it on, though the window could still
// miss it (closing) or fail to keep it (its transcript would not open): the window tells
// the hub once the record is written, again for a repeat, and never for one not kept.
TEST_F(TalkTest, TheWindowTellsTheHubAPeersMessageIsKeptOnlyOnceItsRecordIsWritten)
{
    const std::string message = "jxx_data_out_all____4~@000123~@000456~@乙方~@home.b~@[260305102030]a]]b";
    const std::string kept = "short_cent_msg_kept_0~@000456~@[260305102030]a]]b";
    hub.ignored.clear();
    struct Case {
        const char* what;
        bool heldAtStart, heldAfter;
        std::vector<std::string> sent;
    } cases[] = {
        {"transcript open", false, false, {kept, kept}},
        {"transcript held only while the window started", true, false, {kept, kept}},
        {"transcript held throughout", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        platform::PumpEvents(20);
        hub.got.clear();
        std::remove(dir.Path("000123_000456.txt").c_str());
        auto held = std::make_unique<CTranscriptFile>();
        if (c.heldAtStart) {
            ASSERT_TRUE(held->Open(dir.Path("000123_000456.txt").c_str()));
            desk.QueueAnswer(IDOK);
        }
        Open();
        if (!c.heldAfter)
            held.reset();
        Deliver(message);
        hub.WaitFor(c.sent.size() / 2);
        platform::PumpEvents(20);
        EXPECT_EQ(hub.Texts().size(), c.sent.size() / 2);
        // The repeat of a message whose acknowledgement was lost is shown once.
        Deliver(message);
        hub.WaitFor(c.sent.size());
        platform::PumpEvents(20);
        EXPECT_EQ(hub.Texts(), c.sent);
        EXPECT_EQ(Lines()[13], "a] ]b");
        EXPECT_EQ(Lines()[10], "");
        held.reset();
        EXPECT_EQ(ParseTranscript(dir.Read("000123_000456.txt").c_str()).size(), c.sent.empty() ? 0u : 1u);
    }
}

// The message id is the sending time to the second: another text under an id already
// seen was taken for a repeat and dropped, though the hub had acknowledged it.
TEST_F(TalkTest, AnotherTextUnderAnIdAlreadySeenIsShownAndRecorded)
{
    Open();
    Incoming("[260305102030]", "你好！");
    Incoming("[260305102030]", "合同明天签");
    Incoming("[260305102030]", "合同明天签");
    std::vector<ChatTranscriptRecord> records = ParseTranscript(dir.Read("000123_000456.txt").c_str());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "合同明天签");
    EXPECT_EQ(records[1].text, "你好！");
}

// Two texts under one id that read alike once their marks are broken are two messages, as
// the hub knows them: the second was once dropped as a repeat, and the hub told it was kept.
TEST_F(TalkTest, TextsThatReadAlikeOnceTheirMarksAreBrokenAreTwoMessages)
{
    hub.ignored.clear();
    const std::string pairs[][2] = {{"a]]b", "a] ]b"}, {"\r\n\r\n好", "好"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[1]);
        std::remove(dir.Path("000123_000456.txt").c_str());
        dlg.reset();
        platform::PumpEvents(20);
        hub.got.clear();
        Open();
        Incoming("[260305102030]", pair[0]);
        ASSERT_TRUE(hub.WaitFor(1));
        Incoming("[260305102030]", pair[1]);
        ASSERT_TRUE(hub.WaitFor(2));
        EXPECT_EQ(hub.Texts()[1], "short_cent_msg_kept_0~@000456~@[260305102030]" + pair[1]);
        EXPECT_EQ(ParseTranscript(dir.Read("000123_000456.txt").c_str()).size(), 2u);
    }
}

TEST_F(TalkTest, AMessageIsShownRecordedAndKeptInTheHistoryOnce)
{
    Open();
    // The sender's name in the datagram heads the line; the record names the peer as the
    // launch gave him. Record marks in the text cannot make a record of their own.
    const std::string message = "jxx_data_out_all____4~@000123~@000456~@乙方老板~@home.b~@[260305102030]a]]b";
    Deliver(message);
    Deliver(message);
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "乙方老板 （26-03-05  10:20:30）");
    EXPECT_EQ(lines[13], "a] ]b");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(dir.Read("000123_000456.txt"),
              "乙方]]a] ]b]]26-03-05  10:20:30]]000456]]000123]]home.b]]\r\n");
    EXPECT_EQ(Text(IDC_HISTORY), "乙方 （26-03-05  10:20:30）\r\na] ]b\r\n\r\n");
    // A message from another machine is not taken at all.
    ttest::PeerSocket other;
    ASSERT_TRUE(other.Open(foreign, 80));
    other.Send("jxx_data_out_all____4~@000123~@000456~@乙方~@home.b~@[260305102031]假的", own, windowPort);
    platform::PumpEvents(60);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(TalkTest, LinesTakeTheirEntrysColourAndWrapAt66Bytes)
{
    // The peer's name holds the member's own.
    WriteLaunch("4", "", ttest::kPeerId, "甲方乙");
    Open();
    ASSERT_TRUE(Click(IDC_OK_TEXT));
    platform::AdvanceTestClock(1);
    Deliver("jxx_data_out_all____4~@000123~@000456~@甲方乙~@home.b~@[260305102031]" + std::string(65, 'a') + "中");
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[8], "甲方 （26-03-05  10:20:30）  正在发送...");
    EXPECT_EQ(lines[9], "OK");
    EXPECT_EQ(lines[11], "甲方乙 （26-03-05  10:20:31）");
    EXPECT_EQ(lines[12], std::string(65, 'a'));
    EXPECT_EQ(lines[13], "中");
    struct Expect {
        int line;
        COLORREF color;
    } colours[] = {{8, RGB(0, 0, 122)}, {9, RGB(0, 0, 122)}, {10, RGB(122, 0, 0)}, {11, RGB(122, 0, 0)},
                   {13, RGB(122, 0, 0)}};
    for (const Expect& e : colours) {
        COLORREF text = 0, back = 0;
        ASSERT_TRUE(platform::ControlColors(dlg->GetDlgItem(IDC_LINE_FIRST + e.line), text, back)) << e.line;
        EXPECT_EQ(text, e.color) << e.line;
        EXPECT_EQ(back, RGB(255, 255, 255)) << e.line;
    }
}

TEST_F(TalkTest, TheTitleFlashesTwoSecondsAfterAMessageButNotForTheExitNotice)
{
    Open(false);
    HICON program = ::LoadIcon(AfxGetInstanceHandle(), IDR_MAINFRAME);
    HICON flash = ::LoadIcon(AfxGetInstanceHandle(), IDI_FLASH);
    Incoming("[260305102030]", "在吗?");
    Ticks(5);
    platform::AdvanceTestClock(1);
    Ticks(5);
    EXPECT_FALSE(dlg->Flashing());
    platform::AdvanceTestClock(1);
    Ticks(1);
    EXPECT_TRUE(dlg->Flashing());
    Ticks(8);
    EXPECT_EQ(dlg->GetIcon(FALSE), program);
    Ticks(1);
    EXPECT_EQ(dlg->GetIcon(FALSE), flash);
    Ticks(5);
    EXPECT_EQ(dlg->GetIcon(FALSE), program);
    Ticks(10);
    EXPECT_EQ(dlg->GetIcon(FALSE), flash);
    // The member's typing ends it.
    dlg->OnChangeInput();
    EXPECT_FALSE(dlg->Flashing());
    EXPECT_EQ(dlg->GetIcon(FALSE), program);

    Incoming("[260305102033]", "》对方已经退出！");
    platform::AdvanceTestClock(5);
    Ticks(30);
    EXPECT_FALSE(dlg->Flashing());
    EXPECT_EQ(dlg->GetIcon(FALSE), program);
}

// A transcript record as the file holds it.
std::string Record(const std::string& name, const std::string& text, int second, const std::string& from,
                   const std::string& to)
{
    char date[32];
    std::snprintf(date, sizeof date, "26-03-04  09:00:%02d", second);
    return name + "]]" + text + "]]" + date + "]]" + from + "]]" + to + "]]home]]\r\n";
}

TEST_F(TalkTest, TheTranscriptShowsItsFiveNewestRecordsAndKeepsAllInTheHistory)
{
    std::string file;
    for (int i = 0; i < 7; ++i) {
        bool mine = i % 2 == 0;
        file += Record(mine ? "甲方" : "乙方", "第" + std::to_string(i) + "条", 59 - i, mine ? "000123" : "000456",
                       mine ? "000456" : "000123");
    }
    dir.Write("000123_000456.txt", file);
    Open();
    std::vector<std::string> lines = Lines();
    // Five entries of three lines: the newest at the bottom, the oldest's empty line cut off.
    EXPECT_EQ(lines[13], "第0条");
    EXPECT_EQ(lines[12], "甲方 （26-03-04  09:00:59）");
    EXPECT_EQ(lines[10], "第1条");
    EXPECT_EQ(lines[1], "第4条");
    EXPECT_EQ(lines[0], "甲方 （26-03-04  09:00:55）");
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(platform::ControlColors(dlg->GetDlgItem(IDC_LINE_FIRST + 10), text, back));
    EXPECT_EQ(text, RGB(122, 0, 0));
    ASSERT_TRUE(platform::ControlColors(dlg->GetDlgItem(IDC_LINE_FIRST + 13), text, back));
    EXPECT_EQ(text, RGB(0, 0, 122));
    std::string history = Text(IDC_HISTORY);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(history.find("第" + std::to_string(i) + "条"), std::string::npos) << i;
    EXPECT_TRUE(history.ends_with("甲方 （26-03-04  09:00:53）\r\n第6条\r\n\r\n")) << history;
}

TEST_F(TalkTest, NoTranscriptWhenItIsHeldOrThePeerIdNamesNoFile)
{
    Open();
    // A second window of the same pair finds the file held.
    desk.QueueAnswer(IDOK);
    CTalkDlg second;
    ASSERT_TRUE(second.Create(CTalkDlg::IDD, nullptr));
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件出错！"));
    second.DestroyWindow();
    dlg.reset();

    // A peer ID that is no plain member ID never names a path.
    WriteLaunch("4", "", "../x");
    desk.QueueAnswer(IDOK);
    desk.messageBoxes.clear();
    CTalkDlg third;
    ASSERT_TRUE(third.Create(CTalkDlg::IDD, nullptr));
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件出错！"));
    EXPECT_FALSE(dir.Exists("000123_../x.txt"));
    EXPECT_FALSE(third.TranscriptOpen());
}

// A line once waited for its record's rewrite of the file and its sync to the disk; now
// the record follows on the event loop's next turn, whatever ends the window first. The
// member's own lines, never acknowledged here, are not recorded.
TEST_F(TalkTest, APeersLineIsDrawnBeforeHisRecordIsWrittenAndTheRecordAlwaysFollows)
{
    const std::string peerRecord = "乙方]]在吗]]26-03-05  10:20:30]]000456]]000123]]home.b]]\r\n";
    const std::string peerEntry = "乙方 （26-03-05  10:20:30）\r\n在吗\r\n\r\n";
    enum Then { Turn, Send, Close, Leave, Destroy };
    struct Case {
        const char* what;
        Then then;
        std::string file;
    };
    const Case cases[] = {
        {"the event loop turns", Turn, peerRecord},
        {"the member sends first", Send, peerRecord},
        {"the window closes first", Close, peerRecord},
        {"the window goes silently first", Leave, peerRecord},
        {"the window is destroyed first", Destroy, peerRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        platform::PumpEvents(50);
        hub.got.clear();
        dir.Write("000123_000456.txt", "");
        Open();
        dlg->DispatchDatagram("jxx_data_out_all____", "4~@000123~@000456~@乙方~@home.b~@[260305102030]在吗");
        EXPECT_EQ(Lines()[13], "在吗");
        // The history box too takes the entry on the next turn; the window holds it at once.
        EXPECT_EQ(dlg->History().str(), peerEntry);
        EXPECT_EQ(dir.Read("000123_000456.txt"), "");
        switch (c.then) {
        case Turn:
            EXPECT_TRUE(platform::PumpUntil([&] { return !dlg->TranscriptWaiting(); }, 4000));
            EXPECT_EQ(Text(IDC_HISTORY), peerEntry);
            break;
        case Send:
            // The member's own line waits for no disk either, and his entry goes into the box
            // on the next turn too, after the peer's.
            ASSERT_TRUE(Click(IDC_OK_TEXT));
            EXPECT_EQ(Lines()[13], "OK");
            EXPECT_EQ(dlg->History().str(), "甲方 （26-03-05  10:20:30）\r\nOK\r\n\r\n" + peerEntry);
            EXPECT_EQ(Text(IDC_HISTORY), "");
            EXPECT_EQ(dir.Read("000123_000456.txt"), "");
            EXPECT_TRUE(platform::PumpUntil([&] { return !dlg->TranscriptWaiting() && !dlg->HistoryWaiting(); }, 4000));
            EXPECT_EQ(Text(IDC_HISTORY), "甲方 （26-03-05  10:20:30）\r\nOK\r\n\r\n" + peerEntry);
            break;
        case Close: dlg->OnCancel(); break;
        case Leave: dlg->DispatchDatagram("plimb_change_Cancel_", ""); break;
        case Destroy: dlg.reset(); break;
        }
        EXPECT_EQ(dir.Read("000123_000456.txt"), c.file);
    }
}

// A peer's history entry goes into the box on the next turn: an exchange that reads the
// controls before then finds it there, and the history keeps it.
TEST_F(TalkTest, AnExchangeBeforeTheNextTurnReadsTheHistoryBoxWithThePeersEntry)
{
    Open();
    Incoming("[260305102029]", "早");
    const std::string entries = "乙方 （26-03-05  10:20:30）\r\n在吗\r\n\r\n乙方 （26-03-05  10:20:30）\r\n早\r\n\r\n";
    dlg->DispatchDatagram("jxx_data_out_all____", "4~@000123~@000456~@乙方~@home.b~@[260305102030]在吗");
    ASSERT_TRUE(dlg->UpdateData(TRUE));
    EXPECT_EQ(dlg->History().str(), entries);
    EXPECT_EQ(Text(IDC_HISTORY), entries);
    EXPECT_TRUE(platform::PumpUntil([&] { return !dlg->TranscriptWaiting() && !dlg->HistoryWaiting(); }, 4000));
    EXPECT_EQ(Text(IDC_HISTORY), entries);
}

// The history box takes each entry in front and drops what passes its 600 bytes: after
// many entries of every length, cut inside a character and between a line's CR and LF,
// it holds what putting its whole text in would give, and the transcript every message.
TEST_F(TalkTest, TheHistoryBoxHoldsItsNewest600BytesAfterManyEntries)
{
    Open();
    std::string history;
    for (int n = 0; n < 60; ++n) {
        // Texts of 2 to 27 bytes: letters, two-byte characters and a line break.
        std::string text = "y" + std::string((size_t)(n % 7), 'a') + (n % 3 == 0 ? "\r\n" : "");
        for (int k = 0; k < n % 9; ++k)
            text += "中";
        text += "x";
        char id[32];
        std::snprintf(id, sizeof id, "[26030510%04d]", n);
        Incoming(id, text);
        // Every message is kept in the transcript too, newest first.
        ASSERT_EQ(dir.Read("000123_000456.txt").rfind("乙方]]" + text + "]]", 0), 0u) << n;
        history = "乙方 （26-03-05  10:20:30）\r\n" + text + "\r\n\r\n" + history;
        if (history.size() > (size_t)kHistoryBytes)
            history = GbkLeft(CString(history), kHistoryBytes).str();
        ASSERT_EQ(dlg->History().str(), history) << n;
        // What the box shows of the history, as putting the whole text in shows it.
        std::string shown = Text(IDC_HISTORY);
        dlg->SetDlgItemText(IDC_HISTORY, CString(history));
        ASSERT_EQ(shown, Text(IDC_HISTORY)) << n;
    }
}

} // namespace

namespace {

using namespace ttest;

// The member's own ID from ip.ini once named the transcript's path unchecked.
TEST_F(TalkTest, AnOwnIdThatIsNoPlainMemberIdNamesNoTranscript)
{
    dir.Write("ip.ini", "0]]" + own + "]]" + kMyName + "]]../x]]home.a]]" + kPeerId + "]]" + kPeerName
                            + "]]home.b]]4]]");
    desk.QueueAnswer(IDOK);
    CTalkDlg window;
    ASSERT_TRUE(window.Create(CTalkDlg::IDD, nullptr));
    EXPECT_EQ(LastBox(), Utf8("文件初始化文件出错！"));
    EXPECT_FALSE(window.TranscriptOpen());
    EXPECT_FALSE(dir.Exists("../x_" + kPeerId + ".txt"));
    window.DestroyWindow();
}

} // namespace
