// The card centre's text rules as tables: the handed-over record, the body's link and
// comments, the subject's wrap, the buttons a card offers, the reply and request texts,
// the address the opener gets, the docking lift and the conversation panel's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardCentreText.h"
#include "ServiceHost.h"

namespace {

// Checks the card centre's pure text functions by feeding each a table of inputs and comparing the
// exact string, flag or colour that comes back, with no window or socket involved. Records are
// built as "]]"-separated fields, and texts use two-byte characters so that every cut at a byte
// limit is checked against character starts. Small helpers build the repeated parts of expected
// strings (rules of dashes, comment blocks, panel texts) so each case states only what differs.
std::string Dashes(int n)
{
    return std::string(n, '-');
}

TEST(PlimbRecord, FieldsAndBodyAreSplitAndShortRecordsLeaveTheRestEmpty)
{
    std::string full;
    for (int i = 1; i <= 21; ++i)
        full.append("f").append(std::to_string(i)).append("]]");
    // The substr skips f1 to f3, so the fourth field reads "f4", field 18 reads "f18", and so on
    // up to f21; everything after the 21st field is the body.
    CardDetail c = ParseCardDetailRecord(CString("1]]000123-2]]王五]]" + full.substr(full.find("f4")) + "内容]]还是内容"));
    EXPECT_EQ(c.autoTalk, "1");
    EXPECT_EQ(c.psId, "000123-2");
    // The owner ID is the part of psId before the "-"; the short record below, whose psId has no
    // "-", expects it empty.
    EXPECT_EQ(c.ownerId, "000123");
    EXPECT_EQ(c.name, "王五");
    EXPECT_EQ(c.netadd, "f4");
    EXPECT_EQ(c.ownerState, "f18");
    EXPECT_EQ(c.resetDate, "f19");
    EXPECT_EQ(c.deleteDate, "f20");
    EXPECT_EQ(c.hubAddress, "f21");
    // The body runs to the end, "]]" and all.
    EXPECT_EQ(c.body, "内容]]还是内容");

    // Only three fields are present, so every field after the name, and the body, must come back
    // empty rather than fail.
    CardDetail shortOne = ParseCardDetailRecord("0]]a000001]]名]]");
    EXPECT_EQ(shortOne.name, "名");
    EXPECT_EQ(shortOne.ownerId, "");
    EXPECT_EQ(shortOne.title, "");
    EXPECT_EQ(shortOne.hubAddress, "");

    CardDetail empty = ParseCardDetailRecord("");
    EXPECT_EQ(empty.autoTalk, "");
    EXPECT_EQ(empty.body, "");
}


TEST(PlimbBody, LinkAndCommentsAreFound)
{
    const std::string rule = Dashes(42) + "\r\n";
    auto comment = [&](int n, const std::string& name, const std::string& text) {
        // Builds the block a parsed comment turns into: a blank line, the heading with its number,
        // a 42-dash rule, the name, the text and a closing rule.
        return "\r\n评论" + std::to_string(n) + "\r\n" + rule + name + "\r\n" + text + "\r\n" + rule;
    };
    // The text between comments ("x" in the third case) is not kept; the content is the part
    // before the marker, then the comment blocks in order.
    const std::string three = "\r\n" + comment(1, "张三", "好茶") + comment(2, "李四", "送货快") + comment(3, "王五", "再来");

    struct Case {
        const char* what;
        std::string body;
        std::string web;
        std::string content;
    } cases[] = {
        {"no marker: shown whole, comments raw", "好茶(@@张三]赞@@)", "", "好茶(@@张三]赞@@)"},
        {"marker, no comments", "好茶（网页：www.tea.example）", "www.tea.example", "好茶\r\n"},
        {"three comments", "好茶（网页：www.tea.example）(@@张三]好茶@@)x(@@李四]送货快@@)(@@王五]再来@@)",
         "www.tea.example", "好茶" + three},
        {"no closing mark: the service's site, comments after the marker", "好茶（网页：(@@张三]好茶@@)",
         kServiceSiteAddress, "好茶\r\n" + comment(1, "张三", "好茶")},
        {"comment without \"]\": no name", "a（网页：w）(@@只有内容@@)", "w", "a\r\n" + comment(1, "", "只有内容")},
        {"a \"]\" after the comment's end is not its name", "a（网页：w）(@@文字@@)后]", "w",
         "a\r\n" + comment(1, "", "文字")},
        {"comment without \"@@)\" runs to the end", "a（网页：w）(@@张三]没有结尾", "w", "a\r\n" + comment(1, "张三", "没有结尾")},
        {"only the first marker counts", "a（网页：w1）b（网页：w2）", "w1", "a\r\n"},
    };
    for (const Case& c : cases) {
        CardBody b = ParseCardBody(CString(c.body));
        EXPECT_EQ(b.webAddress.str(), c.web) << c.what;
        EXPECT_EQ(b.content.str(), c.content) << c.what;
    }
}

TEST(PlimbWrap, SubjectLinesKeepCharactersWhole)
{
    const std::string a48(48, 'a');
    // A continuation line starts with CRLF and ten spaces.
    const std::string cont = "\r\n          ";
    struct Case {
        const char* what;
        std::string text;
        std::string wrapped;
    } cases[] = {
        {"48 bytes stay one line", a48, a48},
        {"49 bytes break after 48", a48 + "b", a48 + cont + "b"},
        {"an odd count of high bytes in 48 breaks after 47", std::string(47, 'a') + "中文", std::string(47, 'a') + cont + "中文"},
        {"an even count breaks after 48", std::string(46, 'a') + "中文", std::string(46, 'a') + "中" + cont + "文"},
        {"three lines", std::string(100, 'x'), std::string(48, 'x') + cont + std::string(48, 'x') + cont + "xxxx"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapCardLine(CString(c.text)).str(), c.wrapped) << c.what;
}

TEST(PlimbButtons, OfferFollowsOwnerStateAutoTalkWebAndServerCards)
{
    struct Case {
        const char* what;
        const char* autoTalk;
        const char* psId;
        const char* ownerState;
        const char* web;
        // autoTalk_ carries the expected flag; the underscore only keeps it apart from the
        // autoTalk input column.
        bool talk, file, leave, add, open, autoTalk_;
    } cases[] = {
        {"owner on line", "0", "000123-2", "1", "", true, true, true, true, false, false},
        {"state 3", "0", "000123-2", "3", "", true, true, true, true, false, false},
        {"state 4", "2", "000123-2", "4", "", true, true, true, true, false, false},
        {"state 5", "0", "000123-2", "5", "", true, true, true, true, false, false},
        {"state 2", "0", "000123-2", "2", "", false, false, true, true, false, false},
        {"state empty", "0", "000123-2", "", "", false, false, true, true, false, false},
        {"auto talk: talk now waits", "1", "000123-2", "1", "", false, true, true, true, false, true},
        {"auto talk, owner away", "1", "000123-2", "0", "", false, false, true, true, false, true},
        {"auto talk, ordinary member's card", "1", "000123-2", "2", "", false, true, true, true, false, true},
        {"server card", "0", "a000001", "1", "", true, true, false, false, false, false},
        {"web address of 6 bytes", "0", "000123-2", "0", "abcdef", false, false, true, true, false, false},
        {"web address of 7 bytes", "0", "000123-2", "0", "abcdefg", false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        CardDetail card;
        card.autoTalk = c.autoTalk;
        card.psId = c.psId;
        card.ownerState = c.ownerState;
        CardButtons b = OfferedButtons(card, c.web);
        EXPECT_EQ(b.talkNow, c.talk) << c.what;
        EXPECT_EQ(b.sendFile, c.file) << c.what;
        EXPECT_EQ(b.leaveMessage, c.leave) << c.what;
        EXPECT_EQ(b.addFriend, c.add) << c.what;
        EXPECT_EQ(b.openWebPage, c.open) << c.what;
        EXPECT_EQ(b.autoTalk, c.autoTalk_) << c.what;
    }
}

TEST(PlimbTexts, ReplyLeaveWordAndBusinessTalk)
{
    // The prefix is added when missing and the rest is kept as it is; when the prefix is already
    // there, everything from "..." on is cut.
    EXPECT_EQ(ReplySubject("新到龙井..."), "回复：新到龙井...");
    EXPECT_EQ(ReplySubject("回复：新到龙井...再问"), "回复：新到龙井");
    EXPECT_EQ(ReplySubject("回复：新到龙井"), "回复：新到龙井");

    // In order: auto talk, psId, name, netadd, service, title, price, two terms, server, city,
    // district, street, phone, one unused field, company, another, owner state, the publish time,
    // the hours until deletion, the hub address, then the body.
    CardDetail card = ParseCardDetailRecord(
        "0]]000123-2]]王五]]net]]送货]]龙井]]30]]促销]]面议]]srv7]]杭州]]西湖区]]龙井路]]0571]]m]]茶庄]]pa]]1]]2026-12-14]]72]]"
        "127.0.0.9]]正文");
    // The request is the reply subject, a blank line, then owner ID, hub address and name, each
    // ended by "]".
    EXPECT_EQ(LeaveWordText(card), "回复：龙井\r\n\r\n]000123]127.0.0.9]王五]");
    // The publisher's name ends no field of the request.
    CardDetail named = card;
    named.name = "王]000999]x]五";
    // Each "]" in the name becomes the full-width "］", so the name cannot add fields.
    EXPECT_EQ(LeaveWordText(named), "回复：龙井\r\n\r\n]000123]127.0.0.9]王］000999］x］五]");
    // The payload joins ten values with "~@", with the content passed in last and kept unchanged.
    EXPECT_EQ(BusinessTalkPayload(card, "正文\r\n"),
              "龙井~@送货~@30~@2026-12-14~@srv7~@促销~@面议~@西湖区~@000123-2~@正文\r\n");
    EXPECT_EQ(ComposeContactText(card),
              "\r\n姓    名：王五（ID#000123）\r\n\r\n城    市：杭州\r\n\r\n公司名称：茶庄\r\n\r\n地    址：龙井路\r\n\r\n"
              "公司电话：0571\r\n\r\n");
    std::string cardText = ComposeCardText(card, "正文").str();
    // The deletion field is shown as a count of hours, the price with "K币", and the body between
    // two 50-dash rules.
    EXPECT_EQ(cardText, "\r\n主    题：龙井\r\n\r\n内    容：          发布时间：2026-12-14\r\n" + Dashes(50) + "\r\n正文\r\n"
                            + Dashes(50) + "\r\n备    注：72小时内删除         服务方式：送货\r\n\r\n价    格：30 K币\r\n\r\n");
}


// The leave-a-message window cuts its request at "]" on character starts, and ends the
// subject at the first "\r\n\r\n]": no text of the card may end a field early or run one
// on into the next, or the message goes to another recipient or host.
TEST(PlimbTexts, LeaveWordRequestFieldsStayInTheirPlaces)
{
    const CString record =
        "0]]000123-2]]王五]]net]]送货]]龙井]]30]]促销]]面议]]srv7]]杭州]]西湖区]]龙井路]]0571]]m]]茶庄]]pa]]1]]2026-12-14]]72]]"
        "127.0.0.9]]正文";
    struct Case {
        const char* what;
        void (*change)(CardDetail&);
        const char* request;
    } cases[] = {
        {"a title holding the subject's end", [](CardDetail& c) { c.title = "龙井\r\n\r\n]999]127.0.0.66]"; },
         "回复：龙井\r\n\r\n］999］127.0.0.66］\r\n\r\n]000123]127.0.0.9]王五]"},
        {"an owner ID ending in half a character", [](CardDetail& c) { c.ownerId = "000123\xcd"; },
         "回复：龙井\r\n\r\n]000123]127.0.0.9]王五]"},
        {"a hub address ending in half a character", [](CardDetail& c) { c.hubAddress = "127.0.0.9\xcd"; },
         "回复：龙井\r\n\r\n]000123]127.0.0.9]王五]"},
        {"a name ending in half a character", [](CardDetail& c) { c.name = "王五\xcd"; },
         "回复：龙井\r\n\r\n]000123]127.0.0.9]王五]"},
    };
    for (const Case& c : cases) {
        CardDetail card = ParseCardDetailRecord(record);
        c.change(card);
        EXPECT_EQ(LeaveWordText(card), c.request) << c.what;
    }
}
TEST(PlimbWeb, OnlyHttpAddressesReachTheOpener)
{
    struct Case {
        const char* address;
        const char* opened;
    } cases[] = {
        {"http://www.tea.example/a?b=1", "http://www.tea.example/a?b=1"},
        {"HTTPS://www.tea.example", "HTTPS://www.tea.example"},
        {"www.tea.example", "http://www.tea.example"},
        {"www.tea.example:8080/x", "http://www.tea.example:8080/x"},
        {"www.tea.example/中文", "http://www.tea.example/中文"},
        {"http://", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@b.c", ""},
        {"-e www.x.example", ""},
        {"www.x.example; rm -rf ~", ""},
        {"www.x.example\ttab", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebAddressToOpen(c.address).str(), c.opened) << c.address;
}

TEST(PlimbDocking, LiftByScreenWidth)
{
    struct Case {
        int width, lift;
    } cases[] = {{640, 10}, {799, 10}, {800, 30}, {900, 30}, {1023, 30}, {1024, 50}, {1025, 70}, {1400, 70}};
    for (const Case& c : cases)
        EXPECT_EQ(DockingLift(c.width), c.lift) << c.width;
}

// Keeps only the text of each panel line, so whole line lists can be compared as strings.
std::vector<std::string> Texts(const std::vector<PanelLine>& lines)
{
    std::vector<std::string> t;
    for (const PanelLine& l : lines)
        t.push_back(l.text.str());
    return t;
}

TEST(PlimbPanel, MessagesBecomeDisplayLines)
{
    // Three one-line messages: an empty line above each; everything up to a message's
    // first "]" is dropped; text after the last "\r\n\r\n" is not a message yet.
    std::vector<PanelLine> three =
        ConversationLines("1]我 10:00\r\n\r\n2]王五 10:01\r\n\r\n3]我 10:02\r\n\r\n未完", "我");
    EXPECT_EQ(Texts(three), (std::vector<std::string>{"", "我 10:00", "", "王五 10:01", "", "我 10:02"}));
    EXPECT_EQ(three[1].color, kPanelOwnColor);
    EXPECT_EQ(three[3].color, kPanelPeerColor);
    EXPECT_EQ(three[2].color, kPanelPeerColor); // the empty line above shares its message's colour

    // A message's colour is decided by its first line alone and holds for all its lines.
    std::vector<PanelLine> two = ConversationLines("王五 10:01\r\n我也在\r\n\r\n", "我");
    // This message has no "n]" prefix and holds no "]", so its first line is kept whole.
    EXPECT_EQ(Texts(two), (std::vector<std::string>{"", "王五 10:01", "我也在"}));
    EXPECT_EQ(two[2].color, kPanelPeerColor);
    // An empty name is in every line.
    EXPECT_EQ(ConversationLines("x\r\n\r\n", "")[1].color, kPanelOwnColor);

    // Twelve messages: the first ten of the text.
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append("m").append(std::to_string(i)).append("\r\n\r\n");
    // Each message gives two lines (the blank one and its text), so ten messages make 20 and the
    // last is m10.
    std::vector<std::string> ten = Texts(ConversationLines(CString(twelve), "x"));
    ASSERT_EQ(ten.size(), 20u);
    EXPECT_EQ(ten.back(), "m10");
}

TEST(PlimbPanel, LongLinesAreCutAt52BytesWithoutSplittingACharacter)
{
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> pieces;
    } cases[] = {
        {"52 bytes: one line", std::string(52, 'a'), {std::string(52, 'a')}},
        {"60 bytes: 52 and 8", std::string(60, 'a'), {std::string(52, 'a'), std::string(8, 'a')}},
        {"odd high bytes in 52: 51 and 9", std::string(51, 'a') + "中" + std::string(7, 'b'),
         {std::string(51, 'a'), "中" + std::string(7, 'b')}},
        {"130 bytes: three", std::string(130, 'c'), {std::string(52, 'c'), std::string(52, 'c'), std::string(26, 'c')}},
    };
    for (const Case& c : cases) {
        // The "\r\n\r\n" makes the line one complete message, and the name "x" appears in none of
        // them.
        std::vector<std::string> got = Texts(ConversationLines(CString(c.line + "\r\n\r\n"), "x"));
        // The expected list starts with the blank line that goes above every message.
        std::vector<std::string> want{""};
        want.insert(want.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(got, want) << c.what;
    }
}

} // namespace
