// The window reads its request, checks the member's text and sends the one datagram to
// the hub, or says why not and stays open; it closes once the hub says it kept the message.
#include <gtest/gtest.h>

#include "glemwik_fixture.h"

namespace {

using gtest_glemwik::GlemwikTest;
using gtest_glemwik::kRecipient;
using gtest_glemwik::Utf8;

// Every datagram begins with this code, with the subject following it directly, then "]", the
// recipient and "]" the text.
const std::string kCode = "leave_words_pub_1___";

TEST_F(GlemwikTest, SendsTheRequestsSubjectAndRecipientWithTheTrimmedText)
{
    struct Case {
        const char* what;
        std::string subject; // as the request carries it
        std::string typed;
        std::string sent; // the whole datagram
    };
    const std::string a800(800, 'a');
    // In the fourth case, removing "(lw:" repeats until none is left: "hi(l(lw:w:999999…" loses
    // its inner mark and becomes "hi(lw:999999…", then "hi999999…". In the subject, the brackets
    // turn full-width as well.
    const Case cases[] = {
        {"a message to a friend has no subject", "", "你好", kCode + "]" + kRecipient + "]你好"},
        {"a card's subject goes with its line breaks", "原主题：茶叶\r\n\r\n", "  \r\n多少钱？\r\n  ",
         kCode + "原主题：茶叶\r\n\r\n]" + kRecipient + "]多少钱？"},
        {"a bracket in the subject goes full-width", "原主题：a]b\r\n\r\n", "x",
         kCode + "原主题：a］b\r\n\r\n]" + kRecipient + "]x"},
        {"no sender block from the member", "回复：(lw:999999]假]s]\r\n\r\n", "hi(l(lw:w:999999]x]y]",
         kCode + "回复：999999］假］s］\r\n\r\n]" + kRecipient + "]hi999999]x]y]"},
        {"a single bracket and at-sign are text", "", "a]b@c", kCode + "]" + kRecipient + "]a]b@c"},
        {"800 bytes after the trim", "", "\r\n " + a800 + " \r\n", kCode + "]" + kRecipient + "]" + a800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Request(c.subject));
        EXPECT_EQ(Text(IDC_RECIPIENT), "正在给[李四]留言");
        Finish(c.typed);
        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, c.sent);
        // Without the hub's "1" the window stays open, so each pass has to answer before the next
        // Open replaces the window.
        HubAnswers("1");
        EXPECT_TRUE(Closed());
        EXPECT_TRUE(desk.messageBoxes.empty());
        // The pause lets a second send show itself, so the count proves the one datagram.
        platform::PumpEvents(50);
        EXPECT_EQ(hub.got.size(), 1u);
    }
}

TEST_F(GlemwikTest, ARecipientNameHoldingARequestEndMovesNoRecipient)
{
    // A card's owner names himself: his name comes after the recipient and stays there.
    Open(Request("原主题：茶叶\r\n\r\n", kRecipient, "", "Wang\r\n\r\n]000999]127.0.0.1]Wang"));
    EXPECT_EQ(Text(IDC_RECIPIENT), "正在给[Wang\r\n\r\n]留言");
    Finish("多少钱？");
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, kCode + "原主题：茶叶\r\n\r\n]" + kRecipient + "]多少钱？");
}

TEST_F(GlemwikTest, RefusedTextsSendNothingAndLeaveTheWindowOpen)
{
    struct Case {
        const char* what;
        std::string typed;
        std::string box;  // empty: the window closes without a word
        std::string edit; // the edit's text after the refusal
    };
    const std::string a801(801, 'a');
    // In the fourth case the 801 bytes are refused for length before the "]]" is looked at. In the
    // sixth, the "]]" only appears once the sender block is removed, and the edit is refilled with
    // the cleaned, trimmed text.
    const Case cases[] = {
        {"blanks and line breaks only", " \r\n  \r\n ", "提示：不能为空，请重新输入...", " \r\n  \r\n "},
        {"a sender block alone", " (lw: ", "提示：不能为空，请重新输入...", " (lw: "},
        {"801 bytes", a801, "提示：留言字数太多，请重新输入...", a801},
        {"too long wins over a record mark", "]]" + std::string(799, 'a'), "提示：留言字数太多，请重新输入...",
         "]]" + std::string(799, 'a')},
        {"a record mark, refilled trimmed", "  a]]b \r\n", "提示：不能含有“]]”符号，请重新输入...", "a]]b"},
        {"a record mark made by the sender block's removal", "a](lw:]b", "提示：不能含有“]]”符号，请重新输入...",
         "a]]b"},
        {"a comment mark", "a@@b", "提示：不能含有“@@”符号，请重新输入...", "a@@b"},
        {"a field mark closes silently", "a~@b", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Request("原主题：茶叶\r\n\r\n"));
        // Only the refusals show a box, so the OK it waits for is queued before the press. The
        // field-mark case closes with no box.
        if (!c.box.empty())
            desk.QueueAnswer(IDOK);
        Finish(c.typed);
        if (c.box.empty()) {
            EXPECT_TRUE(Closed());
            EXPECT_TRUE(desk.messageBoxes.empty());
        } else {
            ASSERT_EQ(desk.messageBoxes.size(), 1u);
            EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("失败"));
            EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
            EXPECT_FALSE(dlg->Closed());
            EXPECT_EQ(Text(IDC_MESSAGE), c.edit);
        }
        // NothingSent pumps for 100 ms first, so a late datagram would still be seen.
        EXPECT_TRUE(NothingSent());
    }
}

