// Opening a card: the record the card centre starts with, what a double click does with
// each kind of card, the card's web link, and the programs the page starts (the system
// menu, the find program, the account statement, the profile and settings programs).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CardDetails.h"
#include "CommandDatagram.h"
#include "HandOverMapping.h"
#include "page_fixture.h"
#include "testdrive.h"

namespace {

using namespace carddetails;

// Reads the whole file in binary mode, so the bytes compared are exactly those written, with no
// newline translation.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the named hand-over block, expecting Done, then closes the handle the read returns so that
// nothing stays open between reads.
std::string Block(const char* name)
{
    CString text;
    HANDLE keep = nullptr;
    EXPECT_EQ(ReadHandOverMapping(name, text, keep), HandOverResult::Done);
    CloseHandle(keep);
    return text.str();
}

// One search record of 19 fields whose attributes all differ, so that a field taken from
// the wrong place shows.
struct Card {
    // Only psId has to be given; the defaults make a plain consultation card of star "3" with its
    // own subject, content and class.
    std::string psId, psName = "答疑", star = "3", subject = "卖手机", content = "正文", classify = "cls";
};
// Builds the 19 "~@"-ended fields of one search record; every fixed value differs from every
// other, so a field taken from the wrong position shows up in ExpectedRecord.
std::string RecordText(const Card& c)
{
    // Subject is the sixth field, psId the seventh, psName the eighth, content the tenth, classify
    // the fifteenth and star the last.
    const std::string fields[19] = {"公司C", "DD",    "M@", "张三",    "NA",   c.subject, c.psId,
                                    c.psName, "P9",   c.content,                 "RD",      "T1",   "街A",     "home.h",
                                    c.classify, "TW", "CT",                      "ST",      c.star};
    std::string text;
    for (const std::string& f : fields)
        text += f + "~@";
    return text;
}
// The answer code, a first field "00" and the number of records, then the records themselves; the
// count must match the records that follow.
std::string Answer(const std::vector<Card>& cards)
{
    std::string text = "PS_had_get_data__ok_00~@" + std::to_string(cards.size()) + "~@";
    for (const Card& c : cards)
        text += RecordText(c);
    return text;
}
// The record the centre gets for a card of RecordText.
std::string ExpectedRecord(const std::string& mode, const Card& c, const std::string& psName, int kind,
                           const std::string& hub)
{
    // Maps RecordText's positions onto the centre's record: for example "NA", the fifth search
    // field, becomes the fourth record field, and "街A", the thirteenth, fills both the address and
    // the card address. The row kind is written as a number and the hub address follows it; the
    // content ends the record with no closing mark.
    return mode + "]]" + c.psId + "]]张三]]NA]]" + psName + "]]" + c.subject + "]]P9]]" + c.classify +
           "]]TW]]home.h]]CT]]ST]]街A]]T1]]M@]]公司C]]街A]]" + std::to_string(kind) + "]]RD]]DD]]" + hub + "]]" +
           c.content;
}

TEST(CardDetailRecordRule, TwentyOneFieldsThenTheContentForEveryRowKind)
{
    DetailFields f;
    f.mode = "1";
    f.psId = "000777-3";
    f.name = "张三";
    f.psName = "答疑";
    f.subject = "卖手机";
    f.price = "50";
    f.classify = "cls";
    f.tradeway = "TW";
    f.userSay = "home.h";
    f.city = "杭州";
    f.street = "ST";
    f.address = "街A";
    f.phone = "T1";
    f.mail = "M@";
    f.company = "公司C";
    f.psAddress = "街B";
    f.resetDate = "RD";
    f.deleteDate = "DD";
    f.hubAddress = "127.0.0.5";
    // The content carries marks of its own, yet as the last field it is appended unchanged after
    // the hub address.
    f.content = "正文（网页：a.cn）(@@评@@)";
    // Every kind from -1 to 5, the negative one included, is written with std::to_string, and no
    // other field changes with it.
    for (int kind = -1; kind <= 5; kind++) {
        f.kind = kind;
        // netadd is empty: nothing between its two marks.
        EXPECT_EQ(DetailRecord(f, kHandOverTextMax).str(),
                  "1]]000777-3]]张三]]]]答疑]]卖手机]]50]]cls]]TW]]home.h]]杭州]]ST]]街A]]T1]]M@]]公司C]]街B]]" +
                      std::to_string(kind) + "]]RD]]DD]]127.0.0.5]]正文（网页：a.cn）(@@评@@)");
    }
}

TEST(CardDetailRecordRule, ALongRecordLosesTheEndOfItsContentBetweenCharacters)
{
    // With empty content, head is all the fields and their marks; its length n is the base for
    // each limit below.
    DetailFields f;
    f.psId = "000777-3";
    const std::string head = DetailRecord(f, kHandOverTextMax).str();
    const int n = (int)head.size();
    struct Case {
        const char* content;
        int max;
        std::string record;
    } cases[] = {
        {"记记记", n + 6, head + "记记记"},
        {"记记记", n + 5, head + "记记"},
        {"记记记", n, head},
        {"abc", n + 2, head + "ab"},
        // The fields alone too long: they are cut as any text is.
        {"abc", 5, head.substr(0, 5)},
    };
    // The trace shows how many bytes past the fields each case allows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max - n);
        f.content = c.content;
        EXPECT_EQ(DetailRecord(f, c.max).str(), c.record);
    }
    // A body far past the block: the record fills it on a character boundary.
    f.content = CString(std::string(3000, 'x').c_str()) + CString(std::string(2000, '\xbc').c_str());
    CString record = DetailRecord(f, kHandOverTextMax);
    EXPECT_LE(record.GetLength(), kHandOverTextMax);
    EXPECT_GE(record.GetLength(), kHandOverTextMax - 1);
    EXPECT_EQ((record.GetLength() - n - 3000) % 2, 0);
}

