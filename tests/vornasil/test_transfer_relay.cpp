// The virtual-currency transfer: a chat window's request against the member's rights,
// and the server's confirmations shown on the page and passed to the chat window.
#include <gtest/gtest.h>

#include <climits>

#include "chat_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Fixture with a registered chat window and a member whose balance starts at 100, which is why a
// confirmation of 90 shows a payment of 10.
class TransferRelayTest : public vtest::ChatHubTest {
protected:
    void SetUp() override
    {
        ChatHubTest::SetUp();
        // The fake server now records relayed transfers under this code, so server80.got can be
        // checked for them.
        server80.ignored.erase("search_good_i_am____");
        EditMember([&](OwnUserRecord& u) { u.balance = 100; });
    }
    // Reads the current text of one control on the main page, used for the status and balance
    // labels.
    std::string TextOf(UINT id)
    {
        CString s;
        dlg->Page().GetDlgItem((int)id)->GetWindowText(s);
        return s.str();
    }
};

TEST_F(TransferRelayTest, RequestsNeedTheTransferRightAndChargesMayBeDeclined)
{
    // right is the transfer right attribute and declineCharges the attribute for declining charged
    // talk. kind is the payload's kind field. refused expects the window to be told
    // search_not_wirement_; relayed expects the request to reach the server.
    struct Case {
        char right, declineCharges;
        const char* kind;
        bool refused, relayed;
    } cases[] = {
        {'0', '0', "c", true, false},
        {'0', '1', "b", true, false},
        {'1', '1', "b", false, false},
        {'1', '1', "c", false, true},
        {'1', '0', "b", false, true},
    };
    Registered(3, "000777");
    for (const Case& c : cases) {
        // Labels each case by its three fields, e.g. "11b" for right on, charges declined, kind b.
        SCOPED_TRACE(std::string(1, c.right) + c.declineCharges + c.kind);
        EditMember([&](OwnUserRecord& u) {
            u.memberAttributes[kAttrPaidTalk] = c.right;
            u.memberAttributes[kAttrIgnoreTalkB] = c.declineCharges;
        });
        window.got.clear();
        server80.got.clear();
        const std::string payload = std::string("000123~@000777~@") + c.kind + "~@10~@茶叶~@";
        Deliver(window, "search_good_talk____" + payload);
        // A relay arrives asynchronously, so its case waits for it. A case with nothing relayed
        // only pumps events, long enough for a wrong relay to show up.
        if (c.relayed) {
            ASSERT_TRUE(server80.WaitFor(1));
        }
        platform::PumpEvents(50);
        EXPECT_EQ(window.Texts(), c.refused ? Texts{"search_not_wirement_"} : Texts{});
        // A relay keeps the payload unchanged and swaps only the code, from search_good_talk____
        // to search_good_i_am____.
        EXPECT_EQ(server80.Texts(), c.relayed ? Texts{"search_good_i_am____" + payload} : Texts{});
    }
}

TEST_F(TransferRelayTest, OnlyTheRegisteredWindowWithThePayeePaysAndOnlyFromTheMember)
{
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrPaidTalk] = '1';
        u.memberAttributes[kAttrIgnoreTalkB] = '0';
    });
    vtest::PeerSocket otherProgram;
    ASSERT_TRUE(otherProgram.Open(own, 0));
    struct Case {
        const char* what;
        // slots sets up the session's chat slots for the case; windowPort is the port the
        // fixture's window sends from.
        void (*slots)(MemberSession& session, UINT windowPort);
        bool fromWindow;
        const char* payload;
        bool relayed;
    } cases[] = {
        {"the payee's window", [](MemberSession& s, UINT p) { vtest::PutChat(s, 3, (int)p, "000777"); }, true,
         "000123~@000777~@c~@10~@茶叶~@", true},
        {"another program of this machine", [](MemberSession& s, UINT p) { vtest::PutChat(s, 3, (int)p, "000777"); },
         false, "000123~@000777~@c~@9999~@茶叶~@", false},
        {"no chat with the payee", [](MemberSession&, UINT) {}, false, "000123~@000777~@c~@9999~@茶叶~@", false},
        {"the payee's window not yet registered", [](MemberSession& s, UINT) { vtest::PutChat(s, 3, 0, "000777"); },
         false, "000123~@000777~@b~@", false},
        {"a window with another member", [](MemberSession& s, UINT p) { vtest::PutChat(s, 1, (int)p, "000888"); }, true,
         "000123~@000777~@c~@10~@茶叶~@", false},
        {"another payer", [](MemberSession& s, UINT p) { vtest::PutChat(s, 3, (int)p, "000777"); }, true,
         "000999~@000777~@c~@10~@茶叶~@", false},
        {"a kind neither paid nor charged", [](MemberSession& s, UINT p) { vtest::PutChat(s, 3, (int)p, "000777"); },
         true, "000123~@000777~@x~@10~@茶叶~@", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slots are cleared before each case so a chat set up by one case cannot make the next
        // pass.
        vtest::ClearChats(Session());
        c.slots(Session(), windowPort);
        server80.got.clear();
        Deliver(c.fromWindow ? window : otherProgram, std::string("search_good_talk____") + c.payload);
        if (c.relayed) {
            ASSERT_TRUE(server80.WaitFor(1));
        }
        platform::PumpEvents(50);
        EXPECT_EQ(server80.Texts(), c.relayed ? Texts{std::string("search_good_i_am____") + c.payload} : Texts{});
    }
}

