// The relay envelope: written byte for byte, and read the same by its parse and by the
// peek the hub and the server read every relayed block with.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "BlockTransfer.h"
#include "RelayEnvelope.h"
#include "WireCodes.h"

namespace {

struct EnvelopeCase {
    const char* what;
    std::string bytes;
    bool ok;
    std::string memberId;
    std::string inner;
};

std::string Code(const char* code)
{
    return std::string(code);
}

TEST(RelayEnvelope, PeekAndParseCutAlike)
{
    const std::string ok = Code(kCodeFileCommandDataOk);
    const EnvelopeCase cases[] = {
        {"plain", ok + "20002~@inner", true, "20002", "inner"},
        {"binary inner datagram", ok + "20002~@" + std::string("\0~@\0]]\xb1\xa8", 8), true, "20002",
         std::string("\0~@\0]]\xb1\xa8", 8)},
        {"empty inner datagram", ok + "10001~@", true, "10001", ""},
        {"empty member ID", ok + "~@x", true, "", "x"},
        {"no mark", ok + "10001", false, "", ""},
        {"shorter than a code", "short~@", false, "", ""},
        // The ID is text: its search for the mark ends at its zero byte.
        {"zero byte in the ID", ok + std::string("200\0" "02~@x", 8), false, "", ""},
        // A two-byte character whose second byte is "~" hides the "~@" a byte search sees.
        {"two-byte character over the mark", ok + "\x81~@~@x", true, "\x81~@", "x"},
        {"two-byte character eating the only mark", ok + "1\x81~@x", false, "", ""},
        // The walk starts after the code, whatever the code's last byte.
        {"lead byte closing the code", std::string(19, 'c') + "\x81" + "~@x", true, "", "x"},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.what);
        RelayEnvelope parsed;
        RelayEnvelopeView peeked;
        const bool parsedOk = ParseRelayEnvelope(c.bytes.data(), (int)c.bytes.size(), parsed);
        const bool peekedOk = PeekRelayEnvelope(c.bytes, peeked);
        EXPECT_EQ(parsedOk, c.ok);
        EXPECT_EQ(peekedOk, c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(parsed.code.str(), c.bytes.substr(0, 20));
        EXPECT_EQ(parsed.memberId.str(), c.memberId);
        EXPECT_EQ(parsed.inner.str(), c.inner);
        EXPECT_EQ(peeked.code, c.bytes.substr(0, 20));
        EXPECT_EQ(peeked.memberId, c.memberId);
        EXPECT_EQ(peeked.inner, c.inner);
        // The peek's views lie in the datagram read.
        EXPECT_EQ(peeked.inner.data() + peeked.inner.size(), c.bytes.data() + c.bytes.size());
    }
}

TEST(RelayEnvelope, WrittenEnvelopesReadBackWhole)
{
    // A block whose data holds zero bytes and field marks travels unchanged.
    const std::string data("\0~@\0]]\xb1\xa8", 8);
    CString inner = BlockDatagram(3, data.data(), (int)data.size());
    std::vector<char> room;
    int length = WriteRelayEnvelope(room, kCodeFileCommandData, "20002", inner, inner.GetLength());
    CString envelope(room.data(), length);
    EXPECT_EQ(envelope.str(), "file_command_data___20002~@" + inner.str());
    RelayEnvelope got;
    ASSERT_TRUE(ParseRelayEnvelope(envelope, envelope.GetLength(), got));
    EXPECT_EQ(got.code, kCodeFileCommandData);
    EXPECT_EQ(got.memberId, "20002");
    EXPECT_EQ(got.inner.str(), inner.str());

    // The room is kept: a shorter envelope after it is its own bytes alone, and an empty
    // inner datagram leaves the mark last.
    length = WriteRelayEnvelope(room, kCodeReceiveFileComm, "10001", "Give_me_file_data_ok7", 21);
    EXPECT_EQ(std::string(room.data(), length), "receive_file_comm___10001~@Give_me_file_data_ok7");
    length = WriteRelayEnvelope(room, kCodeReceiveFileComm, "10001", nullptr, 0);
    EXPECT_EQ(std::string(room.data(), length), "receive_file_comm___10001~@");
}

}  // namespace