TEST(CardDetailRecordRule, NoTextOfTheCardMovesTheFieldsAfterIt)
{
    // Read back as the card centre reads it: each field up to the next "]]", the rest the
    // content. Whatever field of the card carries them, its publisher's marks never give
    // the centre another owner state or another hub address.
    std::string forged = "标题";
    // Eleven "]]x" fields, then values placed where the kind, the dates and the hub address would
    // land if the marks were passed through unchanged.
    for (int i = 0; i < 11; i++)
        forged += "]]x";
    forged += "]]3]]2024]]72]]127.66.0.9";
    // A forged full record, a lone "]" at the end or on its own, a bare "]]", a text ending on a
    // high byte, and CR/LF pairs around a mark.
    const char* texts[] = {forged.c_str(), "x]", "]", "]]", "x\xbc", "a\r\n\r\n]]b"};
    // Runs over the record's 21 marked fields in their order; index 17 is the integer kind, so
    // strings[17] is nullptr and is skipped.
    for (int field = 0; field < 21; field++) {
        if (field == 17)
            continue; // the row kind is a number
        for (const char* text : texts) {
            SCOPED_TRACE(std::to_string(field + 1) + ": " + vtest::Utf8(text));
            DetailFields f;
            f.mode = "0";
            f.kind = 2;
            f.hubAddress = "127.0.0.5";
            f.content = "正文";
            // The array follows the record's order, so whatever is written to strings[i] must come
            // back as read[i].
            CString* strings[21] = {&f.mode,     &f.psId,    &f.name,     &f.netAdd,    &f.psName,  &f.subject,
                                    &f.price,    &f.classify, &f.tradeway, &f.userSay,  &f.city,    &f.street,
                                    &f.address,  &f.phone,   &f.mail,     &f.company,   &f.psAddress, nullptr,
                                    &f.resetDate, &f.deleteDate, &f.hubAddress};
            *strings[field] = text;
            // The record is read back field by field with TakeField and kRecordMark; whatever is
            // left after the 21 fields is the content.
            CString rest = DetailRecord(f, kHandOverTextMax);
            CString read[21];
            for (CString& r : read)
                r = TakeField(rest, kRecordMark);
            // The kind must still read "2" whichever field carried the forged text.
            EXPECT_EQ(read[17], CString("2"));
            // When the forged text is the hub address itself, that field legitimately holds it, so
            // only the other cases check the hub.
            if (field != 20) {
                EXPECT_EQ(read[20], CString("127.0.0.5"));
            }
            // An exact match on the content proves that no field was split or merged before it.
            EXPECT_EQ(rest, CString("正文"));
        }
    }
}

