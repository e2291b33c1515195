// The member's private cards and message lists: the titles of notes and site cards cut
// on character boundaries, the copy of a collected message, the list queries' clauses,
// the editors' codes from this machine only and the edit chain through the server.
#include <gtest/gtest.h>

#include "CardSlotStore.h"
#include "HandOverMapping.h"
#include "NotesCards.h"
#include "QueryClauses.h"
#include "page_fixture.h"
#include "afxprocscan.h"

namespace {

using vtest::PageInWindowTest;
using vtest::PeerSocket;

// Builds texts of a known byte length: Repeat(kJi, 21) is 42 bytes, since each kJi is two bytes. A
// count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += piece;
    return out;
}

// "记" is two bytes, "丂" too but with a trail byte below 0x80 ("@").
const std::string kJi = "记";
// kKao's second byte is below 0x80. A cutter that took every byte below 0x80 for a whole character
// would misplace the character ends; the "trail bytes below 0x80" case uses this.
const std::string kKao = "丂";

// A note title is "记事卡---" and at most 42 bytes of text, with "…" added when text was dropped.
// With "a" and 21 two-byte characters, byte 42 is the lead byte of the 21st character, so only "a"
// and 20 characters (41 bytes) are kept. A site card keeps 38 bytes before its "（网页：" part, which
// becomes "（链）" even without the closing bracket: "a" and 19 characters (39 bytes) is cut to "a"
// and 18.
TEST(NotesCardRules, TitlesKeepWholeCharactersAndMarkACut)
{
    struct Case {
        const char* name;
        std::string text, title;
    } cases[] = {
        {"note of 42 bytes", Repeat(kJi, 21), "记事卡---" + Repeat(kJi, 21)},
        {"note of 43 ASCII bytes", std::string(43, 'x'), "记事卡---" + std::string(42, 'x') + "…"},
        {"43 bytes, the 42nd a lead byte", "a" + Repeat(kJi, 21), "记事卡---a" + Repeat(kJi, 20) + "…"},
        {"43 bytes, the cut after a whole character", Repeat(kJi, 21) + "a", "记事卡---" + Repeat(kJi, 21) + "…"},
        // Counting bytes below 0x80 would see 21 here and cut a character in half.
        {"trail bytes below 0x80", Repeat(kKao, 21) + "a", "记事卡---" + Repeat(kKao, 21) + "…"},
        {"site of 38 bytes", Repeat(kJi, 19) + "（网页：http://a.cn）", "收藏卡---" + Repeat(kJi, 19) + "（链）"},
        {"site of 39 bytes", "a" + Repeat(kJi, 19) + "（网页：http://a.cn）",
         "收藏卡---a" + Repeat(kJi, 18) + "（链）…"},
        {"site without its closing bracket", "站（网页：http://a.cn", "收藏卡---站（链）"},
        {"empty note", "", "记事卡---"},
    };
    // Each case is traced by name, so a failure shows which cut rule broke.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notes::CardTitle(c.text.c_str()).str(), c.title);
    }
}

