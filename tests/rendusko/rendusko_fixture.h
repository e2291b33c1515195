// The file receiver on the test desktop: its record is written into the hand-over block
// of a shared-memory scope of the test's own, the member's machine is a loopback address
// of the test's own (the window's UDP 91 and the hub's UDP 80 on it), the directory
// server, the sender and a forger each another one. The test plays the sender: it answers
// the window's requests with blocks of a file it holds, directly or, in relay mode, as the
// hub that carries envelopes.
#pragma once

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "BlockTransfer.h"
#include "HandOverMapping.h"
#include "RenduskoDlg.h"
#include "afxprocscan.h"
#include "dialog_fixture.h"
#include "waits.h"

namespace gtest_rendusko {

using vtest::Utf8;

inline const std::string kPeerId = "000123";
inline const std::string kRequestCode = "Give_me_file_data_ok";
inline const std::string kEnvelopeCode = "receive_file_comm___";
// The block the file-offer notifier writes the record into, named as the notifier knows it.
inline const char* const kNotifierBlock = "PondreloFile";

// The nine fields of the record, each followed by "]".
struct Record {
    std::string peerAddress, peerPort = "90", fileName = "报价单.bin", size, peerName = "张三", senderLan, hub,
                                              publicAddress, peerId = kPeerId;
    std::string Text() const
    {
        return peerAddress + "]" + peerPort + "]" + fileName + "]" + size + "]" + peerName + "]" + senderLan + "]" + hub
            + "]" + publicAddress + "]" + peerId + "]";
    }
};

using testsupport::FileBytes;

// A block datagram as a sender makes it: the head with the block's index in its window.
inline std::string Block(int block, const std::string& data)
{
    CString d = BlockDatagram(block, data.data(), (int)data.size());
    return d.str();
}

using vtest::ServingPeer;

class RenduskoTest : public testsupport::DialogTest<testsupport::Probe<CRenduskoDlg>> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        hub.Close();
        ASSERT_TRUE(ownHub.Open(own, kTransferHubPort));
        ASSERT_TRUE(server.Open(serverAddress, kTransferServerPort));
        ASSERT_TRUE(sender.Open(senderAddress, kFileSenderPort));
        ASSERT_TRUE(forger.Open(forgerAddress, kFileSenderPort));
    }

    // The record for a file of content offered directly by the sender on UDP 90.
    Record DirectRecord(const std::string& content) const
    {
        Record r;
        r.peerAddress = r.senderLan = senderAddress;
        r.size = std::to_string(content.size());
        r.hub = r.publicAddress = own;
        return r;
    }

    // Opens the window with record in its block and the member saving to savePath (a
    // cancel when empty); the first tick opens the save dialog at once. The window gives
    // up after giveUpTicks ticks without progress.
    void Open(const Record& record, const std::string& chosenPath, int giveUpTicks = kGiveUpTicks)
    {
        ASSERT_EQ(writer.Write(kNotifierBlock, record.Text().c_str()), HandOverResult::Done);
        if (chosenPath.empty())
            desk.QueueFileCancel();
        else
            desk.QueueFilePath(chosenPath);
        dlg = std::make_unique<testsupport::Probe<CRenduskoDlg>>(nullptr, giveUpTicks);
        ASSERT_TRUE(dlg->Create(CRenduskoDlg::IDD, nullptr));
        Show();
        windowPort = kFileReceiverPort;
    }

    // The peer plays the sender: answers each request it receives with the block of
    // content asked for, at once, until the window has closed or ms pass (a quiet machine's
    // time, stretched). In relay mode the peer is the hub, which unwraps the envelope and
    // answers from its own port. before(n), when given, runs before block n is sent.
    void Serve(ServingPeer& peer, const std::string& content, int ms = 5000,
               const std::function<void(int)>& before = nullptr)
    {
        size_t served = 0;
        BlockLayout layout = BlockLayoutFor((unsigned)content.size());
        peer.onGot = [&] {
            for (; served < peer.got.size(); ++served) {
                std::string text = peer.got[served].text;
                if (text.rfind(kEnvelopeCode, 0) == 0)
                    text = text.substr(text.find("~@") + 2);
                if (text.rfind(kRequestCode, 0) != 0)
                    continue;
                int n = std::stoi(text.substr(20));
                int length = BlockDataLength(layout, n);
                if (length < 0)
                    continue;
                if (before)
                    before(n);
                peer.Send(Block(n, content.substr((size_t)n * 1000, (size_t)length)), own, kFileReceiverPort);
            }
        };
        peer.onGot();
        platform::RunUntil([&] { return dlg->Closed(); }, testsupport::Stretched(ms));
        peer.onGot = nullptr;
    }

    // The file at path, whole.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The requests a peer received so far (unwrapped from envelopes), as their block numbers.
    static std::vector<int> Requests(const vtest::PeerSocket& peer)
    {
        std::vector<int> out;
        for (const auto& r : peer.got) {
            std::string text = r.text;
            if (text.rfind(kEnvelopeCode, 0) == 0)
                text = text.substr(text.find("~@") + 2);
            if (text.rfind(kRequestCode, 0) == 0)
                out.push_back(std::stoi(text.substr(20)));
        }
        return out;
    }

    // Waits up to ms (a quiet machine's time, stretched) for the window to close.
    bool Closed(int ms = 3000)
    {
        return platform::RunUntil([&] { return dlg->Closed(); }, testsupport::Stretched(ms));
    }

    // Puts bytes at path, as a file the member already keeps.
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A path in the member's own folder for what he receives, outside the program folder.
    std::string SavePath(const std::string& name = "saved.bin") const { return received / name; }

    const std::string serverAddress = vtest::Loopback(1);
    const std::string senderAddress = vtest::Loopback(2);
    const std::string forgerAddress = vtest::Loopback(3);
    vtest::ScopedEnv hosts{"VORNASIL_HOSTS", "server.vornasil.invalid=" + vtest::Loopback(1)};
    // A block scope of this test's own, so no other test's record is read.
    static inline int s_scopes = 0;
    vtest::ScopedEnv scope{"VORNASIL_SCOPE", "rendusko" + std::to_string(platform::CurrentProcessId()) + "-"
                                                 + std::to_string(++s_scopes)};
    CHandOverWriter writer;
    vtest::TempFolder received;
    vtest::PeerSocket server, forger;
    // The hub on the member's machine, in place of the base fixture's, so it can answer
    // at once in relay mode.
    ServingPeer sender, ownHub;
};

} // namespace gtest_rendusko
