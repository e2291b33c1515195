// A chat window's port taken by another user's program once the window let it go: the slot
// is released, and the peer's next message kept in the transcript, as for a window that
// ended without a word.
#include <gtest/gtest.h>

#include "ChatTranscript.h"
#include "chat_fixture.h"
#include "other_users_program.h"

namespace {

using vtest::PeerSocket;

class ChatPortOwnerProcess : public vtest::ChatHubTest {
protected:
    // Another user's program binds port of the member's address; false when none could be
    // started (that needs root).
    bool TakenByAnotherUser(UINT port) { return m_taker.StartHolding({"udp-hold", own, std::to_string(port)}); }

private:
    testsupport::OtherUsersProgram m_taker;
};

TEST_F(ChatPortOwnerProcess, AWindowsPortTakenByAnotherUserReleasesItsSlot)
{
    UINT port = 0;
    {
        PeerSocket gone;
        ASSERT_TRUE(gone.Open(own, 0));
        CString a;
        gone.GetSockName(a, port);
    }
    if (!TakenByAnotherUser(port))
        GTEST_SKIP() << "no program could be started as another user (that needs root)";
    vtest::PutChat(Session(), 0, (int)port, "000777");
    const std::string message = "jxx_data_out_all____4~@000123~@000777~@李四~@peer.host~@[1]合同明天签";
    Deliver(server83, message);
    ASSERT_TRUE(server83.WaitFor(1));
    EXPECT_EQ(Session().Chats().At(0).inUse, 0);
    const std::vector<ChatTranscriptRecord> records =
        ParseTranscript(dir.Read("000123_000777.txt").c_str());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "合同明天签");
}

} // namespace
