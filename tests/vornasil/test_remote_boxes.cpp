// Boxes that datagrams raise in the signed-in main client: a burst of the same datagram
// while its box is open adds no second box of that kind, whichever handler reads the
// member's profile file, writes a hand-over block or refuses a deletion, and starts no
// more programs than one datagram at a time would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "main_window_fixture.h"

namespace {

using vtest::CoreWindowTest;
using vtest::PeerSocket;
using vtest::Utf8;

class RemoteBoxTest : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        ASSERT_TRUE(child.Open(own, 0));
        OpenWindow();
    }
    // How many datagrams of the code the window has routed to their handler.
    size_t Calls(const std::string& datagram) const
    {
        return (size_t)std::count(dlg->calls.begin(), dlg->calls.end(), datagram.substr(0, 20));
    }

    PeerSocket child;
};

TEST_F(RemoteBoxTest, ABurstOfOneDatagramOpensOneBoxOfItsKind)
{
    const std::string offer = "please_receive_file_000123~@198.51.100.7~@4567~@000777~@报告.doc~@1024~@李四~@192.0.2.5~@";
    const struct {
        const char* what;
        bool fromServer;
        std::string datagram;
        const char* box;
        size_t starts; // programs started at most
    } cases[] = {
        {"the profile program's cancel", false, "Selvonyra_and_cancel000123",
         "my_data.ini文件初始化文件无法读取！", 0},
        {"the server's profile answer", true, "user_Refurbish_ok___000123~@" + own + "~@",
         "my_data.ini文件初始化文件无法读取！", 0},
        // A few offer notifiers at a time, however the offers met the box.
        {"a file offer", true, offer, "CreateFileMapping() failed.", 4},
        // One leave-word notifier.
        {"a new leave word", true, "if_have_leave_wor_ok", "CreateFileMapping() failed.", 1},
        {"the message manager deleting a system card", false, "Trellowen_del_rec___a000001",
         "提示：系统记录，无法删除！", 0},
    };
    // The card the message manager shows is a system card, which the member may not delete.
    vtest::SelectCardFromSearch(dlg->Page(), [&](carddetails::CardFields& sel) {
        sel.psId = "a000001";
        sel.classify = "Viz000002";
        sel.tradeway = "答疑";
    });
    // No profile file to read, and no hand-over block that can be made: a name longer
    // than the system takes.
    std::filesystem::remove(dir.Path("my_data.ini"));
    vtest::ScopedEnv scope("VORNASIL_SCOPE", std::string(300, 's'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PeerSocket& from = c.fromServer ? server80 : child;
        desk.messageBoxes.clear();
        desk.launches.clear();
        bool burst = false;
        desk.onMessageBox = [&](const platform::MessageBoxRecord& box) {
            if (!burst && box.text == Utf8(c.box)) {
                // Five more arrive while the member reads the first box.
                burst = true;
                const size_t before = Calls(c.datagram);
                for (int i = 0; i < 5; i++)
                    from.Send(c.datagram, own, 80);
                EXPECT_TRUE(platform::RunUntil([&] { return Calls(c.datagram) >= before + 5; }, 5000));
            }
            return IDOK;
        };
        const size_t before = Calls(c.datagram);
        from.Send(c.datagram, own, 80);
        ASSERT_TRUE(platform::RunUntil([&] { return burst && Calls(c.datagram) >= before + 6; }, 8000));
        platform::PumpEvents(50);
        EXPECT_EQ(std::count_if(desk.messageBoxes.begin(), desk.messageBoxes.end(),
                                [&](const platform::MessageBoxRecord& b) { return b.text == Utf8(c.box); }),
                  1);
        EXPECT_LE(desk.launches.size(), c.starts);
    }
    desk.onMessageBox = nullptr;
}

} // namespace
