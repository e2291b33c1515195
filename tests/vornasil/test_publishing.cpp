// Publishing the member's own cards through the main client: the publish message of a
// slot, a publisher's request, the server's two confirmations (continuation and
// completion), a confirmation left from an earlier submission, the member card at start,
// a slot-17 system card and the message window's answer, the file the news wizard rewrote,
// and a damaged file kept as far as it reads when the member asks.
#include <gtest/gtest.h>

#include <filesystem>

#include "CardSlotStore.h"
#include "afxfile.h"
#include "page_fixture.h"

namespace {

using vtest::PageAloneTest;
using vtest::PageInWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

// An own card of member 000123 in slot n.
CardSlot OwnCard(int n, const char* subject, const char* price = "50")
{
    CardSlot c;
    c.psID.Format("000123-%d", n);
    c.subject = subject;
    c.content = "九成新";
    c.attributes = kEmptySlotAttributes;
    AccessSlotAttribute(c, "price", SlotAccess::Write, price);
    AccessSlotAttribute(c, "classify", SlotAccess::Write, "二手市场100013");
    AccessSlotAttribute(c, "psstreet", SlotAccess::Write, "二手市场100013");
    AccessSlotAttribute(c, "psname", SlotAccess::Write, "答疑");
    AccessSlotAttribute(c, "tradeway", SlotAccess::Write, "答疑");
    AccessSlotAttribute(c, "deletedate", SlotAccess::Write, "720");
    return c;
}

class PublishMessageTest : public PageAloneTest {};

TEST_F(PublishMessageTest, NineteenFieldsOfASlotAndThePriceMarkOfTheTopSlots)
{
    EditMember([&](OwnUserRecord& u) {
        u.city = "杭州";
        u.homeServer = "home.host";
        u.memberAttributes[kAttrTopListLow] = '5';
    });
    struct Case {
        int slot;
        const char* price;
    } cases[] = {{0, "50"}, {3, "-50"}, {5, "-50"}, {6, "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        CardSlot card = OwnCard(c.slot, "卖手机");
        AccessSlotAttribute(card, "coname", SlotAccess::Write, "公司甲");
        AccessSlotAttribute(card, "city", SlotAccess::Write, "不发送");
        vtest::StoreOwnCards(*page, {card});
        std::string id = "000123-" + std::to_string(c.slot);
        std::vector<std::string> expected = {"000123", id, "二手市场100013", "杭州", "答疑", "答疑", "二手市场100013",
                                             "", "", "卖手机", c.price, "九成新", "720", "", "", "公司甲", "",
                                             "home.host", "4"};
        std::string text = page->BuildPublishMessage(c.slot, "0", "0").str();
        EXPECT_EQ(text.substr(0, 20), "psm_data_publish_all");
        EXPECT_EQ(vtest::DatagramFields(text), expected);
    }
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrTopListLow] = '0'; });
    EXPECT_EQ(vtest::DatagramFields(page->BuildPublishMessage(3, "0", "0").str())[10], "50");
    EXPECT_EQ(page->BuildPublishMessage(18, "0", "0"), "bed");
    EXPECT_EQ(page->BuildPublishMessage(-1, "0", "0"), "bed");
}

