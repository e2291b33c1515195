// The hub's receive dispatch: reading rules, sender checks, the hub's own codes, and which
// datagrams go on to the workspace page.
#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;

using Calls = std::vector<std::string>;

class HubTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        ASSERT_TRUE(child.Open(own, 0));
        ASSERT_TRUE(stranger.Open(foreign, 80));
        OpenWindow();
    }
    // Sends bytes to the hub from a peer, then one marker that no route names, and waits
    // for the marker: everything sent before has been dispatched by then.
    void Deliver(PeerSocket& from, const std::string& bytes)
    {
        from.Send(bytes, own, 80);
        child.Send("marker_code_________", own, 80);
        ASSERT_TRUE(platform::RunUntil([&] {
            return !dlg->pageGot.empty() && dlg->pageGot.back() == "marker_code_________";
        }));
        dlg->pageGot.pop_back();
        dlg->calls.pop_back();
    }

    PeerSocket child, stranger;
};

TEST_F(HubTest, ReadingRulesLengthsNulAndBufferSize)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> page;
    };
    const std::string code = "unknown_code________";
    const Case cases[] = {
        {code.substr(0, 19), {}},
        {code, {code}},
        {code + std::string("ab\0cd", 5), {code + "ab"}},
        {std::string("unknown_\0ode________ab", 22), {}},
        {code + std::string(9980, 'x'), {code + std::string(9980, 'x')}},
        {code + std::string(9981, 'x'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        dlg->calls.clear();
        dlg->pageGot.clear();
        Deliver(child, c.bytes);
        EXPECT_EQ(dlg->pageGot, c.page);
        EXPECT_EQ(dlg->calls, c.page.empty() ? Calls{} : Calls{code});
    }
}

TEST_F(HubTest, ServerCodesFromAnotherAddressAreDropped)
{
    Deliver(stranger, "Are_You_Online_uID?1000123~@000777~@");
    Deliver(stranger, "file_command_data_ok000123~@inner_datagram______");
    EXPECT_TRUE(dlg->calls.empty());
    EXPECT_TRUE(dlg->pageGot.empty());

    server80.Send("Are_You_Online_uID?1000123~@000777~@", own, 80);
    ASSERT_TRUE(server80.WaitFor(1));
    EXPECT_EQ(server80.got[0].text, "CS_is_Online__Tel1__000123~@~@4~@");
}

TEST_F(HubTest, ChildCodesOnlyFromThisMachine)
{
    Deliver(stranger, "short_cent_Cancel___0~@000777");
    Deliver(stranger, "file_command_data___000777~@inner");
    Deliver(stranger, "wps_get_data_init___000123");
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_TRUE(dlg->calls.empty());
    platform::PumpEvents(100);
    EXPECT_TRUE(server83.got.empty());
    EXPECT_TRUE(stranger.got.empty());

    // From this machine a closing chat window's notice reaches the window's handler, and
    // not the page; naming a free slot, it leaves the opening flag alone.
    Deliver(child, "short_cent_Cancel___0~@000777");
    EXPECT_FALSE(Session().Chats().IsOpening());
    EXPECT_EQ(dlg->calls, Calls{"short_cent_Cancel___"});
    EXPECT_TRUE(dlg->pageGot.empty());
}

TEST_F(HubTest, WorkspaceCodesOnlyFromTheirSenders)
{
    // Children's requests (also those once taken from any address) and the server's
    // answers, each sent from a foreign machine: none reaches the page.
    for (const char* code : {"find_use_member_____", "pondreloLW_get_time_", "vrm_card_data_pub___",
                             "vrm_card_edit_chg___", "Trellowen_del_rec___", "plimb_new_record____",
                             "publish_data_all____", "talk_add_friends____", "PS_had_get_data__ok_",
                             "if_have_leave_wor_ok", "leave_words_data2_ok", "user_record_man_ok__",
                             "psm_data_publish_ok_", "search_good_i_am_ok_"}) {
        SCOPED_TRACE(code);
        Deliver(stranger, std::string(code) + "000123~@x~@");
        EXPECT_TRUE(dlg->calls.empty());
        EXPECT_TRUE(dlg->pageGot.empty());
    }
    // From their own senders they do.
    Deliver(child, "pondreloLW_get_time_30");
    // The page's start listed the member's own cards, and he has none: the box says so.
    desk.QueueAnswer(IDOK);
    Deliver(server80, "DataBase_End_find___");
    EXPECT_EQ(dlg->pageGot, (std::vector<std::string>{"pondreloLW_get_time_30", "DataBase_End_find___"}));
}

TEST_F(HubTest, FileTransferTunnelBothWays)
{
    PeerSocket sender, receiver;
    ASSERT_TRUE(sender.Open(own, 90));
    ASSERT_TRUE(receiver.Open(own, 91));

    sender.Send("file_command_data___000777~@file_data_blocks_num000001abc", own, 80);
    receiver.Send("receive_file_comm___000777~@file_ack", own, 80);
    ASSERT_TRUE(server83.WaitFor(2));
    EXPECT_EQ(server83.Texts(), (std::vector<std::string>{"file_command_data___000777~@file_data_blocks_num000001abc",
                                                          "receive_file_comm___000777~@file_ack"}));

    // File blocks are bytes: zeros and what would be a banned word in a text go through.
    const std::string block = std::string("file_command_data___000777~@file_data_blocks_num000003\0\0z\0", 58) + "赌博网";
    sender.Send(block, own, 80);
    ASSERT_TRUE(server83.WaitFor(3));
    EXPECT_EQ(server83.got[2].text, block);

    server80.Send("file_command_data_ok000123~@file_data_blocks_num000002x~@y", own, 80);
    server80.Send("receive_file_comm_ok000123~@ack_from_receiver", own, 80);
    server80.Send("receive_file_comm_ok000999~@not_ours", own, 80);
    server80.Send("receive_file_comm_okno_mark_at_all", own, 80);
    server80.Send(std::string("receive_file_comm_ok000123~@ack\0with zero", 41), own, 80);
    ASSERT_TRUE(receiver.WaitFor(1));
    ASSERT_TRUE(sender.WaitFor(2));
    platform::PumpEvents(150);
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"file_data_blocks_num000002x~@y"});
    EXPECT_EQ(sender.Texts(), (std::vector<std::string>{"ack_from_receiver", std::string("ack\0with zero", 13)}));
    EXPECT_EQ(server83.got.size(), 3u);
    // The answers not addressed to the member were dropped before any handler, and none
    // of the tunnel went on to the page.
    EXPECT_EQ(dlg->calls.size(), 6u);
    EXPECT_TRUE(dlg->pageGot.empty());
}

TEST_F(HubTest, PublisherHandOverAndNotesCardRecoding)
{
    EditMember([&](OwnUserRecord& u) { u.handOver = "000123-3]个人名片100001]"; });
    child.Send("wps_get_data_init___000123~@", own, 80);
    child.Send("wps_get_data_init___000123", own, 80);
    ASSERT_TRUE(child.WaitFor(1));
    platform::PumpEvents(100);
    ASSERT_EQ(child.got.size(), 1u);
    EXPECT_EQ(child.got[0].text, "wps_get_data_init_ok000123-3]个人名片100001]");
    EXPECT_EQ(child.got[0].port, 80u);
    EXPECT_TRUE(dlg->Page().ButtonHoverArmed());

    server83.Send("vrm_edit_psID_neiok1000123~@标题", own, 80);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(server83.got[0].text, "vrm_edit_psID_nei_c_000123~@标题");
}

} // namespace