TEST(CardOpenRule, EachKindOfCardHasItsDoubleClickAction)
{
    // For a foreign card, kinds 0 and -1 give DetailsCardOnly, kind 1 DetailsOnline and kinds 2 to
    // 5 DetailsTalk; a subject starting with "┈┈" gives None.
    struct Case {
        const char* psId;
        const char* subject;
        const char* body;
        const char* classify;
        int rowKind;
        OpenAction action;
    } cases[] = {
        {"a1", "留言", "你好(lw:000777]李四]h]", "E卡通000123", 0, OpenAction::ReadLeaveWord},
        {"a1", "留言", "你好", "E卡通000123", 0, OpenAction::None},
        {"a1", "记事卡---买菜", "", "E卡藏000123", 0, OpenAction::NotesEditor},
        {"a1", "收藏卡---站", "", "E卡藏000123", 0, OpenAction::SiteEditor},
        {"a1", "会议", "", "E卡藏000123", 0, OpenAction::DetailsCardOnly},
        {"a1", "申请", "(申请k:学习000456)w", "Viz000123", 3, OpenAction::None},
        {"a1", "卖手机", "", "E卡藏000777", 4, OpenAction::None},
        {"000123-0", "团队成员——我是王五", "", "", 1, OpenAction::None},
        {"000123-3", "卖手机", "", "cls", 2, OpenAction::OwnCardEditor},
        {"000123-3", "申请", "(申请k:学习000456)w", "Viz000002", 0, OpenAction::None},
        {"000123-4", "群组", "(群组k:学习000123++)", "Viz000002", 0, OpenAction::GroupEditRefused},
        // Only the whole owner ID before "-" makes a card the member's own.
        {"0001234-3", "卖手机", "", "cls", 0, OpenAction::DetailsCardOnly},
        {"1000123-0", "团队成员——我是李四", "", "", 1, OpenAction::Chat},
        {"000777-1", "卖手机", "", "cls", 0, OpenAction::DetailsCardOnly},
        {"000777-1", "卖手机", "", "cls", -1, OpenAction::DetailsCardOnly},
        {"000777-1", "卖手机", "", "cls", 1, OpenAction::DetailsOnline},
        {"000777-1", "卖手机", "", "cls", 2, OpenAction::DetailsTalk},
        {"000777-1", "卖手机", "", "cls", 3, OpenAction::DetailsTalk},
        {"000777-1", "卖手机", "", "cls", 4, OpenAction::DetailsTalk},
        {"000777-1", "卖手机", "", "cls", 5, OpenAction::DetailsTalk},
        {"000777-1", "┈┈分隔", "", "cls", 1, OpenAction::None},
        {"000777-1", "群组介绍*学习", "(群组k:学习000777++)", "Viz000002", 0, OpenAction::GroupDescription},
        {"000777-1", "群组介绍*学习", "(群组k:学习000777++)", "Viz000002", 4, OpenAction::DetailsTalk},
        {"000777-0", "团队成员——我是李四", "", "", 1, OpenAction::Chat},
        {"000777-0", "团队成员——我是李四", "", "", 0, OpenAction::DetailsCardOnly},
    };
    for (const Case& c : cases) {
        OpenFacts card;
        card.psId = c.psId;
        card.subject = c.subject;
        card.body = c.body;
        card.classify = c.classify;
        // The member is always 000123, so the psIds starting "000123-" are the member's own cards.
        card.ownId = "000123";
        card.rowKind = c.rowKind;
        EXPECT_EQ(OpenActionFor(card), c.action) << c.psId << " " << c.subject << " kind " << c.rowKind;
    }
}