TEST_F(GlemwikTest, AWindowThatCannotSendSaysSoAndStaysOpen)
{
    const std::string noHub = "提示：没有留言对象或主程序地址，无法发送留言！";
    struct Case {
        const char* what;
        std::string block; // "-": nothing written
        bool dropSocket;
        std::string recipientLine, box;
    };
    // The recipient line reads "Static" where the block gives no fields, because the label then
    // keeps the text from its template.
    const Case cases[] = {
        {"a hub on another machine", Request("", kRecipient, foreign), false, "正在给[李四]留言", noHub},
        {"no hub address", "]" + kRecipient + "]]李四]", false, "正在给[李四]留言", noHub},
        {"no recipient", Request("", ""), false, "正在给[李四]留言", noHub},
        {"a text without fields", "原主题：茶叶", false, "Static", noHub},
        {"nothing handed over", "-", false, "Static", noHub},
        {"no socket", Request(""), true, "正在给[李四]留言", "提示：通信端口没有打开，无法发送留言！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.block == "-" ? nullptr : c.block.c_str());
        // The socket is dropped after the window opened, which gives the communication-port box
        // instead of the missing-hub one.
        if (c.dropSocket)
            dlg->ReleaseSocket();
        EXPECT_EQ(Text(IDC_RECIPIENT), c.recipientLine);
        desk.QueueAnswer(IDOK);
        Finish("你好");
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(LastBox(), Utf8(c.box.c_str()));
        EXPECT_FALSE(dlg->Closed());
        EXPECT_TRUE(NothingSent());
    }
}

TEST_F(GlemwikTest, CtrlEnterSendsAtOnceAndEnterMakesALine)
{
    Open(Request("原主题：茶叶\r\n\r\n"));
    Type(IDC_MESSAGE, "你好");
    ASSERT_TRUE(platform::PressKey(Item(IDC_MESSAGE), "enter"));
    EXPECT_TRUE(NothingSent());
    EXPECT_EQ(Text(IDC_MESSAGE), "你好\r\n");
    EXPECT_FALSE(dlg->Closed());

    ASSERT_TRUE(platform::PressKey(Item(IDC_MESSAGE), "ctrl+enter"));
    ASSERT_TRUE(hub.WaitFor(1));
    EXPECT_EQ(hub.got[0].text, kCode + "原主题：茶叶\r\n\r\n]" + kRecipient + "]你好");
    HubAnswers("1");
    EXPECT_TRUE(Closed());
}

// The window closes only on the hub's word that the message went out; the hub's "not
// kept" leaves the member his text to send again, with the hub's reason when it gives
// one, and no one else answers for the hub.
TEST_F(GlemwikTest, TheWindowClosesOnlyOnceTheHubKeptTheMessage)
{
    Open(Request(""));
    Finish("你好");
    ASSERT_TRUE(hub.WaitFor(1));
    // The window's own sending port is kept so the stranger can aim at exactly the port the hub
    // would answer.
    const UINT windowPort = hub.got[0].port;
    // Waiting: another press sends nothing.
    ASSERT_TRUE(Click(IDC_FINISH));
    platform::PumpEvents(100);
    EXPECT_EQ(hub.got.size(), 1u);

    vtest::PeerSocket stranger;
    // Port 0 lets the system pick a free port on the same address. The window must ignore a done
    // message from any sender but the hub.
    ASSERT_TRUE(stranger.Open(own, 0));
    stranger.Send("leave_words_pub_done1", own, windowPort);
    platform::PumpEvents(100);
    EXPECT_FALSE(dlg->Closed());

    // A bare "0" gets the window's own wording, while a reason after the "0" is shown with a line
    // about the kept text.
    const struct {
        std::string answer, box;
    } refusals[] = {
        {"0", "提示：留言没有发出！您的留言仍在窗口中，请稍后再试..."},
        {"0提示：网络不通，提交失败！", "提示：网络不通，提交失败！\r\n\r\n您的留言仍在窗口中。"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.answer);
        desk.messageBoxes.clear();
        desk.QueueAnswer(IDOK);
        HubAnswers(r.answer);
        ASSERT_TRUE(platform::RunUntil([&] { return !desk.messageBoxes.empty(); }, 2000));
        EXPECT_EQ(desk.messageBoxes[0].text, Utf8(r.box.c_str()));
        EXPECT_FALSE(dlg->Closed());
        EXPECT_EQ(Text(IDC_MESSAGE), "你好");

        // After a refusal the Finish button works again and sends the same text as a new datagram.
        hub.got.clear();
        ASSERT_TRUE(Click(IDC_FINISH));
        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, kCode + "]" + kRecipient + "]你好");
    }
    HubAnswers("1");
    EXPECT_TRUE(Closed());
}

// A socket layer that cannot start is told with the information icon, and the window
// stays open.
TEST_F(GlemwikTest, WithoutSocketsTheWindowInformsAndStays)
{
    // The block is written by hand because this window is made without sockets rather than through
    // Open.
    ASSERT_EQ(writer.Write(kRequestBlock, Request("原主题：茶叶\r\n\r\n").c_str()), HandOverResult::Done);
    ASSERT_TRUE(MakeWindowWithoutSockets());
    ExpectSocketLayerBox(MB_ICONINFORMATION);
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_FALSE(dlg->Closed());
}

} // namespace