// Removes the CR of every line end.
std::string LfOnly(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// The box of a file the page cannot read whole: its message and the offer to keep what it
// still holds.
std::string SalvageOffer(const char* message)
{
    return Utf8(message) + Utf8("\r\n\r\n信息卡、留言和收藏都无法保存。是否保留其中能读出的信息卡，重建ps_data.ini？"
                                "\r\n（原文件将另存为ps_data.ini.bad）");
}

// A file the page cannot read whole stops the read with its message and the offer; refused
// (or answered without reading: No is the default), nothing is written over it, and a card
// the file could not take is not sent: the member is told.
TEST_F(PublishMessageTest, ACardFileThatFailedToLoadIsNeverWrittenBack)
{
    const std::string keep = FormatCardSlotLine(OwnCard(3, "KEEP")).str();
    std::string nul = keep;
    nul[0] = '\0';
    std::string bracket = keep;
    bracket.replace(bracket.find("KEEP]]"), 6, "KEEP]]]");
    const struct {
        const char* what;
        std::string file;
        const char* box;
    } cases[] = {
        {"too big", keep + std::string(20001, 'x'), "ps_data.ini文件太大error！"},
        {"LF-only line ends", LfOnly(keep), "ReadMyData数据 error！"},
        {"a NUL in line 1", nul, "ReadMyData数据 error！"},
        {"a subject ending in ]", bracket, "ReadMyData数据 error！"},
        {"one extra ]] field", "x]]" + keep, "ReadMyData数据 error！"},
    };
    EditMember([&](OwnUserRecord& u) { u.publishMemberCardAtStart = '1'; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("ps_data.ini", c.file);
        desk.messageBoxes.clear();
        desk.QueueAnswer(IDNO);
        page->ReadCardSlots();
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text, SalvageOffer(c.box));
        EXPECT_EQ(desk.messageBoxes[0].style & 0xF0F, (UINT)(MB_YESNO | MB_DEFBUTTON2));

        // The page's own slots go through the store's re-read, which finds the file as bad.
        desk.QueueAnswer(IDNO);
        page->PublishMemberCardAtStart();
        desk.QueueAnswer(IDNO);
        EXPECT_FALSE(page->PublishSystemCard("E卡通", "000456", "t", "b", "72"));
        ASSERT_EQ(desk.messageBoxes.size(), 3u);
        EXPECT_EQ(desk.messageBoxes[1].text, SalvageOffer(c.box));
        EXPECT_EQ(desk.messageBoxes[2].text, SalvageOffer(c.box));
        EXPECT_EQ(dir.Read("ps_data.ini"), c.file);
        EXPECT_EQ(page->OwnSlots().PublishingId(), "");
    }
}

// Asked to, the page keeps the cards a damaged file still holds whole, the old file kept
// aside, and works on with them.
TEST_F(PublishMessageTest, ADamagedCardFileIsRebuiltFromItsWholeLinesWhenTheMemberAsks)
{
    const std::string damaged = FormatCardSlotLine(OwnCard(3, "KEEP")).str() + "x]]\r\n" +
                                FormatCardSlotLine(OwnCard(5, "FIVE")).str();
    dir.Write("ps_data.ini", damaged);
    desk.messageBoxes.clear();
    desk.QueueAnswer(IDYES);
    desk.QueueAnswer(IDOK);
    page->ReadCardSlots();
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[0].text, SalvageOffer("ReadMyData数据 error！"));
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("ps_data.ini已重建，保留了2个信息卡。\r\n\r\n原文件已另存为ps_data.ini.bad。"));
    EXPECT_EQ(dir.Read("ps_data.ini.bad"), damaged);
    EXPECT_TRUE(page->OwnSlots().IsLoaded());
    EXPECT_EQ(page->OwnSlots().Slot(3).subject, "KEEP");
    EXPECT_EQ(page->OwnSlots().Slot(5).subject, "FIVE");
    // Cards and messages are written again (the page alone has no socket to send them).
    page->PublishSystemCard("E卡通", "000456", "t", "b", "72");
    EXPECT_EQ(desk.messageBoxes.size(), 2u);
    CardSlotTable now;
    ASSERT_EQ(ReadCardSlotFile(dir.Folder(), "000123", now), SlotFileStatus::Ok);
    EXPECT_EQ(now.slots[17].subject, "t");
    EXPECT_EQ(now.slots[3].subject, "KEEP");
}