TEST(CardLinkRule, OnlyWebAddressesAreOpened)
{
    // found reports only whether the body has a link mark; address is what WebAddressOf gives for
    // that link, "" meaning refused.
    struct Case {
        const char* body;
        bool found;
        const char* address; // "" refused
    } cases[] = {
        {"看看（网页：http://a.cn/x?y=1）", true, "http://a.cn/x?y=1"},
        {"（网页：HTTPS://a.cn）后（网页：http://b.cn）", true, "HTTPS://a.cn"},
        {"（网页：www.a.cn/路径）", true, "http://www.a.cn/路径"},
        {"（网页：localhost:8080/x）", true, "http://localhost:8080/x"},
        {"（网页：a.cn", true, "http://site.invalid"},
        {"（网页：javascript:alert(1)）", true, ""},
        {"（网页：file:///etc/passwd）", true, ""},
        {"（网页：ftp://a.cn）", true, ""},
        {"（网页：mailto:a@b.cn）", true, ""},
        {"（网页：http://）", true, ""},
        {"（网页：http:///x）", true, ""},
        {"（网页：a.cn; rm -rf x）", true, ""},
        {"（网页：-a.cn）", true, "http://-a.cn"},
        {"（网页：/etc/passwd）", true, ""},
        {"（网页：）", true, ""},
        {"没有链接", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        bool found = false;
        CString link = LinkOf(c.body, "http://site.invalid", found);
        EXPECT_EQ(found, c.found);
        // WebAddressOf is asked only when a link was found; otherwise the expected address must be
        // "".
        EXPECT_EQ(found ? WebAddressOf(link).str() : std::string(), std::string(c.address));
    }
}

// The page in a signed-in main window: what it hands the centre, starts and sends.
class CardDetailsWindowTest : public vtest::PageInWindowTest {
protected:
    // Clears the selection of every row (-1), selects and focuses row, then sends the notification
    // with hwndFrom and idFrom set so that the page's IDC_CARD_LIST handler takes it.
    void Notify(int row, UINT code)
    {
        Page().CardList().SetItemState(-1, 0, LVIS_SELECTED);
        Page().CardList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = Page().CardList().m_hWnd;
        n.hdr.idFrom = IDC_CARD_LIST;
        n.hdr.code = code;
        n.iItem = row;
        Page().SendMessage(WM_NOTIFY, IDC_CARD_LIST, (LPARAM)&n);
    }
    // The click-counter requests the server received, each "click_nums_add_1____" followed by the
    // psId and "~@".
    std::vector<std::string> Clicks() { return server83.TextsWithCode("click_nums_add_1____"); }
};

TEST_F(CardDetailsWindowTest, ADoubleClickHandsTheCardToTheCentreWithItsRowKind)
{
    // A "*" before psName marks a starred card and "$" another kind. The expected records pass
    // "答疑", showing that the mark is stripped from the psName handed over.
    const std::vector<Card> cards = {{"000701-1"}, {"000702-1", "* 答疑"}, {"000703-1", "* 答疑"}, {"000704-1", "$ 答疑"}};
    Deliver(server83, Answer(cards));
    // The owner of the second card is online: his starred card shows it.
    Page().MarkUserOnline("000702", "1", 3);
    struct Case {
        int row;
        int kind;
        const char* mode;
    } cases[] = {{0, 0, "0"}, {1, 1, "2"}, {2, 2, "1"}, {3, 4, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        desk.launches.clear();
        server83.got.clear();
        // The click makes the row the selected card before the double click opens it.
        Notify(c.row, NM_CLICK);
        Notify(c.row, NM_DBLCLK);
        EXPECT_EQ(Block("plimb"), ExpectedRecord(c.mode, cards[(size_t)c.row], "答疑", c.kind, own));
        ASSERT_EQ(desk.launches.size(), 1u);
        EXPECT_EQ(desk.launches[0].program, "plimb.exe");
        EXPECT_EQ(desk.launches[0].folder, dir.Folder().str());
        // The click count reaches the server asynchronously, so the test waits up to 2000 ms
        // before comparing.
        ASSERT_TRUE(platform::RunUntil([&] { return !Clicks().empty(); }, 2000));
        EXPECT_EQ(Clicks(), std::vector<std::string>{"click_nums_add_1____" + cards[(size_t)c.row].psId + "~@"});
    }
}

TEST_F(CardDetailsWindowTest, TheDetailsAreTheSelectedCardsEvenAfterTheTableChanged)
{
    const Card first{"000701-1"};
    Deliver(server83, Answer({first}));
    Notify(0, NM_CLICK);
    // The table is cleared and filled with another card; the details command must still use the
    // card captured at the click.
    Page().ClearResults();
    Deliver(server83, Answer({{"000888-1", "答疑", "3", "别的", "别的正文"}}));
    Page().SendMessage(WM_COMMAND, ID_MENU_CARD_DETAILS, 0);
    EXPECT_EQ(Block("plimb"), ExpectedRecord("0", first, "答疑", 0, own));
}

TEST_F(CardDetailsWindowTest, TheCardCentresBusinessTalkCardKeepsNothingOfTheCardClickedBefore)
{
    Deliver(server83, Answer({{"000701-1"}}));
    Notify(0, NM_CLICK);
    // The centre asks for a business talk about another card: that card is the selected
    // one now, and its details carry no name, mail, telephone or company of the first.
    vtest::PeerSocket centre;
    ASSERT_TRUE(centre.Open(own, 0));
    Deliver(centre, "plimb_start_Zub_talk龙井新茶~@答疑~@50~@2026-12-31~@home.b~@餐饮~@咨询~@河坊街~@000777-3~@好茶");
    // The centre's card becomes the selected one while its request is handled, so the test waits
    // until that request reaches the server.
    ASSERT_TRUE(platform::RunUntil([&] { return !server83.TextsWithCode("get_ps_to_online_use").empty(); }, 2000));
    // The centre's card names no star: its owner counts as unconfirmed.
    desk.QueueAnswer(IDOK);
    Page().SendMessage(WM_COMMAND, ID_MENU_CARD_DETAILS, 0);
    // Mode "0" and kind "0"; every field the centre's request did not carry, such as name, mail,
    // telephone and company, is empty between its marks.
    EXPECT_EQ(Block("plimb"), "0]]000777-3]]]]]]答疑]]龙井新茶]]50]]餐饮]]咨询]]home.b]]]]河坊街]]]]]]]]]]]]0]]2026-12-31]]]]" +
                                  own + "]]好茶");
}

TEST_F(CardDetailsWindowTest, AnUnconfirmedOwnerIsAskedAboutAndAMemberCardOpensNothing)
{
    // Star "2" leaves the first card's owner unconfirmed; the second card is a member card.
    Deliver(server83, Answer({{"000701-1", "答疑", "2"}, {"000702-0", "答疑", "", "团队成员——我是李四"}}));
    Notify(0, NM_CLICK);
    // Cancel on the question must start nothing and count no click.
    desk.QueueAnswer(IDCANCEL);
    Page().SendMessage(WM_COMMAND, ID_MENU_CARD_DETAILS, 0);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].caption, vtest::Utf8("提示信息"));
    EXPECT_NE(desk.messageBoxes[0].text.find(vtest::Utf8("继续查看详细信息？")), std::string::npos);
    platform::PumpEvents(100);
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_TRUE(Clicks().empty());

    // OK on the same question starts the centre once and sends one click.
    desk.QueueAnswer(IDOK);
    Page().SendMessage(WM_COMMAND, ID_MENU_CARD_DETAILS, 0);
    ASSERT_EQ(desk.launches.size(), 1u);
    ASSERT_TRUE(platform::RunUntil([&] { return Clicks().size() == 1; }, 2000));

    // No question, no centre, no click for a member card.
    desk.launches.clear();
    Notify(1, NM_CLICK);
    Page().SendMessage(WM_COMMAND, ID_MENU_CARD_DETAILS, 0);
    platform::PumpEvents(100);
    // Still two boxes, one from each earlier question: the member card asks nothing.
    EXPECT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_TRUE(desk.launches.empty());
    EXPECT_EQ(Clicks().size(), 1u);
}

