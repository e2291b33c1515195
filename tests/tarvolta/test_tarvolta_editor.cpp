// The favourites card editor: the request shown in its edits, the one datagram a save
// sends, the input it refuses, the texts that close it without a word, and a window that
// cannot reach the hub.
#include <gtest/gtest.h>

#include "tarvolta_fixture.h"

namespace {

using ttest::kMember;
using ttest::TarvoltaTest;
using ttest::Utf8;

TEST_F(TarvoltaTest, RequestIsShownInTheEdits)
{
    struct Case {
        const char* body;
        const char* description;
        const char* address;
    };
    const Case cases[] = {
        {"", "", ""},
        {"新闻网站\r\n每日要闻（网页：www.news.example）", "新闻网站\r\n每日要闻", "www.news.example"},
        // The address never ended: the service's own site stands in.
        {"半张卡（网页：www.cut.exam", "半张卡", "www.vornasil.invalid"},
        // No address mark: nothing of the body is shown.
        {"只是一段话", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.body));
        Open(ExistingCardRequest("a1234", c.body));
        // Whatever the body holds, the request keeps the fixture's own address as its host and
        // counts as an edit of an existing card.
        EXPECT_EQ(dlg->Request().host.str(), own);
        EXPECT_TRUE(dlg->Request().EditsExisting());
        EXPECT_EQ(Text(IDC_DESCRIPTION), c.description);
        EXPECT_EQ(Text(IDC_WEB_ADDRESS), c.address);
        dlg.reset();
    }
    Open(NewCardRequest());
    EXPECT_FALSE(dlg->Request().EditsExisting());
    EXPECT_EQ(Text(IDC_DESCRIPTION), "");
    EXPECT_EQ(Text(IDC_WEB_ADDRESS), "");
}

TEST_F(TarvoltaTest, SaveSendsTheCardToTheHubAndCloses)
{
    // Four hundred "中" pass here, while RefusedInputKeepsTheWindowOpen refuses the same text with
    // one "a" more, so this case sits on the length limit.
    std::string eightHundred;
    for (int i = 0; i < 400; ++i)
        eightHundred += "中";
    const std::string hundred = "www." + std::string(96, 'a');
    struct Case {
        bool existing;
        std::string description;
        std::string address;
        std::string datagram;
    };
    // A new card goes out as "vrm_card_data_pub___" + description + "（网页：" + address + "）"; an
    // edit goes out as "vrm_card_edit_chg___" + card ID + "]" + that same text, with nothing of
    // the old body.
    const Case cases[] = {
        // Blanks and line breaks at the ends go; a single "]" stays in the card.
        {false, "  \r\n新闻 ] 网站\r\n  ", " www.a.example \r\n", "vrm_card_data_pub___新闻 ] 网站（网页：www.a.example）"},
        {true, "改过的介绍", "www.b.example", "vrm_card_edit_chg___a2001]改过的介绍（网页：www.b.example）"},
        {false, eightHundred, hundred, "vrm_card_data_pub___" + eightHundred + "（网页：" + hundred + "）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagram.substr(0, 40));
        Open(c.existing ? ExistingCardRequest("a2001", "旧介绍（网页：www.old.example）") : NewCardRequest());
        TypeAndSave(c.description, c.address);
        ASSERT_TRUE(hub.WaitFor(1));
        EXPECT_EQ(hub.got[0].text, c.datagram);
        // "1" is the hub's word that it kept the card; only then does the editor close, with no
        // box, and drop its socket.
        HubAnswers("1");
        EXPECT_TRUE(platform::RunUntil([&] { return Closed(); }, 2000));
        EXPECT_TRUE(desk.messageBoxes.empty());
        EXPECT_EQ(dlg->Socket(), nullptr);
        // Cleared so the next case's WaitFor(1) waits for its own datagram, not this one.
        hub.got.clear();
        dlg.reset();
    }
}

// The editor closes on the hub's word that it kept the card; "not kept" leaves the
// member his texts to save again, and shows the hub's reason when it gives one.
TEST_F(TarvoltaTest, TheEditorClosesOnlyOnceTheHubKeptTheCard)
{
    Open(NewCardRequest());
    TypeAndSave("新闻网站", "www.a.example");
    ASSERT_TRUE(hub.WaitFor(1));
    // With the datagram sent but no answer yet, 50 ms of events leave the editor open.
    platform::PumpEvents(50);
    EXPECT_FALSE(Closed());
    // A bare "0" brings a fixed box; "0" followed by text shows that text, then a blank line and a
    // fixed line of its own.
    const struct {
        std::string answer, box;
    } refusals[] = {
        {"0", "提示：收藏卡没有保存，请稍后再试..."},
        {"0提示：内容含有禁止发送的词语，提交失败！", "提示：内容含有禁止发送的词语，提交失败！\r\n\r\n您的收藏卡仍在窗口中。"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.answer);
        desk.messageBoxes.clear();
        // The box's answer is queued before the hub's answer makes the box open.
        desk.QueueAnswer(IDOK);
        HubAnswers(r.answer);
        ASSERT_TRUE(platform::RunUntil([&] { return !desk.messageBoxes.empty(); }, 2000));
        EXPECT_EQ(desk.messageBoxes[0].text, Utf8(r.box.c_str()));
        EXPECT_FALSE(Closed());
        // The texts stay in the edits and a second Save sends again, so each refusal answers a
        // request that is still waiting.
        EXPECT_EQ(Text(IDC_DESCRIPTION), "新闻网站");
        hub.got.clear();
        ASSERT_TRUE(Click(IDC_SAVE));
        ASSERT_TRUE(hub.WaitFor(1));
    }
    HubAnswers("1");
    EXPECT_TRUE(platform::RunUntil([&] { return Closed(); }, 2000));
}

// One open editor takes every case, and the fields are trimmed before they are checked, so blanks
// and line breaks alone count as empty. A refusal shows one box captioned "失败" and writes the
// trimmed description back, so "  介绍]]一  " is shown as "介绍]]一".
TEST_F(TarvoltaTest, RefusedInputKeepsTheWindowOpen)
{
    std::string tooLong;
    for (int i = 0; i < 400; ++i)
        tooLong += "中";
    tooLong += "a";
    struct Case {
        std::string description;
        std::string address;
        const char* box;
        // What the edits show after the box.
        const char* shownDescription;
    };
    const Case cases[] = {
        {tooLong, "www.a.example", "提示：内容太长，请重新输入...", nullptr},
        {"  \r\n \r\n", "www.a.example", "提示：内容不能为空，请重新输入...", nullptr},
        {"  介绍]]一  ", "www.a.example", "提示：不能含有“]]”符号，请重新输入...", "介绍]]一"},
        {"介绍", " \r\n ", "提示：网址不能为空，请重新输入...", nullptr},
        {" 介绍 ", "www.a]]b", "提示：不能含有“]]”符号，请重新输入...", "介绍"},
    };
    Open(NewCardRequest());
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.box));
        desk.QueueAnswer(IDOK);
        TypeAndSave(c.description, c.address);
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text, Utf8(c.box));
        EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("失败"));
        // A null shownDescription leaves the edit unchecked for that case.
        if (c.shownDescription) {
            EXPECT_EQ(Text(IDC_DESCRIPTION), c.shownDescription);
        }
        EXPECT_FALSE(Closed());
        desk.messageBoxes.clear();
    }
    ExpectNothingSent();
}