// The page in a signed-in window, with a card publisher on this machine and cards in
// slots 3 and 4.
class PublishTest : public PageInWindowTest {
protected:
    void SetUp() override
    {
        PageInWindowTest::SetUp();
        ASSERT_TRUE(publisher.Open(own, 0));
        EditMember([&](OwnUserRecord& u) {
            u.onlineText = "在线";
            u.company = "公司甲";
            u.name = "王五";
            u.city = "杭州";
            u.homeServer = "home.host";
            u.memberAttributes[kAttrNoPublishRight] = '1';
        });
        dir.Write("ps_data.ini", (FormatCardSlotLine(OwnCard(3, "卖手机")) + FormatCardSlotLine(OwnCard(4, "卖电脑"))).str());
        Page().ReadCardSlots();
    }
    // The publisher's request to submit the card of slot n.
    void Request(int n, const std::string& price = "50", const std::string& hours = "720")
    {
        Deliver(publisher, "publish_data_all____" + price + "~@000123-" + std::to_string(n) + "~@" + hours + "~@");
    }
    // The server's confirmation of card psId from one of its ports.
    void Confirm(PeerSocket& port, const std::string& psId, const std::string& date)
    {
        Deliver(port, "psm_data_publish_ok_" + psId + "~@" + date + "~@");
    }
    std::vector<std::string> Got(PeerSocket& port, const std::string& code) { return port.TextsWithCode(code); }
    bool WaitGot(PeerSocket& port, const std::string& code, size_t n)
    {
        return platform::RunUntil([&] { return Got(port, code).size() >= n; }, 2000);
    }

    PeerSocket publisher;
};

TEST_F(PublishTest, RequestContinuationAndCompletion)
{
    Request(3);
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    std::vector<std::string> first = vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0]);
    EXPECT_EQ(first[1], "000123-3");
    // The profile's contact fields went into the card.
    EXPECT_EQ(first[15], "公司甲");
    EXPECT_EQ(Utf8(Page().StatusText()), Utf8("正在提交..."));

    // The first confirmation from port 80 is answered with the card again to port 83,
    // keyed by the confirmation's text after its psID, then the psID.
    Confirm(server80, "000123-3", "2026-12-14");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    std::vector<std::string> repeat = vtest::DatagramFields(Got(server83, "psm_data_publish_all")[0]);
    ASSERT_EQ(repeat.size(), 20u);
    EXPECT_EQ(repeat[1], "2026-12-14");
    EXPECT_EQ(repeat[2], "000123-3");

    // The second completes: the date kept, the company name left alone, the line backed
    // up (the backup file is made when missing), the member told.
    desk.QueueAnswer(IDOK);
    Confirm(server83, "000123-3", "2026-12-15");
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8("恭喜，提交成功！"));
    EXPECT_EQ(Page().AccessSlotAttribute("resetdate", SlotAccess::Read, "read", 3), "2026-12-15");
    EXPECT_EQ(Page().AccessSlotAttribute("coname", SlotAccess::Read, "read", 3), "公司甲");
    EXPECT_EQ(dir.Read("ps_databak.ini"), FormatCardSlotLine(Page().OwnSlots().Slot(3)).str());
    EXPECT_NE(dir.Read("ps_data.ini").find("2026-12-15"), std::string::npos);
    EXPECT_EQ(Page().OwnSlots().PublishStep(), 0);

    // A late repeat of the confirmation finds nothing under way.
    size_t boxes = desk.messageBoxes.size();
    Confirm(server83, "000123-3", "2026-12-16");
    EXPECT_EQ(desk.messageBoxes.size(), boxes);
}

// A second card completed while the first one's box is open gets its box and its
// top-list offer once the first is answered, each offer naming its own card.
TEST_F(PublishTest, TwoCardsCompletedCloseTogetherEachGetTheirBoxAndOffer)
{
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrTopListLow] = '2';
        u.memberAttributes[kAttrTopListHigh] = 'f';
    });
    Request(3);
    Confirm(server80, "000123-3", "d1");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    int opened = 0;
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        if (++opened == 1) {
            // The member reads the first box while the second card goes through.
            Request(4);
            Confirm(server80, "000123-4", "d3");
            EXPECT_TRUE(WaitGot(server83, "psm_data_publish_all", 2));
            Confirm(server83, "000123-4", "d4");
        }
        return IDOK;
    };
    Confirm(server83, "000123-3", "d2");
    ASSERT_TRUE(platform::RunUntil([&] { return desk.messageBoxes.size() >= 2; }, 3000));
    for (const auto& box : desk.messageBoxes)
        EXPECT_EQ(box.text, Utf8("恭喜，提交成功！是否设为排行榜？"));
    ASSERT_TRUE(WaitGot(server83, "user_record_manage__", 2));
    EXPECT_EQ(Got(server83, "user_record_manage__"),
              (std::vector<std::string>{"user_record_manage__000123-3~@0~@", "user_record_manage__000123-4~@0~@"}));
    EXPECT_EQ(Page().AccessSlotAttribute("resetdate", SlotAccess::Read, "read", 4), "d4");
}