// The page alone, with a host that records what the page asks of the main window.
class RecordingHost : public vtest::FakeHost {
public:
    std::vector<std::string> asked;
    CString senderId;
    void OpenMorvek(const CString& key, const CString& name, const CString& server, const CString& layout) override
    {
        asked.push_back("morvek " + key.str() + " " + name.str() + " " + server.str() + " " + layout.str());
    }
    void OpenSelvonyra() override { asked.push_back("selvonyra"); }
    void OpenHoskandel() override { asked.push_back("hoskandel"); }
    void ExitWithoutPrompt() override { asked.push_back("exit"); }
    // Reports whose message the tray is showing; the page compares it with the card's owner.
    CString MessageSenderId() const override { return senderId; }
};

class CardActionsTest : public vtest::PageAloneTest {
protected:
    void SetUp() override
    {
        PageAloneTest::SetUp();
        // Rebinds the page after the base SetUp, so every request goes to recorder instead of the
        // base host.
        page->SetHost(&recorder);
        EditMember([&](OwnUserRecord& u) {
            u.ownIp = "127.0.0.9";
            u.homeServer = "home.host";
        });
    }
    // Lists the cards and clicks row.
    void ListAndClick(const std::vector<Card>& cards, int row)
    {
        page->ClearResults();
        // substr(20) drops the 20-character answer code, which is passed separately as the first
        // argument, along with port 83 and the sender 127.0.0.1.
        page->OnSearchResults("PS_had_get_data__ok_", CString(Answer(cards).substr(20).c_str()), 83, "127.0.0.1");
        ListNotify(row, NM_CLICK);
    }
    RecordingHost recorder;
};