// The "~@" field mark in either field closes the editor at once, with no box and no datagram.
TEST_F(TarvoltaTest, FieldMarkClosesWithoutAWord)
{
    const std::pair<const char*, const char*> cases[] = {{"介绍~@一", "www.a.example"}, {"介绍", "www.a~@.example"}};
    for (const auto& [description, address] : cases) {
        SCOPED_TRACE(Utf8(description) + " " + address);
        Open(NewCardRequest());
        TypeAndSave(description, address);
        EXPECT_TRUE(Closed());
        dlg.reset();
    }
    EXPECT_TRUE(desk.messageBoxes.empty());
    ExpectNothingSent();
}

// Opened without a request, Save has no hub to send to: a box tells the member, and the window and
// its texts stay.
TEST_F(TarvoltaTest, WithoutARequestTheCardIsKeptAndTheMemberTold)
{
    Open(nullptr);
    desk.QueueAnswer(IDOK);
    TypeAndSave("介绍", "www.a.example");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("提示：无法与主程序联系，收藏卡没有保存，请稍后再试..."));
    EXPECT_FALSE(Closed());
    EXPECT_EQ(Text(IDC_DESCRIPTION), "介绍");
    ExpectNothingSent();
}

TEST_F(TarvoltaTest, EnterDoesNothingAndHelpExplains)
{
    Open(NewCardRequest());
    Type(IDC_DESCRIPTION, "介绍");
    Type(IDC_WEB_ADDRESS, "www.a.example");
    // Enter in the address edit neither saves nor closes the editor.
    ASSERT_TRUE(platform::PressKey(Item(IDC_WEB_ADDRESS), "enter"));
    platform::PumpEvents(20);
    EXPECT_FALSE(Closed());

    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_SITE_HELP));
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("帮助信息"));
    // rfind at position 0 only tests that the help text begins with this heading, leaving the rest
    // of it free.
    EXPECT_EQ(desk.messageBoxes[0].text.rfind(Utf8("PlImb收藏卡的介绍：\r\n\r\n一、典型应用？"), 0), 0u);
    EXPECT_FALSE(Closed());
    ExpectNothingSent();

    ASSERT_TRUE(Click(IDCANCEL));
    EXPECT_FALSE(dlg->IsWindowVisible());
    ExpectNothingSent();
}

} // namespace