TEST_F(PublishTest, ABackupLineTheDiskDoesNotTakeWholeIsCutOffAndTheMemberTold)
{
    dir.Write("ps_databak.ini", "earlier line\r\n");
    desk.QueueAnswer(IDOK);
    {
        platform::TestDiskRoom room(5);
        Page().AppendPublishBackup("000123-3");
    }
    EXPECT_EQ(dir.Read("ps_databak.ini"), "earlier line\r\n");
    ASSERT_FALSE(desk.messageBoxes.empty());
    EXPECT_EQ(desk.messageBoxes.back().text, Utf8(dir.Folder() + "ps_databak.ini文件初始化文件error！"));
}

TEST_F(PublishTest, AConfirmationOfAnEarlierSubmissionNeitherCompletesNorSkipsTheContinuation)
{
    Request(3);
    Confirm(server80, "000123-3", "d1");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    // A second card is submitted before the first one's second confirmation came.
    Request(4);
    Confirm(server83, "000123-3", "d2");
    EXPECT_FALSE(dir.Exists("ps_databak.ini"));
    // The new card's first confirmation still gets its continuation.
    Confirm(server80, "000123-4", "d3");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 2));
    EXPECT_EQ(vtest::DatagramFields(Got(server83, "psm_data_publish_all")[1])[2], "000123-4");
    EXPECT_FALSE(dir.Exists("ps_databak.ini"));
}

TEST_F(PublishTest, ARequestIsCheckedForRightPriceAndStar)
{
    struct Case {
        char star;
        const char* price;
        const char* box; // "" when the card is sent
    } cases[] = {
        {'3', "100", ""},
        {'3', "101", "三星级以下用户只能销售100 K币以下的物品。\n\n请重新发布销售信息！"},
        {'4', "1000", ""},
        {'4', "1001", "四星级以下用户只能销售1000 K币以下的物品。\n\n请重新发布销售信息！"},
        {'5', "5000", ""},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrStarLevel] = c.star; });
        size_t boxes = desk.messageBoxes.size();
        if (*c.box)
            desk.QueueAnswer(IDOK);
        Request(3, c.price);
        if (*c.box) {
            ASSERT_EQ(desk.messageBoxes.size(), boxes + 1);
            EXPECT_EQ(desk.messageBoxes.back().text, Utf8(c.box));
        } else {
            ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", ++sent));
        }
    }
    platform::PumpEvents(50);
    EXPECT_EQ(Got(server80, "psm_data_publish_all").size(), sent);

    // Without the publish right the help page is offered, and nothing is sent.
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrNoPublishRight] = '0'; });
    desk.QueueAnswer(IDOK);
    Request(3);
    EXPECT_EQ(desk.webAddresses.size(), 1u);
    // Another member's card is not his to submit.
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrNoPublishRight] = '1'; });
    Deliver(publisher, "publish_data_all____50~@000999-3~@720~@");
    platform::PumpEvents(50);
    EXPECT_EQ(Got(server80, "psm_data_publish_all").size(), sent);
}

