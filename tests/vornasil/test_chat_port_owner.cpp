// A chat window's port taken by another user's program once the window let it go: the slot
// is released, and the peer's next message kept in the transcript, as for a window that
// ended without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "ChatTranscript.h"
#include "afxfile.h"
#include "afxloop.h"
#include "afxprocess.h"
#include "chat_fixture.h"
#include "testsupport.h"
#include "waits.h"

namespace {

using vtest::PeerSocket;

class ChatPortOwnerProcess : public vtest::ChatHubTest {
protected:
    void TearDown() override
    {
        if (m_taker.Running()) {
            m_taker.Terminate();
            m_taker.Wait(testsupport::Stretched(5000));
        }
        if (!m_output.empty())
            std::filesystem::remove(m_output);
        vtest::ChatHubTest::TearDown();
    }
    // Another user's program binds port of the member's address; false when none could be
    // started (that needs root).
    bool TakenByAnotherUser(UINT port)
    {
        m_output = (std::filesystem::temp_directory_path() / ("vornasil-taker-" + std::to_string(std::random_device{}())))
                       .string();
        m_taker.SetOutputFile(m_output);
        const std::string helper = std::string(AfxGetProgramFolder()) + "platform_test_helper";
        if (!m_taker.Start(testsupport::kAsUserProgram,
                           testsupport::AsOrdinaryUser(helper, {"udp-hold", own, std::to_string(port)})))
            return false;
        return platform::PumpUntil([&] { return Output().find("bound") != std::string::npos || !m_taker.Running(); },
                                   testsupport::Stretched(testsupport::kProgramStartMs))
            && Output().find("bound") != std::string::npos;
    }

private:
    std::string Output() const
    {
        CFile f;
        if (!f.Open(m_output.c_str(), CFile::modeRead | CFile::shareDenyNone))
            return std::string();
        // The program's error output comes first.
        char buf[4096];
        return std::string(buf, f.Read(buf, sizeof buf));
    }
    platform::Process m_taker;
    std::string m_output;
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
