// The card centre's requests on the hub: the automatic talk over the chat windows, the
// second chat program's start, the business talk and its body, the file sender's
// hand-over; and a payment confirmation that reaches its chat window while another opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardCentreRules.h"
#include "HandOverMapping.h"
#include "chat_fixture.h"

namespace {

using Texts = std::vector<std::string>;
using vtest::Utf8;

// The "~@"-ended fields of a body; a tail without its mark fails the test.
std::vector<std::string> Fields(const CString& body)
{
    std::vector<std::string> fields;
    std::string rest = body.str();
    for (size_t at; (at = rest.find("~@")) != std::string::npos; rest.erase(0, at + 2))
        fields.push_back(rest.substr(0, at));
    EXPECT_EQ(rest, "");
    return fields;
}

OwnUserRecord Member()
{
    OwnUserRecord me;
    me.id = "000123";
    me.mail = "wang@x.invalid";
    me.name = "王五";
    me.web = "http://wang.invalid";
    me.company = "王记茶行";
    me.phone = "5550123";
    me.address = "中山路1号";
    me.homeServer = "home.a";
    me.city = "杭州";
    std::fill(std::begin(me.memberAttributes), std::end(me.memberAttributes) - 1, '0');
    me.memberAttributes[kAttrStarLevel] = '4';
    return me;
}

BusinessTalkCard Card(const char* psName, const char* tradeway, const char* body = "好茶")
{
    BusinessTalkCard card;
    card.subject = "龙井新茶";
    card.psName = psName;
    card.price = "50";
    card.body = body;
    card.validity = "2026-12-31";
    card.classify = "餐饮";
    card.tradeway = tradeway;
    card.street = "河坊街";
    return card;
}

TEST(BusinessTalkBodyTest, TwentyFieldsOfTheMemberAroundTheAskedCard)
{
    EXPECT_EQ(Fields(BusinessTalkBody(Member(), Card("咨询", "购买"), "000777-3")),
              (Texts{"000123-17", "24", "wang@x.invalid", "王五", "http://wang.invalid", "龙井新茶", "王记茶行", "答疑",
                     "50", "好茶", "2026-12-31", "5550123", "中山路1号", "home.a", "餐饮", "答疑", "杭州", "河坊街",
                     "4", "000777-3"}));

    // The owner's copy shows the other side of a consultation; the trade way is kept only
    // when it is one of the two; an empty card still has every field.
    struct Case {
        const char *psName, *tradeway, *body, *role, *way;
    } cases[] = {
        {"咨询", "咨询", "好茶", "答疑", "咨询"},
        {"答疑", "答疑", "好茶", "咨询", "答疑"},
        {"购买", "购买", "好茶", "答疑", "答疑"},
        {"", "", "", "答疑", "答疑"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.psName) + "/" + Utf8(c.tradeway));
        Texts fields = Fields(BusinessTalkBody(Member(), Card(c.psName, c.tradeway, c.body), "000777-3"));
        ASSERT_EQ(fields.size(), 20u);
        EXPECT_EQ(fields[7], c.role);
        EXPECT_EQ(fields[9], c.body);
        EXPECT_EQ(fields[15], c.way);
    }
}