// The announcement re-reads the file; a read that failed, or a slot the file holds no
// card in, sends nothing that would replace the card the server has.
TEST_F(PublishTest, AnAnnouncementAfterAFailedReReadSendsNoBlankCard)
{
    const std::string good = dir.Read("ps_data.ini");
    const struct {
        const char* what;
        int slot;
        std::string file; // "" : deleted
        std::string readBox;
    } cases[] = {
        {"a slot the file holds no card in", 5, good, ""},
        {"the file grew too big", 3, good + std::string(20001, 'x'), SalvageOffer("ps_data.ini文件太大error！")},
        {"the file deleted", 3, "", dir.Folder().str() + Utf8("ps_data.ini文件初始化文件error！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.empty())
            std::filesystem::remove(dir.Path("ps_data.ini"));
        else
            dir.Write("ps_data.ini", c.file);
        desk.messageBoxes.clear();
        desk.QueueAnswer(IDNO);
        desk.QueueAnswer(IDOK);
        Request(c.slot);
        size_t boxes = c.readBox.empty() ? 1 : 2;
        ASSERT_TRUE(platform::RunUntil([&] { return desk.messageBoxes.size() >= boxes; }, 2000));
        if (!c.readBox.empty()) {
            EXPECT_EQ(desk.messageBoxes[0].text, c.readBox);
        }
        EXPECT_EQ(desk.messageBoxes.back().text, Utf8("记录不存在,提交失败！可能是ps_data.ini error"));
    }
    platform::PumpEvents(50);
    EXPECT_TRUE(Got(server80, "psm_data_publish_all").empty());
}

TEST_F(PublishTest, MemberCardAtStartIsPublishedQuietlyAndListsTheOwnCards)
{
    EditMember([&](OwnUserRecord& u) {
        u.publishMemberCardAtStart = '1';
        u.web = "http://own.example";
    });
    Page().PublishMemberCardAtStart();
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    std::vector<std::string> f = vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0]);
    EXPECT_EQ(f[1], "000123-0");
    EXPECT_EQ(f[2], ""); // no group chosen yet
    EXPECT_EQ(f[7], "http://own.example");
    EXPECT_EQ(f[9], "团队成员——我是王五");
    EXPECT_NE(dir.Read("ps_data.ini").find("团队成员——我是王五]]000123-0]]"), std::string::npos);

    Confirm(server80, "000123-0", "d1");
    server83.got.clear();
    Confirm(server83, "000123-0", "d2");
    // No box; the own cards are listed.
    ASSERT_TRUE(WaitGot(server83, "PS_get_data_Tel_Ip__", 1));
    EXPECT_NE(Got(server83, "PS_get_data_Tel_Ip__")[0].find("[psID] like '000123-%'"), std::string::npos);
}

TEST_F(PublishTest, SystemCardInSlot17KeepsItsOtherFieldsAndShowsItsNotice)
{
    // A message left for a member is such a card, with the notice of its own.
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrLeaveWordLimit] = '9'; });
    CardSlot stored = vtest::StoredCard(17, "");
    AccessSlotAttribute(stored, "pstel", SlotAccess::Write, "0571-1");
    vtest::StoreOwnCards(Page(), {stored});
    Page().LeaveWords().PublishLeaveWord("留言正文", "", "000456");
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    std::vector<std::string> f = vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0]);
    std::vector<std::string> expected = {"000123", "000123-17", "E卡通000456", "杭州", "咨询", "咨询", "E卡通000456",
                                         "n", "", "000123/留言正文...(王五)", "0",
                                         "留  言：留言正文(lw:000123]王五]home.host] ", "168", "n", "0571-1", "", "n",
                                         "home.host", "4"};
    EXPECT_EQ(f, expected);

    // The server keeps it as a card of its own, yet its confirmations answer this one.
    Confirm(server80, "a77", "d1");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    Confirm(server83, "a77", "d2");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Pondrelo.exe");
    EXPECT_EQ(Page().AccessSlotAttribute("resetdate", SlotAccess::Read, "read", 17), "d2");
}

TEST_F(PublishTest, ACardTheServerWouldNeverGetEndsItsSubmissionAndTheMemberIsTold)
{
    // A message holding a banned word is dropped on its way out: no notice would ever come.
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrLeaveWordLimit] = '9'; });
    desk.QueueAnswer(IDOK);
    Page().LeaveWords().PublishLeaveWord("反赌博网站在哪", "", "000456");
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("提示：内容含有禁止发送的词语，提交失败！"));
    EXPECT_FALSE(Page().OwnSlots().IsPublishing());

    // The next card goes out as ever.
    Request(3);
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    EXPECT_EQ(vtest::DatagramFields(Got(server80, "psm_data_publish_all")[0])[1], "000123-3");
}

