// The file sender on the test desktop: its record is written into the hand-over block of
// a shared-memory scope of the test's own; the member's machine is a loopback address of
// the test's own (the window's UDP 90 and the hub's UDP 80 on it); the directory server,
// the receiver and a forger each another one. The test plays the receiver: it asks for
// blocks directly, or as the hub that carries the receiver's requests in relay mode.
#pragma once

#include <string>

#include "BlockTransfer.h"
#include "HandOverMapping.h"
#include "KavrinotDlg.h"
#include "OutgoingFileRecord.h"
#include "ServiceHost.h"
#include "WireCodes.h"
#include "afxprocscan.h"
#include "dialog_fixture.h"

namespace gtest_kavrinot {

using vtest::Utf8;

inline const std::string kMyId = "10001";
inline const std::string kPeerId = "20002";
inline const std::string kFileName = "报价单.bin";  // GBK at run time
inline const UINT kWindowPort = 90;
inline const UINT kReceiverPort = 91;

using testsupport::FileBytes;

// The block datagram a sender must send for block k of bytes.
inline std::string ExpectedBlock(const std::string& bytes, int block)
{
    BlockLayout layout = BlockLayoutFor((unsigned)bytes.size());
    int length = BlockDataLength(layout, block);
    CString d = BlockDatagram(block, bytes.data() + (size_t)block * 1000, length);
    return d.str();
}

inline std::string Request(int block)
{
    return BlockRequest(block).str();
}

class KavrinotTest : public testsupport::DialogTest<testsupport::Probe<CKavrinotDlg>> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(server.Open(vtest::Loopback(1), kTransferServerPort));
        ASSERT_TRUE(receiver.Open(vtest::Loopback(3), kReceiverPort));
        ASSERT_TRUE(forger.Open(foreign, kReceiverPort));
        windowPort = kWindowPort;
    }

    // The record as the main client writes it, each field followed by "]".
    std::string Record(const std::string& level = "9") const
    {
        return "张三]" + kMyId + "]" + kPeerId + "]李四]server]" + own + "]203.0.113.9]" + level + "]";
    }

    // Opens the window with the record, lets the member choose a file holding bytes and
    // waits for the offer; false when none came.
    [[nodiscard]] bool Start(const std::string& bytes, const std::string& level = "9")
    {
        if (!Prepare(bytes, level))
            return false;
        Show();
        return server.WaitFor(1, 4000);
    }
    // The same up to the window's creation: its socket is open, its first tick (the
    // file dialog) yet to come.
    [[nodiscard]] bool Prepare(const std::string& bytes, const std::string& level = "9")
    {
        // A fresh transfer: what the peers got from an earlier window is gone.
        server.got.clear();
        receiver.got.clear();
        hub.got.clear();
        forger.got.clear();
        file = bytes;
        dir.Write(kFileName, bytes);  // paths are GBK bytes on disk, as the program opens them
        path = dir.Folder().str() + kFileName;
        desk.QueueFilePath(path);
        if (writer.Write(kOutgoingFileBlock, Record(level).c_str()) != HandOverResult::Done)
            return false;
        return MakeWindow();
    }

    // The receiver asks for block k, directly; the window has handled it on return.
    void Ask(int block) { Deliver(receiver, Request(block)); }
    // The receiver's request carried by the hub: relayed requests reach the window from
    // its own hub's UDP 80.
    void AskViaHub(int block) { Deliver(hub, Request(block)); }

    // The datagrams the receiver got, and the inner datagrams of the envelopes the hub got
    // (each checked to be addressed to the receiver).
    std::vector<std::string> Relayed() const
    {
        std::vector<std::string> out;
        for (const vtest::Received& r : hub.got) {
            RelayEnvelope e;
            EXPECT_TRUE(ParseRelayEnvelope(r.text.data(), (int)r.text.size(), e));
            EXPECT_EQ(e.code, kCodeFileCommandData);
            EXPECT_EQ(e.memberId.str(), kPeerId);
            out.push_back(e.inner.str());
        }
        return out;
    }

    bool Closed() { return platform::PumpUntil([&] { return dlg->Closed(); }, 3000); }
    // Nothing more arrives anywhere for a while.
    void Settle() { platform::PumpEvents(80); }
    std::string Row() const { return Text(IDC_PROGRESS_ROW); }

    static inline int s_scopes = 0;
    vtest::ScopedEnv scope{"VORNASIL_SCOPE",
                           "kavrinot" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++s_scopes)};
    vtest::ScopedEnv hosts{"VORNASIL_HOSTS", std::string(kServerHost) + "=" + vtest::Loopback(1)};
    CHandOverWriter writer;
    vtest::PeerSocket server;
    vtest::PeerSocket receiver;
    vtest::PeerSocket forger;
    std::string file;
    std::string path; // GBK
};

} // namespace gtest_kavrinot