TEST(AutoTalkDecisionTest, OnlySlotsInUseHoldAnOwnerAndSomeOwnersAreNoPeer)
{
    struct Case {
        const char* what;
        std::vector<ChatSlot> slots;
        const char* owner;
        AutoTalkStep step;
        int slot;
    } cases[] = {
        {"nobody holds him, room left", {{1, 4000, "000888", 0}, {1, 4001, "000999", 1}}, "000777",
         AutoTalkStep::Start, -1},
        {"his talk window", {{1, 4000, "000888", 0}, {1, 4001, "000777", 0}}, "000777", AutoTalkStep::CloseTalkWindow,
         1},
        {"his second chat program", {{0, 0, "", 0}, {1, 4001, "000777", 1}}, "000777", AutoTalkStep::HandToBrenk, 1},
        {"a window still starting", {{1, 0, "000777", 0}}, "000777", AutoTalkStep::CloseTalkWindow, 0},
        {"a freed slot's old peer", {{0, 4000, "000777", 0}}, "000777", AutoTalkStep::Start, -1},
        {"the first of two", {{0, 0, "", 0}, {1, 4001, "000777", 1}, {1, 4002, "000777", 0}}, "000777",
         AutoTalkStep::HandToBrenk, 1},
        // IDs are text: leading zeros make another member.
        {"another member", {{1, 4000, "2", 0}}, "000002", AutoTalkStep::Start, -1},
        {"owner 0", {{1, 4000, "0", 0}}, "0", AutoTalkStep::Start, -1},
        {"owner 000000", {{1, 4000, "000000", 0}}, "000000", AutoTalkStep::Start, -1},
        {"a server card", {{1, 4000, "a12", 0}}, "a12", AutoTalkStep::Start, -1},
        {"no member ID", {{1, 4000, "000777", 0}}, "000777~@", AutoTalkStep::Start, -1},
        {"empty", {{1, 4000, "", 0}}, "", AutoTalkStep::Start, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatSlot slots[kChatSlotCount];
        for (size_t i = 0; i < c.slots.size(); i++)
            slots[i] = c.slots[i];
        AutoTalkDecision d = DecideAutoTalk(slots, kChatSlotCount, c.owner);
        EXPECT_EQ(d.step, c.step);
        EXPECT_EQ(d.slot, c.slot);

        // With every slot taken by others, an owner nobody holds gets the busy answer.
        for (int i = 0; i < kChatSlotCount; i++)
            if (slots[i].inUse != 1)
                slots[i] = ChatSlot{1, 5000 + i, "000555", 0};
        d = DecideAutoTalk(slots, kChatSlotCount, c.owner);
        if (c.step == AutoTalkStep::Start) {
            EXPECT_EQ(d.step, AutoTalkStep::Busy);
        }
    }
}

class CardCentreTest : public vtest::ChatHubTest {
protected:
    void SetUp() override
    {
        ChatHubTest::SetUp();
        server83.ignored.erase("get_ps_to_online_use");
        ASSERT_TRUE(talk.Open(own, 0));
        CString a;
        talk.GetSockName(a, talkPort);
        EditMember([&](OwnUserRecord& u) { u.balance = 100; });
    }
    // Sends a request from the centre (a program of this machine) and returns its answers.
    Texts Ask(const std::string& request)
    {
        window.got.clear();
        Deliver(window, request);
        return window.Texts();
    }
    std::string CentrePort() const { return std::to_string(windowPort); }
    CPropPageSearch& Page() { return dlg->Page(); }
    void ClearSlots()
    {
        vtest::ClearChats(Session());
    }

    // Another chat window of this machine.
    vtest::PeerSocket talk;
    UINT talkPort = 0;
};

TEST_F(CardCentreTest, AutoTalkAnswersByTheOwnersWindow)
{
    const std::string request = "plimb_auto_talk_____000777";
    vtest::PutChat(Session(), 0, (int)talkPort, "000888");
    EXPECT_EQ(Ask(request), Texts{"plimb_auto_talk__ok_" + CentrePort()});
    EXPECT_EQ(Session().Chats().At(1).inUse, 0); // nothing is reserved
    EXPECT_TRUE(talk.got.empty());

    // His talk window is told to close and its slot is free at once; the centre waits
    // and asks again.
    vtest::PutChat(Session(), 2, (int)talkPort, "000777");
    EXPECT_EQ(Ask(request), Texts{"plimb_wait_2_second_000123"});
    EXPECT_EQ(talk.Texts(), Texts{"plimb_change_Cancel_"});
    EXPECT_EQ(Session().Chats().At(2).inUse, 0);
    EXPECT_EQ(Session().Chats().At(2).peerId, CString());
    EXPECT_EQ(Ask(request), Texts{"plimb_auto_talk__ok_" + CentrePort()});

    // His second chat program takes the centre over; the centre hears nothing.
    talk.got.clear();
    vtest::PutChat(Session(), 2, (int)talkPort, "000777", true);
    EXPECT_EQ(Ask(request), Texts{});
    EXPECT_EQ(talk.Texts(), Texts{"plimb_auto_tal_ready" + CentrePort()});
    EXPECT_EQ(Session().Chats().At(2).inUse, 1);

    // A window still starting has no port to tell; its slot is freed all the same, and
    // the next launch need not wait for it.
    talk.got.clear();
    vtest::PutChat(Session(), 2, 0, "000777");
    Session().Chats().BeginOpening();
    EXPECT_EQ(Ask(request), Texts{"plimb_wait_2_second_000123"});
    EXPECT_EQ(Session().Chats().At(2).inUse, 0);
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_TRUE(talk.got.empty());

    for (int i = 0; i < kChatSlotCount; i++)
        vtest::PutChat(Session(), i, (int)talkPort, ("00088" + std::to_string(i)).c_str());
    EXPECT_EQ(Ask(request), Texts{"plimb_auto_tal_Bussy"});
    EXPECT_TRUE(talk.got.empty());
}

TEST_F(CardCentreTest, AutoTalkStartOpensTheSecondChatProgramWithTheCentresRest)
{
    // A request short of the owner's three fields, and owners no chat may name, start nothing.
    for (const char* payload : {"000777~@李四", "a123456~@系统~@home.b~@100]]200]]5000", "a12~@系统~@home.b~@1]]2]]3",
                                "000~@零~@home.b~@1]]2]]3"}) {
        EXPECT_EQ(Ask(std::string("plimb_auto_talkStart") + payload), Texts{});
        EXPECT_TRUE(desk.launches.empty()) << payload;
        EXPECT_FALSE(dir.Exists("ip.ini"));
    }

    vtest::PutChat(Session(), 0, (int)talkPort, "000888");
    EXPECT_EQ(Ask("plimb_auto_talkStart000777~@李四~@home.b~@100]]200]]5000"), Texts{});
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_NE(desk.launches[0].program.find("Brenk.exe"), std::string::npos);
    EXPECT_EQ(dir.Read("ip.ini"), "1]]" + own + "]]" + Member().name.str() + "]]000123]]" + Member().homeServer.str()
                                      + "]]000777]]李四]]home.b]]9]]100]]200]]5000]]");
    EXPECT_EQ(Session().Chats().At(1).peerId, CString("000777"));
    EXPECT_EQ(Session().Chats().At(1).brenkFlag, 1);
}

TEST_F(CardCentreTest, BusinessTalkIsAnsweredWhetherItWentOrTheMemberIsToldWhyNot)
{
    EditMember([&](OwnUserRecord& u) {
        u.id = "000123";
        u.mail = "wang@x.invalid";
        u.name = "王五";
        u.web = "";
        u.company = "王记茶行";
        u.phone = "5550123";
        u.address = "中山路1号";
        u.homeServer = "home.a";
        u.city = "杭州";
        u.soundOn = '1';
    });
    // A card the member looked at before: nothing of it stays with the centre's card. Its
    // listing asks after its owner, which is not what this test follows.
    server83.ignored.insert("If_Onl_Get_his_Ipadd");
    vtest::SelectCardFromSearch(Page(), [&](carddetails::CardFields& sel) {
        sel.name = "赵六";
        sel.deleteDate = "2020-01-01";
    });
    const std::string request = "plimb_start_Zub_talk龙井新茶~@答疑~@50~@2026-12-31~@home.b~@餐饮~@咨询~@河坊街~@000777-3~@"
                                "好茶(评论)";
    const std::string sent = "get_ps_to_online_use000777~@000123-17~@24~@wang@x.invalid~@王五~@~@龙井新茶~@王记茶行~@"
                             "咨询~@50~@好茶(评论)~@2026-12-31~@5550123~@中山路1号~@home.a~@餐饮~@咨询~@杭州~@河坊街~@"
                             "4~@000777-3~@";

    // The centre waits for the answer to go on to the talk with the owner, so every whole
    // request is answered; one that cannot go says why in a box.
    const Texts ok = {"plimb_start_Zub_ok__"};
    struct Case {
        const char* what;
        int balance;
        std::string request;
        const char* box; // the box's text, or none
        UINT style;
        Texts answer, toServer;
    } cases[] = {
        {"balance 9", 9, request, "你的不足10 K币，无法进行商务对话。\r\n\r\n请充值！", MB_OKCANCEL | MB_ICONINFORMATION,
         ok, {}},
        {"short of the nine fields", 100, "plimb_start_Zub_talk龙井新茶~@答疑~@50~@000777-3", nullptr, 0, {}, {}},
        {"a banned word", 100, request + "买枪支", "提示：该信息含有禁止发送的内容，无法进行商务对话。",
         MB_OK | MB_ICONINFORMATION, ok, {}},
        {"balance 10", 10, request, nullptr, 0, ok, {sent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditMember([&](OwnUserRecord& u) { u.balance = c.balance; });
        desk.messageBoxes.clear();
        desk.launches.clear();
        server83.got.clear();
        if (c.box)
            desk.QueueAnswer(IDOK);
        EXPECT_EQ(Ask(c.request), c.answer);
        if (!c.toServer.empty()) {
            ASSERT_TRUE(server83.WaitFor(1));
        }
        platform::PumpEvents(30);
        EXPECT_EQ(server83.Texts(), c.toServer);
        ASSERT_EQ(desk.messageBoxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(desk.messageBoxes[0].text, Utf8(c.box));
            EXPECT_EQ(desk.messageBoxes[0].caption, Utf8("提示信息"));
            EXPECT_EQ(desk.messageBoxes[0].style, c.style);
        }
        // The sending sound plays for a request that went.
        EXPECT_EQ(desk.launches.size(), c.toServer.size());
    }
    // The centre's card is the selected one now, whole: what the request does not name is empty.
    EXPECT_EQ(Page().SelectedCardFields().psId, CString("000777-3"));
    EXPECT_EQ(Page().SelectedCardFields().resetDate, CString("2026-12-31"));
    EXPECT_EQ(Page().SelectedCardFields().content, CString("好茶(评论)"));
    EXPECT_EQ(Page().SelectedCardFields().name, CString());
    EXPECT_EQ(Page().SelectedCardFields().deleteDate, CString());
}

TEST_F(CardCentreTest, SendFileIsConfirmedOnlyOnceTheFileSendersHandOverIsWritten)
{
    EditMember([&](OwnUserRecord& u) {
        u.name = "王五";
        u.publicAddress = "pub";
        u.memberAttributes[kAttrFileSizeLevel] = '3';
    });
    // The file sender reads "]"-ended fields and the ID names the member.
    for (const char* payload : {"000777~@李四~@", "a123456~@系统~@home.b~@", "000777~@李]四~@home.b~@",
                                "000777~@李四~@home]b~@"}) {
        EXPECT_EQ(Ask(std::string("plimb_send_file_____") + payload), Texts{}) << payload;
    }
    EXPECT_EQ(Ask("plimb_send_file_____000777~@李四~@home.b~@"), Texts{"plimb_send_file__ok_"});
    CString text;
    HANDLE keep = nullptr;
    ASSERT_EQ(ReadHandOverMapping("kavrinot", text, keep), HandOverResult::Done);
    CloseHandle(keep);
    EXPECT_EQ(text, CString(("王五]000123]000777]李四]home.b]" + own + "]pub]3]").c_str()));
    // The centre starts the file sender itself.
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(CardCentreTest, PaymentConfirmationsReachTheirWindowWhileAnotherOpens)
{
    Registered(3, "000777");
    // Another window is starting: its slot has no port yet.
    vtest::PutChat(Session(), 1, 0, "000999");
    Session().Chats().BeginOpening();
    Deliver(server83, "search_good_i_am_ok_000123~@000777~@90~@T1~@");
    Deliver(server83, "search_good_get_mem_000777~@000123~@130~@");
    // The starting window itself has nowhere to be told.
    Deliver(server83, "search_good_get_mem_000999~@000123~@150~@");
    EXPECT_EQ(window.Texts(), (Texts{"search_good_talk_ok_T1]]90]]", "search_good_get_mem_000777]]130]]"}));
    EXPECT_EQ(Member().balance, 150);
    EXPECT_TRUE(Session().Chats().IsOpening());
}

} // namespace
