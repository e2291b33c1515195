// The flash-player slots: launches and set_att.ini, registration and close, a player
// that never came or has gone, and the messages the players pass on.
#include <gtest/gtest.h>

#include "afxsockuser.h"
#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

class MorvekSlotTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        OpenWindow();
        EditMember([&](OwnUserRecord& u) {
            u.name = "张明";
            u.homeServer = "home.host";
        });
        desk.launches.clear();
    }
    void Launch() { dlg->OpenMorvek(Member().id, Member().name, Member().homeServer, "start"); }
    std::string Record() const
    {
        return "0]]" + own + "]]张明]]000123]]000123]]张明]]home.host]]start]]";
    }
    // Sends a player's datagram to the hub and waits until the handlers were offered it.
    void FromPlayer(PeerSocket& player, const std::string& bytes)
    {
        size_t before = dlg->calls.size();
        player.Send(bytes, own, 80);
        ASSERT_TRUE(WaitCalls(before + 1));
        platform::PumpEvents(30);
    }
};

TEST_F(MorvekSlotTest, ALaunchWritesItsRecordAndOnePlayerRegistersAndCloses)
{
    // What the player kept behind the record stays; the launch record goes before it.
    dir.Write("set_att.ini", std::string(120, 'x') + "v0001" + std::string(5, ' ') + "frag123" + "   " + "1100000000" +
                                 std::string(60, 'z') + "tail beyond 200");
    Launch();
    ASSERT_EQ(desk.launches.size(), 1u);
    EXPECT_EQ(desk.launches[0].program, "Morvek.exe");
    const std::string file = dir.Read("set_att.ini");
    ASSERT_EQ(file.size(), 200u);
    EXPECT_EQ(file.substr(0, Record().size()), Record());
    EXPECT_EQ(file.find_first_not_of(' ', Record().size()), 120u);
    EXPECT_EQ(file.substr(120, 30), "v0001     frag123   1100000000");

    // A second launch while the first is open does nothing.
    Launch();
    EXPECT_EQ(desk.launches.size(), 1u);

    PeerSocket player, other;
    ASSERT_TRUE(player.Open(own, 0));
    ASSERT_TRUE(other.Open(own, 0));
    for (const char* wrong : {"set_attrib_ini_start1~@000123~@", "set_attrib_ini_start10~@000123~@",
                              "set_attrib_ini_start-1~@000123~@", "set_attrib_ini_start0~@000999~@"})
        FromPlayer(other, wrong);
    FromPlayer(player, "set_attrib_ini_start0~@000123~@");
    ASSERT_TRUE(player.WaitFor(1));
    EXPECT_EQ(player.got[0].text, "set_attrib_ini_st_ok");
    EXPECT_TRUE(other.got.empty());
    CString at;
    UINT port = 0;
    ASSERT_TRUE(player.GetSockName(at, port));
    EXPECT_EQ(dlg->MorvekSlotAt(0).port, (int)port);

    // Only the exact key closes it; then a launch starts a player again.
    FromPlayer(player, "set_attrib__Cancel__0~@000123X~@");
    EXPECT_EQ(dlg->MorvekSlotAt(0).inUse, 1);
    FromPlayer(player, "set_attrib__Cancel__0~@000123~@");
    EXPECT_EQ(dlg->MorvekSlotAt(0).inUse, 0);
    dir.Write("set_att.ini", "");
    Launch();
    EXPECT_EQ(desk.launches.size(), 2u);
    EXPECT_EQ(dir.Read("set_att.ini"), Record());
}

TEST_F(MorvekSlotTest, APlayerThatNeverCameOrHasGoneGivesItsSlotBack)
{
    // Never registered: the slot is free again after its wait, and the next launch starts.
    Launch();
    for (int i = 0; i < 500; i++)
        dlg->TickMorvekSlots();
    EXPECT_EQ(dlg->MorvekSlotAt(0).inUse, 0);
    Launch();
    EXPECT_EQ(desk.launches.size(), 2u);

    // Registered, then gone without a close, ten times over: each launch still starts one.
    for (int round = 0; round < 10; round++) {
        auto player = std::make_unique<PeerSocket>();
        ASSERT_TRUE(player->Open(own, 0));
        FromPlayer(*player, "set_attrib_ini_start0~@000123~@");
        ASSERT_TRUE(player->WaitFor(1));
        Launch(); // the player is still there
        EXPECT_EQ(desk.launches.size(), 2u + round);
        // The player's program ends: its socket, which stays bound a while after its last
        // send, goes with it.
        player.reset();
        platform::EndLingeringSockets();
        Launch();
        EXPECT_EQ(desk.launches.size(), 3u + round);
    }
    EXPECT_TRUE(desk.messageBoxes.empty());
}

TEST_F(MorvekSlotTest, TenOtherKeysFillTheTableAndALongRecordIsRefused)
{
    for (int i = 0; i < 10; i++)
        dlg->OpenMorvek(CString("key") + CString(std::to_string(i)), "n", "s", "start");
    EXPECT_EQ(desk.launches.size(), 10u);
    desk.QueueAnswer(IDOK);
    Launch();
    EXPECT_EQ(desk.launches.size(), 10u);
    ASSERT_EQ(desk.messageBoxes.size(), 1u);
    EXPECT_EQ(desk.messageBoxes[0].text, Utf8("set_att打开窗口太多,请关闭后再进入！"));

    // A fresh window, every slot free.
    dlg.reset();
    OpenWindow();
    desk.QueueAnswer(IDOK);
    dlg->OpenMorvek(Member().id, CString(std::string(80, 'n')), "home.host", "start");
    EXPECT_EQ(desk.launches.size(), 10u);
    ASSERT_EQ(desk.messageBoxes.size(), 2u);
    EXPECT_EQ(desk.messageBoxes[1].text, Utf8("set_att.ini文件初始化文件无法读取！"));
    EXPECT_EQ(dlg->MorvekSlotAt(0).inUse, 0);
}

TEST_F(MorvekSlotTest, OnlyTheMembersOwnChatMessagesArePassedOn)
{
    PeerSocket player;
    ASSERT_TRUE(player.Open(own, 0));
    const std::string message = "jxx_data_out_to_ser_4~@000777~@000123~@你好";
    FromPlayer(player, "set_attr_out_transmt127.0.0.9]" + message);
    FromPlayer(player, "set_attr_out_transmt127.0.0.9]jxx_data_out_to_ser_4~@000777~@000999~@冒充");
    FromPlayer(player, "set_attr_out_transmt127.0.0.9]user_Refurbish_all__000123~@");
    ASSERT_TRUE(server83.WaitFor(1));
    platform::PumpEvents(100);
    EXPECT_EQ(server83.Texts(), std::vector<std::string>{message});
}

} // namespace