// A body ends with its sender block's "]", kept with a blank after it: a re-read (on a
// publisher's announcement) leaves the block whole for the continuation.
TEST_F(PublishTest, ASlot17BodyKeepsItsClosingBracketAcrossAReRead)
{
    Page().PublishSystemCard("E卡通", "000456", "你好", "留言(lw:000123]王五]home.host]", "72");
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    Page().ReadCardSlots();
    Confirm(server80, "000123-17", "d1");
    ASSERT_TRUE(WaitGot(server83, "psm_data_publish_all", 1));
    std::vector<std::string> repeat = vtest::DatagramFields(Got(server83, "psm_data_publish_all")[0]);
    ASSERT_EQ(repeat.size(), 20u);
    EXPECT_EQ(repeat[12], "留言(lw:000123]王五]home.host] ");
    EXPECT_EQ(Page().AccessSlotAttribute("resetdate", SlotAccess::Read, "read", 17), "");
}

// The message window waits for the hub's word. A read that failed earlier keeps no message
// from its slot-17 card (the store re-reads the file under its hold); a file that cannot
// take it is told to the window before any box opens.
TEST_F(PublishTest, ALeaveWordIsKeptAfterAFailedReadAndItsWindowHearsWhether)
{
    EditMember([&](OwnUserRecord& u) { u.memberAttributes[kAttrLeaveWordLimit] = '9'; });
    const std::string good = dir.Read("ps_data.ini");
    dir.Write("ps_data.ini", good + std::string(20001, 'x'));
    desk.QueueAnswer(IDNO);
    Page().ReadCardSlots();
    ASSERT_FALSE(Page().OwnSlots().IsLoaded());
    dir.Write("ps_data.ini", good);

    Deliver(publisher, "leave_words_pub_1___]100001]你好");
    ASSERT_TRUE(WaitGot(publisher, "leave_words_pub_done", 1));
    EXPECT_EQ(Got(publisher, "leave_words_pub_done")[0], "leave_words_pub_done1");
    ASSERT_TRUE(WaitGot(server80, "psm_data_publish_all", 1));
    CardSlotTable now;
    ASSERT_EQ(ReadCardSlotFile(dir.Folder(), "000123", now), SlotFileStatus::Ok);
    EXPECT_EQ(AccessSlotAttribute(now.slots[17], "classify", SlotAccess::Read, ""), "E卡通100001");
    EXPECT_EQ(now.slots[3].subject, "卖手机");

    const std::string damaged = "x]]" + good;
    dir.Write("ps_data.ini", damaged);
    std::vector<std::string> heardBeforeBox;
    desk.onMessageBox = [&](const platform::MessageBoxRecord&) {
        platform::RunUntil([&] { return Got(publisher, "leave_words_pub_done").size() >= 2; }, 2000);
        heardBeforeBox = Got(publisher, "leave_words_pub_done");
        return IDNO;
    };
    Deliver(publisher, "leave_words_pub_1___]100001]再见");
    ASSERT_TRUE(platform::RunUntil([&] { return !desk.messageBoxes.empty(); }, 2000));
    ASSERT_EQ(heardBeforeBox.size(), 2u);
    EXPECT_EQ(heardBeforeBox[1], "leave_words_pub_done0");
    EXPECT_EQ(dir.Read("ps_data.ini"), damaged);
    desk.onMessageBox = nullptr;
}

TEST_F(PublishTest, TheNewsWizardsCardsAreReadBeforeTheNextWrite)
{
    std::string wizard = FormatCardSlotLine(OwnCard(1, "新闻网站")).str();
    dir.Write("ps_data.ini", wizard + dir.Read("ps_data.ini"));
    Deliver(publisher, "Pravint_publish_data");
    EXPECT_EQ(Page().OwnSlots().Slot(1).subject, "新闻网站");
    // The member card written now keeps the wizard's card.
    Page().PublishSystemCard("E卡通", "000456", "t", "b", "72");
    EXPECT_NE(dir.Read("ps_data.ini").find("新闻网站"), std::string::npos);
}

} // namespace