TEST_F(CardActionsTest, ADoubleClickOnAnEmptyListQueriesTheSelectedGroupInstead)
{
    const int queries = page->QueriesStarted();
    // Preset to a nonzero value so the test can see that the handler wrote 0.
    LRESULT result = 1;
    // No notification and an empty list: the handler queries the selected group instead of opening
    // a card.
    page->OnDblClickCardList(nullptr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(page->QueriesStarted(), queries + 1);
    EXPECT_FALSE(page->QueryWhere().IsEmpty());
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(CardActionsTest, AnOnlineMembersCardOpensAChatAndStopsTheTrayForHisMessage)
{
    // The tray's sender is the same member whose card is opened, so the tray's blinking is stopped
    // once.
    recorder.senderId = "000777";
    ListAndClick({{"000777-0", "* 答疑", "3", "团队成员——我是李四"}}, 0);
    page->MarkUserOnline("000777", "1", 3);
    ListNotify(0, NM_DBLCLK);
    // The chat opens for the owner's ID in mode "4".
    EXPECT_EQ(recorder.talks, std::vector<std::string>{"talk 000777 4"});
    EXPECT_EQ(page->SelectedCardFields().name, "李四");
    EXPECT_EQ(recorder.trayBlinkStops, 1);
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(CardActionsTest, OwnCardsOpenTheCardEditorOrOfferTheHelpPage)
{
    // Without the publish right: the box, and OK opens the help page.
    ListAndClick({{"000123-3"}}, 0);
    // OK on the box opens the help page; the card's psId and class are stored as the hand-over
    // before that.
    desk.QueueAnswer(IDOK);
    ListNotify(0, NM_DBLCLK);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(Member().handOver, "000123-3]cls]");
    ASSERT_EQ(desk.webAddresses.size(), 1u);
    EXPECT_EQ(desk.webAddresses[0].substr(desk.webAddresses[0].size() - 9), "/zub_help");
    EXPECT_TRUE(desk.launches.empty());

    // With this attribute at '1', the same double click starts the card editor instead of showing
    // the box.
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrNoPublishRight] = '1'; });
    ListNotify(0, NM_DBLCLK);
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "eDulcament.exe");

    // The own member card does nothing; an own group card is not edited here.
    desk.launches.clear();
    ListAndClick({{"000123-0", "答疑", "3", "团队成员——我是王五"}, {"000123-4", "答疑", "3", "群组", "(群组k:学习000123++)"}},
                 0);
    // The member's own member card: no box and no launch.
    ListNotify(0, NM_DBLCLK);
    ListNotify(1, NM_CLICK);
    desk.QueueAnswer(IDOK);
    // The own group card shows a box saying it cannot be edited here, and nothing starts.
    ListNotify(1, NM_DBLCLK);
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_NE(desk.messageBoxes[1].text.find(vtest::Utf8("群组信息无法直接编辑！")), std::string::npos);
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(CardActionsTest, AGroupDescriptionListsAPublicGroupAndKeepsItAsTheTemporaryGroup)
{
    // "++" after the group key makes the group public; the body also carries a link.
    const Card publicGroup{"000888-1", "答疑", "3", "群组介绍*旅游", "(群组k:旅游000888++)去海边（网页：http://t.cn）"};
    ListAndClick({publicGroup}, 0);
    desk.QueueAnswer(IDOK);
    ListNotify(0, NM_DBLCLK);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    const std::string& text = desk.messageBoxes[0].text;
    EXPECT_NE(text.find(vtest::Utf8("群组[旅游]介绍")), std::string::npos);
    EXPECT_NE(text.find(vtest::Utf8("去海边")), std::string::npos);
    // The link is left out of the description shown in the box.
    EXPECT_EQ(text.find("t.cn"), std::string::npos);
    // The group's listing is queried at once, and the group becomes the temporary group, with its
    // key on the button and in the selector.
    EXPECT_EQ(page->QueryWhere(), "[psattrib1] = '/旅游000888/' and [psstreet] = '旅游000888'");
    EXPECT_EQ(page->QuerySort(), "taxis");
    EXPECT_EQ(Member().tempGroupKey, "旅游000888");
    EXPECT_EQ(page->Groups().ExtraEntryKey(), "旅游000888");
    CString caption;
    page->ButtonOf(IDC_VIEW_TEMP_GROUP)->GetWindowText(caption);
    EXPECT_EQ(caption, "旅游");
    CString shown;
    page->GroupSelector().GetLBText(page->GroupSelector().GetCurSel(), shown);
    EXPECT_EQ(shown, "旅游");

    // A private group: the description, then the way to ask for it; nothing is queried.
    const int queries = page->QueriesStarted();
    // "--" makes the group private: one box for the description and one for the private notice, so
    // two OK answers are queued and no query starts.
    ListAndClick({{"000889-1", "答疑", "3", "群组介绍爬山", "(群组k:爬山000889--)周末"}}, 0);
    desk.QueueAnswer(IDOK);
    desk.QueueAnswer(IDOK);
    ListNotify(0, NM_DBLCLK);
    ASSERT_EQ(desk.messageBoxes.size(), 3u);
    EXPECT_NE(desk.messageBoxes[2].text.find(vtest::Utf8("私有群组，无法直接浏览。")), std::string::npos);
    EXPECT_EQ(page->QueriesStarted(), queries);
}