// The sender block is "(lw:" and three fields that each end in "]"; text after it stays, as in
// "前…后". When the block is incomplete or not the last one, only its "(lw:" mark goes. The removal
// repeats: in "(l(lw:w:x", taking out the inner mark leaves "(lw:x", and taking that one out
// leaves "x".
TEST(NotesCardRules, ACollectedMessageLosesItsSenderBlock)
{
    struct Case {
        const char* body;
        const char* copy;
    } cases[] = {
        {"你好(lw:000777]李四]home.host]", "你好"},
        {"前(lw:000777]李四]home.host]后", "前后"},
        {"普通卡片]内容", "普通卡片]内容"},
        // Only the last block is the sender's; a mark typed before it is stripped.
        {"写(lw:000999]假]x]真(lw:000777]李四]h]", "写000999]假]x]真"},
        {"(lw:000777]李四", "000777]李四"},
        {"(l(lw:w:x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(notes::CollectedBody(c.body), c.copy);
    }
}

// Every list clause starts with the same head. SameTopicClause returns "" for a subject that
// carries a card prefix. For a reply it drops "回复：" and keeps the topic before "/", and matches
// both the bare topic and its reply form. The reply pattern is four bytes shorter and cut on whole
// characters: 20 bytes give 16, and 19 bytes ("a" and 9 characters) give 15. A quote is doubled.
TEST(NotesCardRules, TheListsHaveTheirExactClauses)
{
    using namespace cardquery;
    const char* head = "[psattrib1] like '/%' and [tradeway] = '咨询' and ";
    struct Case {
        const char* name;
        CString actual;
        std::string expected;
    } cases[] = {
        {"new", NewLeaveWordsClause("000123"),
         std::string(head) + "([classify] = 'E卡通000123' or [classify] = 'Viz000123') and [mail] = 'n' and "
                             "[psconfigure] not like '团队成员——我是%'"},
        {"read", ReadLeaveWordsClause("000123"),
         std::string(head) + "[classify] = 'E卡通000123' and [mail] = 'm_read_' and "
                             "[psconfigure] not like '团队成员——我是%'"},
        {"notes", NotesCardsClause("000123"),
         std::string(head) + "[classify] = 'E卡藏000123' and [psconfigure] like '记事卡---%'"},
        {"sites", SiteCardsClause("000123"),
         std::string(head) + "[classify] = 'E卡藏000123' and [psconfigure] like '收藏卡---%'"},
        {"no topic", SameTopicClause("000123", "记事卡---买菜"), ""},
        {"reply", SameTopicClause("000123", "回复：会议/明天...(李四)"),
         std::string(head) + "[classify] = 'E卡通000123' and ([psconfigure] like '回复：会议%' or "
                             "[psconfigure] like '会议%')"},
        {"topic of 20 double-byte bytes", SameTopicClause("000123", (Repeat(kJi, 10) + "/x").c_str()),
         std::string(head) + "[classify] = 'E卡通000123' and ([psconfigure] like '" + Repeat(kJi, 10) +
             "%' or [psconfigure] like '回复：" + Repeat(kJi, 8) + "%')"},
        {"topic of one letter and nine characters", SameTopicClause("000123", ("a" + Repeat(kJi, 9) + "/x").c_str()),
         std::string(head) + "[classify] = 'E卡通000123' and ([psconfigure] like 'a" + Repeat(kJi, 9) +
             "%' or [psconfigure] like '回复：a" + Repeat(kJi, 7) + "%')"},
        {"quote in the topic", SameTopicClause("000123", "it's/x"),
         std::string(head) + "[classify] = 'E卡通000123' and ([psconfigure] like 'it''s%' or "
                             "[psconfigure] like '回复：it''s%')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual.str(), c.expected);
    }
}

// The editor socket is on this machine at any port, and the stranger sits on the foreign address
// at port 80. The member is online with home.host, and server80 is cleared so that each test sees
// only its own traffic.
class NotesCardPageTest : public PageInWindowTest {
protected:
    void SetUp() override
    {
        PageInWindowTest::SetUp();
        ASSERT_TRUE(editor.Open(own, 0));
        ASSERT_TRUE(stranger.Open(foreign, 80));
        EditMember([&](OwnUserRecord& u) {
            u.city = "杭州";
            u.homeServer = "home.host";
            u.onlineText = "在线";
        });
        server80.got.clear();
    }
    // Got keeps only the texts on that port that start with the given code.
    std::vector<std::string> Got(PeerSocket& port, const std::string& code) { return port.TextsWithCode(code); }
    // Pumps events until the port holds n texts with the code, or until RunUntil's limit of 2000
    // is reached.
    bool WaitGot(PeerSocket& port, const std::string& code, size_t n)
    {
        return platform::RunUntil([&] { return Got(port, code).size() >= n; }, 2000);
    }
    // Sends from a foreign machine, then a marker from this one that reaches the page:
    // the foreign datagram has been dispatched (or dropped) by then.
    void DeliverForeign(const std::string& bytes)
    {
        stranger.Send(bytes, own, 80);
        Deliver(editor, "marker_code_________");
    }
    // Reads the named hand-over mapping, expects it to be Done, and closes the handle it returned
    // before giving back the text.
    std::string Block(const char* name)
    {
        CString text;
        HANDLE keep = nullptr;
        EXPECT_EQ(ReadHandOverMapping(name, text, keep), HandOverResult::Done);
        CloseHandle(keep);
        return text.str();
    }

    // The scope value carries the process id, so each test process gets its own.
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "notescards" + std::to_string(platform::CurrentProcessId())};
    PeerSocket editor, stranger;
};

// Datagrams from the foreign machine publish nothing. In the card that is published, the "(lw:"
// mark is removed but the sender's fields stay: in the title, which follows the site cut rule, and
// in the content in f[11]. The card uses the member's slot ID 000123-17 and is sent once.
TEST_F(NotesCardPageTest, AnEditorsCardIsPublishedFromThisMachineOnly)
{
    DeliverForeign("vrm_card_data_pub___别人的记事");
    DeliverForeign("vrm_card_edit_chg___a77]别人的记事");
    platform::PumpEvents(100);
    EXPECT_TRUE(server80.got.empty());
    // A text holding the field mark would shift the server's fields: nothing is published.
    Deliver(editor, "vrm_card_data_pub___a~@b");

    Deliver(editor, "vrm_card_data_pub___网站(lw:000777]李四]h]（网页：http://a.cn）");
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    std::vector<std::string> f = vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0]);
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[1], "000123-17");
    EXPECT_EQ(f[2], "E卡藏000123");
    EXPECT_EQ(f[6], "E卡藏000123");
    EXPECT_EQ(f[9], "收藏卡---网站000777]李四]h]（链）");
    EXPECT_EQ(f[11], "网站000777]李四]h]（网页：http://a.cn）");
    EXPECT_EQ(f[12], "7200");
    EXPECT_EQ(Got(server80, "psm_data_publish_all").size(), 1u);

    // Kept by the server: the notice is shown and the list asked again.
    server83.got.clear();
    // The first confirmation, from port 80, only leads to a request to port 83. The notice comes
    // from the answer of port 83, which starts Pondrelo with the text handed over in its block.
    Deliver(server80, "psm_data_publish_ok_a80~@d1~@");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    Deliver(server83, "psm_data_publish_ok_a80~@d2~@");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Pondrelo.exe");
    EXPECT_EQ(Block("Pondrelo"), "提示：保存成功！");
}