// Any amount the window's request named was relayed, a negative one too, which the
// server would have taken from the peer.
TEST_F(TransferRelayTest, OnlyAWholeAmountFromOneToTheMostAWindowPaysIsRelayed)
{
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrPaidTalk] = '1';
        u.memberAttributes[kAttrIgnoreTalkB] = '0';
    });
    Registered(3, "000777");
    struct Case {
        const char* amount;
        bool relayed;
    } cases[] = {{"1", true},      {"9999", true},  {"-5000", false}, {"0", false},   {"10000", false},
                 {"999999", false}, {"+10", false}, {"1.5", false},   {"10 ", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        server80.got.clear();
        const std::string payload = std::string("000123~@000777~@c~@") + c.amount + "~@茶叶~@";
        Deliver(window, "search_good_talk____" + payload);
        if (c.relayed) {
            ASSERT_TRUE(server80.WaitFor(1));
        }
        platform::PumpEvents(50);
        EXPECT_EQ(server80.Texts(), c.relayed ? Texts{"search_good_i_am____" + payload} : Texts{});
    }
}

// A registration into a free slot was taken for any peer, and with it the payment check
// passed: any program of the machine could pay any member. A chat window of an earlier
// run of the main client is taken over into a free slot, but only with a launch number
// and only while its peer has no window.
TEST_F(TransferRelayTest, AProgramThatRegistersForAPeerItWasNotLaunchedForCannotPayHim)
{
    EditMember([&](OwnUserRecord& u) {
        u.memberAttributes[kAttrPaidTalk] = '1';
        u.memberAttributes[kAttrIgnoreTalkB] = '0';
    });
    Registered(1, "000777");
    vtest::PeerSocket otherProgram;
    ASSERT_TRUE(otherProgram.Open(own, 0));
    // An attempt with no launch number, one for slot 0, and one for slot 1, which the window
    // already holds.
    for (const char* registration : {"0~@000777", "0~@000777~@123456789", "1~@000777~@123456789"})
        Deliver(otherProgram, std::string("short_cent_ini_start") + registration);
    // No registration took a slot: slot 0 stays free and slot 1 keeps the window's port.
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    EXPECT_EQ(Session().Chats().At(1).port, (int)windowPort);
    Deliver(otherProgram, "search_good_talk____000123~@000777~@c~@9999~@茶叶~@");
    platform::PumpEvents(50);
    EXPECT_TRUE(server80.got.empty());
}

TEST_F(TransferRelayTest, ConfirmationsShowTheBalanceAndReachTheWindowWithTheOtherMember)
{
    Registered(3, "000777");
    // The payer's own confirmation: balance 100 to 90, so the status shows the payment of 10. The
    // window gets the transaction ID and the new balance joined by "]]".
    Deliver(server83, "search_good_i_am_ok_000123~@000777~@90~@T1~@");
    EXPECT_EQ(TextOf(IDC_STATUS), "本次支付：10 K币");
    EXPECT_EQ(TextOf(IDC_BALANCE), "90 K币");
    EXPECT_EQ(Member().balance, 90);
    EXPECT_EQ(window.Texts(), Texts{"search_good_talk_ok_T1]]90]]"});

    // A receipt from 000777 raises 90 to 130, so the status names the sender and the 40 received,
    // and the window is passed the sender and the new balance.
    Deliver(server83, "search_good_get_mem_000777~@000123~@130~@");
    EXPECT_EQ(TextOf(IDC_STATUS), "收到【000777】40 K币");
    EXPECT_EQ(TextOf(IDC_BALANCE), "130 K币");
    EXPECT_EQ(window.Texts(), (Texts{"search_good_talk_ok_T1]]90]]", "search_good_get_mem_000777]]130]]"}));

    // Another member's confirmation, and a balance that is no number, change nothing.
    Deliver(server83, "search_good_i_am_ok_000999~@000777~@50~@T2~@");
    Deliver(server83, "search_good_i_am_ok_000123~@000777~@abc~@T3~@");
    Deliver(server83, "search_good_get_mem_000777~@000123~@~@");
    EXPECT_EQ(Member().balance, 130);
    EXPECT_EQ(TextOf(IDC_STATUS), "收到【000777】40 K币");
    EXPECT_EQ(TextOf(IDC_BALANCE), "130 K币");
    // The window got no text from the three rejected confirmations.
    EXPECT_EQ(window.got.size(), 2u);
}

TEST_F(TransferRelayTest, BalancesAtTheEndsOfTheRangeShowTheWholeDifference)
{
    struct Case {
        int before;
        const char* confirmation;
        const char* status;
        int after;
    } cases[] = {
        {INT_MAX, "search_good_i_am_ok_000123~@000777~@-2147483648~@T1~@", "本次支付：4294967295 K币", INT_MIN},
        {INT_MIN, "search_good_get_mem_000777~@000123~@2147483647~@", "收到【000777】4294967295 K币", INT_MAX},
        // Beyond the range is no balance.
        {5, "search_good_get_mem_000777~@000123~@2147483648~@", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirmation);
        EditMember([&](OwnUserRecord& u) { u.balance = c.before; });
        // The status is cleared first, so an empty status after a rejected confirmation shows that
        // nothing was written to it.
        dlg->Page().ShowStatus("");
        Deliver(server83, c.confirmation);
        EXPECT_EQ(TextOf(IDC_STATUS), c.status);
        EXPECT_EQ(Member().balance, c.after);
    }
}

} // namespace
