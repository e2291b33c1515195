// The wizard's start: its request for the card, and which answers it takes.
#include <gtest/gtest.h>

#include "dulcament_fixture.h"

namespace {

using dtest::DulcamentTest;
using dtest::PeerSocket;
using dtest::kMyId;
using dtest::Utf8;

TEST_F(DulcamentTest, AsksTheHubForItsCardAndWaitsWithBothButtonsOff)
{
    // Open clears the hub's log and the message boxes before making the window, so the one
    // datagram expected next is the request the new window sends.
    Open();
    ASSERT_EQ(hub.got.size(), 1u);
    // The member ID after the code is the one in the member card that SetUp writes into
    // ps_data.ini ("000123-0").
    EXPECT_EQ(hub.got[0].text, "wps_get_data_init___" + kMyId);
    // The request must come from the test's own loopback address, the one the hub's answers are
    // checked against.
    EXPECT_EQ(hub.got[0].from.str(), own);
    EXPECT_FALSE(Enabled(IDC_PREVIOUS));
    EXPECT_FALSE(Enabled(IDC_NEXT));
    EXPECT_EQ(Text(IDC_INFO), "");
    // Before any card is handed over, the validity edit already shows the default of 24 hours.
    EXPECT_EQ(Text(IDC_VALIDITY), "24");
    CRect client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 423);
    EXPECT_EQ(client.Height(), 299);
}

TEST_F(DulcamentTest, TakesTheAnswerOnlyFromTheHubAndOnlyWithAPlainCategoryKey)
{
    // Each socket differs from the hub in one part only, the address or the port, so each case
    // tests one half of the sender check.
    PeerSocket stranger, otherPort;
    ASSERT_TRUE(stranger.Open(foreign, 80));
    ASSERT_TRUE(otherPort.Open(own, 81));
    struct Case {
        const char* what;
        PeerSocket* from;
        std::string payload;
        bool taken;
    };
    const Case cases[] = {
        {"another machine's port 80", &stranger, kMyId + "-10]餐饮100003]", false},
        {"another port of the machine", &otherPort, kMyId + "-10]餐饮100003]", false},
        {"a key holding a line break", &hub, kMyId + "-10]餐饮\r\n100003]", false},
        {"a key holding a lone line feed", &hub, kMyId + "-10]餐饮\n100003]", false},
        {"no key", &hub, kMyId + "-10]餐饮100003", false},
        {"no card ID", &hub, kMyId + "-10", false},
        {"the hub's answer", &hub, kMyId + "-10]餐饮100003]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destroying the window first makes each case start from a fresh request and an empty
        // category key.
        dlg.reset();
        Open();
        // The payload is the card ID, a bracket, the key and a closing bracket; the refused cases
        // drop a bracket or put a line break inside the key.
        Deliver(*c.from, "wps_get_data_init_ok" + c.payload);
        EXPECT_EQ(Enabled(IDC_NEXT), c.taken);
        EXPECT_FALSE(Enabled(IDC_PREVIOUS));
        if (c.taken) {
            EXPECT_EQ(dlg->CardId().str(), kMyId + "-10");
            EXPECT_EQ(dlg->CategoryKey().str(), "餐饮100003");
            // rfind at 0 is a prefix test: the key "餐饮100003" is shown as the category 【餐饮】,
            // without its digits.
            EXPECT_EQ(Text(IDC_INFO).rfind("您正在制作【餐饮】信息卡\r\n\r\n信息卡服务：\r\n", 0), 0u);
        } else {
            EXPECT_EQ(Text(IDC_INFO), "");
            EXPECT_EQ(dlg->CategoryKey().str(), "");
        }
    }
}

// A file the wizard cannot take, or a missing one, leaves the member ID empty, which the
// hub never answers; and even an answer that came would not get the file written over.
TEST_F(DulcamentTest, AFileItCouldNotReadIsNeverWritten)
{
    // A file of 20001 bytes that still starts with a well-formed member card, so only its size
    // gets it refused.
    const std::string big = dtest::MemberCardLine() + std::string(20001 - dtest::MemberCardLine().size(), 'x');
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "too big");
        dlg.reset();
        hub.got.clear();
        desk.messageBoxes.clear();
        // The file is removed first so that the missing case really has none.
        std::remove(dir.Path("ps_data.ini").c_str());
        if (!missing)
            dir.Write("ps_data.ini", big);
        // The box appears while the window is being made, so its answer is queued before Open.
        desk.QueueAnswer(IDOK);
        Open();
        ASSERT_EQ(desk.messageBoxes.size(), 1u);
        EXPECT_EQ(desk.messageBoxes[0].text,
                  Utf8(missing ? "ps_data.ini文件初始化文件error！"
                                  : "ps_data.ini文件太大error！\r\n\r\n请重新启动主程序，按提示重建ps_data.ini。"));
        // With no member ID read, the request ends right after the code.
        EXPECT_EQ(hub.got[0].text, "wps_get_data_init___");

        // The card ID's member part is empty, the same as the empty member ID, so the answer is
        // taken and the steps can be walked.
        HandOver("-10");
        ToStepThree();
        desk.QueueAnswer(IDOK);
        Next();
        EXPECT_EQ(LastBox(), Utf8("ps_data.ini文件初始化文件error！"));
        EXPECT_FALSE(dlg->Closed());
        EXPECT_EQ(dir.Exists("ps_data.ini"), !missing);
        if (!missing) {
            EXPECT_EQ(dir.Read("ps_data.ini"), big);
        }
        // The extra wait lets any late publish datagram arrive; only the request may be in the
        // log.
        platform::PumpEvents(50);
        EXPECT_EQ(hub.got.size(), 1u);
    }
}

// A socket layer that cannot start is told with the information icon, as by the quick
// publisher; the wizard stays open.
TEST_F(DulcamentTest, WithoutSocketsTheWindowInformsAndStays)
{
    ASSERT_TRUE(MakeWindowWithoutSockets());
    ExpectSocketLayerBox(MB_ICONINFORMATION);
    // The window keeps no socket when the layer could not start.
    EXPECT_EQ(dlg->Socket(), nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
}

} // namespace