// The editor is told its card was kept only once it went to the server; when it did not
// go, why (the editor shows it and keeps the texts), with no box of the hub's own.
TEST_F(NotesCardPageTest, AnEditorHearsKeptOnlyForACardThatWentOut)
{
    // Answers to the editor start with "0" and a reason on failure, and with "1" alone on success.
    const std::string banned = "0提示：内容含有禁止发送的词语，提交失败！";
    const std::string offline = "0离线状态,提交失败！\r\n\r\n可能是网络不通，或系统有问题\r\n\r\n请确认系统为在线状态时，重新提交！";
    const std::string card = "（网页：http://a.cn）";
    const struct {
        const char* what;
        bool online;
        std::string datagram, answer, sent; // sent: the code the server gets, "" none
    } cases[] = {
        {"a new card with a banned word", true, "vrm_card_data_pub___赌博网站导航" + card, banned, ""},
        {"a change with a banned word", true, "vrm_card_edit_chg___a77]赌博网站导航" + card, banned, ""},
        {"a new card while offline", false, "vrm_card_data_pub___新闻" + card, offline, ""},
        {"a change while offline", false, "vrm_card_edit_chg___a77]新闻" + card, offline, ""},
        {"a new card", true, "vrm_card_data_pub___新闻" + card, "1", "psm_data_publish_all"},
        {"a change", true, "vrm_card_edit_chg___a77]新闻" + card, "1", "vrm_edit_psID_nei___"},
    };
    // Each case sets the member's online text and clears both sockets, so only that case's
    // datagrams are checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditMember([&](OwnUserRecord& u) { u.onlineText = c.online ? "在线" : "离线"; });
        server80.got.clear();
        editor.got.clear();
        editor.Send(c.datagram, own, 80);
        ASSERT_TRUE(editor.WaitFor(1));
        EXPECT_EQ(editor.got[0].text, "vrm_card_data_done__" + c.answer);
        // On success the matching code must reach the server. Otherwise the loop pumps events for
        // a while and checks that neither code went out.
        if (!c.sent.empty()) {
            EXPECT_TRUE(WaitGot(server80, c.sent, 1));
            continue;
        }
        platform::PumpEvents(50);
        EXPECT_TRUE(Got(server80, "psm_data_publish_all").empty());
        EXPECT_TRUE(Got(server80, "vrm_edit_psID_nei___").empty());
    }
    // None of the cases opens a message box of the hub's own.
    EXPECT_TRUE(desk.messageBoxes.empty());
}

// A 43-byte note is sent as the edited card's ID, its title cut to 42 bytes and marked "…", and
// its whole text. The fields are joined by "~@", with one after the last field.
TEST_F(NotesCardPageTest, AnEditGoesToTheServerAndItsConfirmationListsTheCards)
{
    Deliver(editor, "vrm_card_edit_chg___a77]" + std::string(43, 'x'));
    ASSERT_TRUE(WaitGot(server80, "vrm_edit_psID_nei___", 1));
    EXPECT_EQ(Got(server80, "vrm_edit_psID_nei___")[0], "vrm_edit_psID_nei___a77~@记事卡---" + std::string(42, 'x') +
                                                            "…~@" + std::string(43, 'x') + "~@");
    // A text holding the field mark would shift the server's fields: nothing is sent.
    Deliver(editor, "vrm_card_edit_chg___a77]a~@b");
    EXPECT_EQ(Got(server80, "vrm_edit_psID_nei___").size(), 1u);

    // The server's first answer is passed on to its port 83, its last one is shown.
    server80.Send("vrm_edit_psID_neiok1a77", own, 80);
    // The server's "neiok1a77" reaches port 83 as "vrm_edit_psID_nei_c_a77": the "1" is dropped
    // and the card ID kept.
    ASSERT_TRUE(WaitGot(server83, "vrm_edit_psID_nei_c_", 1));
    EXPECT_EQ(Got(server83, "vrm_edit_psID_nei_c_")[0], "vrm_edit_psID_nei_c_a77");

    // The closing answer from a foreign machine starts nothing. The same answer from server80
    // shows the notice and asks port 83 for the member's stored cards.
    DeliverForeign("vrm_edit_psID_nei_c1");
    EXPECT_TRUE(desk.launches.empty());
    server83.got.clear();
    Deliver(server80, "vrm_edit_psID_nei_c1");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Pondrelo.exe");
    EXPECT_EQ(Block("Pondrelo"), "提示：保存成功！");
    ASSERT_TRUE(WaitGot(server83, "PS_get_data_Tel_Ip__", 1));
    EXPECT_NE(Got(server83, "PS_get_data_Tel_Ip__")[0].find("[classify] = 'E卡藏000123'"), std::string::npos);
}