TEST_F(CardActionsTest, ALinkGoesToTheOpenerAsOneWebAddressOrIsRefused)
{
    ListAndClick({{"000701-1", "答疑", "3", "卖手机", "看（网页：www.a.cn/x）"}}, 0);
    page->SendMessage(WM_COMMAND, ID_MENU_OPEN_LINK, 0);
    EXPECT_EQ(desk.webAddresses, std::vector<std::string>{"http://www.a.cn/x"});
    EXPECT_TRUE(desk.messageBoxes.empty());

    ListAndClick({{"000701-1", "答疑", "3", "卖手机", "（网页：file:///etc/passwd）"}}, 0);
    desk.QueueAnswer(IDOK);
    // A file link is refused with an error box, and nothing reaches the opener.
    page->SendMessage(WM_COMMAND, ID_MENU_OPEN_LINK, 0);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("WEB浏览器打开错误！"));
    EXPECT_EQ(desk.messageBoxes[0].caption, vtest::Utf8("错误提示"));

    // An unconfirmed owner's link is asked about first; Cancel opens nothing.
    ListAndClick({{"000701-1", "答疑", "1", "卖手机", "（网页：http://b.cn）"}}, 0);
    desk.QueueAnswer(IDCANCEL);
    page->SendMessage(WM_COMMAND, ID_MENU_OPEN_LINK, 0);
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_NE(desk.messageBoxes[1].text.find(vtest::Utf8("确定打开链接？")), std::string::npos);
    EXPECT_EQ(desk.webAddresses.size(), 1u);

    // No link: nothing at all.
    ListAndClick({{"000701-1", "答疑", "1", "卖手机", "正文"}}, 0);
    page->SendMessage(WM_COMMAND, ID_MENU_OPEN_LINK, 0);
    // Without a link the command shows no box and opens nothing.
    EXPECT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.webAddresses.size(), 1u);
}

