// The manager's window: the handed-over message in the view, the exact requests of its
// buttons, the hub's answers (and only the hub's), the reply handed to the leave-a-message
// window, and a picture of the window for review.
#include <gtest/gtest.h>

#include <string>

#include "screenshot.h"
#include "trellowen_fixture.h"

namespace {

using namespace ttest;

// Opening fills the view from the parsed hand-over without the subject's "周末聚会" and enables all
// three buttons; 100 ms of events then show that nothing goes to the hub unasked.
TEST_F(TrellowenTest, ShowsTheHandedOverMessageAndSendsNothingUntilAsked)
{
    Open(Message());
    LeaveWordRecord r = ParseLeaveWordRecord(CString(Message()));
    EXPECT_EQ(Text(IDC_VIEW), LeaveWordView(r).str());
    EXPECT_EQ(Text(IDC_VIEW).find("周末聚会"), std::string::npos);
    EXPECT_TRUE(Enabled(IDC_REPLY));
    EXPECT_TRUE(Enabled(IDC_ADD_FRIEND));
    EXPECT_TRUE(Enabled(IDC_DELETE));
    platform::PumpEvents(100);
    EXPECT_TRUE(hub.got.empty());
}

// Each datagram is its 20-character code followed by its fields: the psId for delete and reply,
// and for add-friend the sender ID, name and server, each closed by "~@". It comes from the own
// address, and the clicked button then stays disabled, so a second click fails.
TEST_F(TrellowenTest, EachButtonSendsItsExactRequestToTheHubOnce)
{
    struct Case {
        int id;
        std::string datagram;
    };
    const Case cases[] = {
        {IDC_DELETE, "Trellowen_del_rec___" + kPsId},
        {IDC_ADD_FRIEND, "talk_add_friends____" + kSenderId + "~@" + kSenderName + "~@" + kServer + "~@"},
        {IDC_REPLY, "plimb_new_record____" + kPsId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datagram);
        // A fresh window for each case, since the last case's button stays disabled.
        dlg.reset();
        Open(Message());
        Request(c.id);
        ASSERT_EQ(hub.got.size(), 1u);
        EXPECT_EQ(hub.got[0].text, c.datagram);
        EXPECT_EQ(hub.got[0].from.str(), own);
        EXPECT_FALSE(Enabled(c.id));
        EXPECT_FALSE(Click(c.id));
    }
}

// An empty hand-over has no card or sender, so delete and add-friend are off; reply stays on but
// only shows a box, stays enabled and sends nothing.
TEST_F(TrellowenTest, EmptyHandOverLeavesOnlyReplyWhichSaysItCannotSend)
{
    Open("");
    EXPECT_EQ(Text(IDC_VIEW), "");
    EXPECT_FALSE(Enabled(IDC_DELETE));
    EXPECT_FALSE(Enabled(IDC_ADD_FRIEND));
    desk.QueueAnswer(IDOK);
    ASSERT_TRUE(Click(IDC_REPLY));
    EXPECT_EQ(LastBox(), Utf8("无法发送：没有主程序的地址，请从主程序重新打开留言。"));
    EXPECT_TRUE(Enabled(IDC_REPLY));
    EXPECT_TRUE(dlg->IsWindowVisible());
    platform::PumpEvents(100);
    EXPECT_TRUE(hub.got.empty());
}

// A name holding the "~@" field mark turns add-friend off while delete stays on.
TEST_F(TrellowenTest, SenderWhoseFieldsHoldAFieldMarkCannotBeAskedAsFriend)
{
    Open(Message("李~@四"));
    EXPECT_FALSE(Enabled(IDC_ADD_FRIEND));
    EXPECT_TRUE(Enabled(IDC_DELETE));
}

TEST_F(TrellowenTest, HubAnswersShowTheirBoxes)
{
    Open(Message());
    // The delete request lets the hub learn the window's port first, so the answers below come
    // from the hub.
    Request(IDC_DELETE);
    struct Case {
        const char* code;
        const char* box;
    };
    const Case cases[] = {
        {"plimb_new_record_no_",
         "留言失败：您的信誉星级低于本信息的留言星级要求！\r\n\r\n只有高于或等于信息要求星级时，才能成功！"},
        {"talk_add_friend_ok__", "恭喜：好友增加成功！"},
        {"talk_add_frie_ready_", "对不起：好友已经存在！"},
        {"talk_add_fr_no_power", "加为好友失败：您的信誉星级太低！\r\n\r\n只有高于或等于对方星级时，才能成功！"},
        {"Trellowen_del_rec_ok", "恭喜：删除成功！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        desk.QueueAnswer(IDOK);
        Deliver(hub, c.code);
        ASSERT_FALSE(desk.messageBoxes.empty());
        EXPECT_EQ(desk.messageBoxes.back().text, Utf8(c.box));
        EXPECT_EQ(desk.messageBoxes.back().caption, Utf8("提示信息"));
        desk.messageBoxes.clear();
    }
    EXPECT_TRUE(dlg->IsWindowVisible());
}

// One peer has the hub's port on a foreign address and the other has the own address on port 81.
// The hub is UDP 80 of the own address, so neither peer matches it, and none of their answers
// shows a box or launches a program.
TEST_F(TrellowenTest, AnswersFromAnywhereButTheHubAreDropped)
{
    PeerSocket stranger, otherPort;
    ASSERT_TRUE(stranger.Open(foreign, 80));
    ASSERT_TRUE(otherPort.Open(own, 81));
    Open(Message());
    Request(IDC_REPLY);
    for (PeerSocket* from : {&stranger, &otherPort})
        for (const char* code : {"plimb_new_record_ok_", "plimb_new_record_no_", "talk_add_friend_ok__",
                                 "Trellowen_del_rec_ok"})
            Deliver(*from, code);
    EXPECT_TRUE(desk.messageBoxes.empty());
    EXPECT_TRUE(desk.launches.empty());
}

TEST_F(TrellowenTest, LeaveToReplyHandsTheSubjectUnchangedToTheLeaveAMessageWindow)
{
    const std::string subject = "回复：a]b\r\n\r\n";
    Open(Record(subject, kPsId, own, kSenderName, kSenderId, kServer, kTime, kText));
    Request(IDC_REPLY);
    Deliver(hub, "plimb_new_record_ok_");
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Glemwik.exe");
    EXPECT_EQ(desk.launches[0].folder, dir.Folder().str());
    // The block "glemwik" holds the subject exactly as handed over, "]" and all, then the sender
    // ID, the host and the sender name, each followed by "]".
    EXPECT_EQ(Block("glemwik"), subject + "]" + kSenderId + "]" + own + "]" + kSenderName + "]");
    EXPECT_TRUE(dlg->IsWindowVisible());
}

// Cancel releases the socket as well as hiding the window.
TEST_F(TrellowenTest, ExitClosesTheWindowAndItsSocket)
{
    Open(Message());
    ASSERT_TRUE(Click(IDCANCEL));
    platform::PumpEvents(20);
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(TrellowenTest, PictureOfTheWindowIsKept)
{
    Open(Message());
    platform::PumpEvents(50);
    testsupport::KeepScreenshot(dlg.get(), "trellowen_window.png");
}

// A socket layer that cannot start is told with the information icon; the message stays
// shown and nothing can be sent.
TEST_F(TrellowenTest, WithoutSocketsTheWindowInformsAndStays)
{
    // The hand-over is written here because the socketless window is made without Open.
    ASSERT_EQ(writer.Write("Trellowen", CString(Message())), HandOverResult::Done);
    ASSERT_TRUE(MakeWindowWithoutSockets());
    ExpectSocketLayerBox(MB_ICONINFORMATION);
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_EQ(Text(IDC_VIEW), LeaveWordView(ParseLeaveWordRecord(CString(Message()))).str());
}

} // namespace