// Collecting a site starts Tarvolta and writing a note starts Wenbrisko. Each gets a block with
// this machine's address and the member's slot ID 000123-17. Collecting the selected card keeps
// its subject, address, name and mail state, files it under the member's stored class, and removes
// the sender block from its content.
TEST_F(NotesCardPageTest, MenusStartTheEditorsAndCollectTheSelectedCard)
{
    Page().SendMessage(WM_COMMAND, ID_MENU_COLLECT_SITE, 0);
    Page().SendMessage(WM_COMMAND, ID_MENU_WRITE_NOTE, 0);
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[0].program, "Tarvolta.exe");
    EXPECT_EQ(desk.launches[1].program, "Wenbrisko.exe");
    EXPECT_EQ(Block("tarvolta"), own + "]000123-17]");
    EXPECT_EQ(Block("vrm_card"), own + "]000123-17]");

    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) {
        sel.psId = "a55";
        sel.subject = "会议/明天...(李四)";
        sel.content = "明天开会(lw:000777]李四]home.host]";
        sel.netAdd = "http://b.cn";
        sel.mail = "m_read_";
        sel.name = "李四";
    });
    Page().SendMessage(WM_COMMAND, ID_MENU_COLLECT_CARD, 0);
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    std::vector<std::string> f = vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0]);
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[9], "会议/明天...(李四)");
    EXPECT_EQ(f[11], "明天开会");
    EXPECT_EQ(f[2], "E卡藏000123");
    EXPECT_EQ(f[7], "http://b.cn");
    EXPECT_EQ(f[13], "李四");
    EXPECT_EQ(f[16], "m_read_");
}

// Only cards with the member's stored class and a note or site title open an editor. The member's
// own slot ID and another member's class open none. The editor's block holds this machine's
// address, the card ID and the content.
TEST_F(NotesCardPageTest, ADoubleClickOpensAStoredNotesOrSiteCardInItsEditor)
{
    struct Case {
        const char* psId;
        const char* classify;
        const char* subject;
        const char* program; // nullptr: no editor
        const char* block;
    } cases[] = {
        {"a10", "E卡藏000123", "记事卡---买菜", "Wenbrisko.exe", "vrm_card"},
        {"a11", "E卡藏000123", "收藏卡---站（链）", "Tarvolta.exe", "tarvolta"},
        {"a12", "E卡藏000123", "会议/明天", nullptr, nullptr},
        {"000123-17", "E卡藏000123", "记事卡---买菜", nullptr, nullptr},
        {"a13", "E卡藏000777", "记事卡---买菜", nullptr, nullptr},
    };
    // A double click acts on a card of the list: one is listed and its row selected.
    Deliver(server83, vtest::SearchAnswer("00", {"000777-1"}));
    // The double click needs a listed row to act on, so the first row is selected.
    Page().CardList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The cards that open no editor go to the card centre or the card editor, unasked.
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) { sel.star = "3"; });
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrNoPublishRight] = '1'; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psId);
        desk.launches.clear();
        vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) {
            sel.psId = c.psId;
            sel.classify = c.classify;
            sel.subject = c.subject;
            sel.content = "正文]x";
        });
        LRESULT result = 0;
        Page().OnDblClickCardList(nullptr, &result);
        // Cards that open no editor may still start other programs, but never either editor.
        if (!c.program) {
            for (const auto& launch : desk.launches)
                EXPECT_TRUE(launch.program != "Wenbrisko.exe" && launch.program != "Tarvolta.exe");
            continue;
        }
        ASSERT_EQ(desk.launches.size(), 1u);
        EXPECT_EQ(desk.launches[0].program, c.program);
        EXPECT_EQ(Block(c.block), own + "]" + c.psId + "]正文]x");
    }
}

} // namespace