TEST_F(CardActionsTest, TheSystemMenuReachesTheMainWindowsLaunchers)
{
    struct Case {
        UINT command;
        const char* asked; // nullptr: nothing asked of the host
        const char* web;   // the page opened, or nullptr
    } cases[] = {
        {ID_MENU_NEWS, "morvek 000123 王五 home.host start", nullptr},
        {ID_MENU_HELP_PAGE, nullptr, "/zub_help"},
        {ID_MENU_ACCOUNT, "selvonyra", nullptr},
        {ID_MENU_SETTINGS, "hoskandel", nullptr},
        {ID_MENU_EXIT, "exit", nullptr},
    };
    platform::PopupMenuScript menus;
    // The menu must appear at this point, whatever the mouse position.
    page->SetPopupPoint(40, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        recorder.asked.clear();
        desk.webAddresses.clear();
        // The choice is queued before the click because the menu waits for a choice while it is
        // open.
        menus.QueueChoice(c.command);
        Click(IDC_SYSTEM_MENU);
        platform::PumpEvents(20);
        ASSERT_FALSE(menus.shown.empty());
        const platform::PopupMenuView& menu = menus.shown.back();
        std::vector<UINT> ids;
        for (const platform::PopupMenuItemView& item : menu.items)
            ids.push_back(item.id);
        // The same five entries in this order every time; only the chosen one acts.
        EXPECT_EQ(ids, (std::vector<UINT>{ID_MENU_NEWS, ID_MENU_HELP_PAGE, ID_MENU_ACCOUNT, ID_MENU_SETTINGS,
                                          ID_MENU_EXIT}));
        EXPECT_EQ(menu.x, 40);
        EXPECT_EQ(menu.y, 50);
        EXPECT_EQ(recorder.asked, c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        ASSERT_EQ(desk.webAddresses.size(), c.web ? 1u : 0u);
        if (c.web) {
            EXPECT_EQ(desk.webAddresses[0].substr(desk.webAddresses[0].size() - 9), c.web);
        }
    }
}

// "新" and the system menu's "帮助主页" hand the service's page to the desktop's opener; where
// that fails (no opener, or one that finds no browser) the member is told, once per press.
TEST_F(CardActionsTest, AFailedOpenOfTheNewsOrHelpPageIsTold)
{
    // The desktop's opener reports failure for every address it is given.
    desk.webOpenerFails = true;
    platform::PopupMenuScript menus;
    struct Case {
        const char* what;
        std::function<void()> press;
        const char* page;
    } cases[] = {
        {"news", [&] { Click(IDC_NEWS); }, "/news"},
        {"help page",
         [&] {
             menus.QueueChoice(ID_MENU_HELP_PAGE);
             Click(IDC_SYSTEM_MENU);
             platform::PumpEvents(20);
         },
         "/zub_help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desk.webAddresses.clear();
        desk.messageBoxes.clear();
        // One OK is queued per press, since exactly one error box is expected for it.
        desk.QueueAnswer(IDOK);
        c.press();
        ASSERT_EQ(desk.webAddresses.size(), 1u);
        EXPECT_TRUE(desk.webAddresses[0].ends_with(c.page)) << desk.webAddresses[0];
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].caption, vtest::Utf8("错误提示"));
        EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("WEB浏览器打开错误！"));
        // Only the icon bits of the style are compared.
        EXPECT_EQ(desk.messageBoxes[0].style & MB_ICONMASK, (UINT)MB_ICONINFORMATION);
    }
    // Where the opener works, nothing is said.
    desk.webOpenerFails = false;
    desk.messageBoxes.clear();
    Click(IDC_NEWS);
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(CardActionsTest, NewsFindAndTheAccountStatementStartWithTheirFiles)
{
    Click(IDC_NEWS);
    ASSERT_EQ(desk.webAddresses.size(), 1u);
    EXPECT_EQ(desk.webAddresses[0].substr(desk.webAddresses[0].size() - 5), "/news");

    Click(IDC_FIND);
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "find.exe");
    EXPECT_EQ(desk.launches[0].folder, dir.Folder().str());

    // An older, longer file is replaced, not written over in place.
    dir.Write("osterbalk.ini", "/1234567890/");
    Click(IDC_BALANCE);
    EXPECT_EQ(ReadFile(dir.Path("osterbalk.ini")), "/000123/");
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[1].program, "Osterbalk.exe");

    // A folder where the file cannot be made: the box, and no statement.
    SetProgramFolder(dir.Folder() + "missing/");
    desk.QueueAnswer(IDOK);
    Click(IDC_BALANCE);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("文件初始化文件无法读取！"));
    EXPECT_EQ(desk.launches.size(), 2u);
}

class LaunchersWindowTest : public vtest::PageInWindowTest {};

TEST_F(LaunchersWindowTest, TheProfileProgramGetsItsTenFieldsAndTheSettingsProgramNothing)
{
    EditMember([&](OwnUserRecord& u) {
        u.id = "000123";
        u.name = "王五";
        u.company = "";
        u.phone = "电话";
        u.address = "地址";
        u.mail = "a@b.cn";
        u.web = "http://w.cn";
        u.city = "杭州";
    });
    // 2000 bytes of old content show that the profile file is replaced whole.
    dir.Write("Selvonyra.ini", std::string(2000, 'x'));
    dlg->OpenSelvonyra();
    // Ten "]]"-ended fields: the empty company keeps its place, "remark" is fixed, and the
    // member's own address comes last.
    EXPECT_EQ(ReadFile(dir.Path("Selvonyra.ini")),
              "000123]]王五]]]]电话]]地址]]a@b.cn]]http://w.cn]]remark]]杭州]]" + own + "]]");
    dlg->OpenHoskandel();
    ASSERT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(desk.launches[0].program, "Selvonyra.exe");
    EXPECT_EQ(desk.launches[1].program, "Hoskandel.exe");

    // A profile the program would refuse is not handed over.
    EditMember([&](OwnUserRecord& u) { u.address = CString(std::string(990, 'x').c_str()); });
    desk.QueueAnswer(IDOK);
    dlg->OpenSelvonyra();
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, vtest::Utf8("Selvonyra.ini文件初始化文件无法读取！"));
    EXPECT_EQ(desk.launches.size(), 2u);
}

} // namespace
